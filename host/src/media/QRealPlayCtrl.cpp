#include <media/QRealPlayCtrl.h>
#include <media/QRealPlayFunction.h>

#include "KvGUI/HostTheme.h"
#include "media/MediaState.h"
#include "media/QRealPlayCtrlPrivate.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <chrono>

namespace {

constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 540;
constexpr int kMicFrameMs = 20;
constexpr int kMicFrameBytes = 8000 / 1000 * kMicFrameMs * 2; // 8 kHz, 16-bit mono

// Error codes of the widget's operations.
constexpr int kErrNotOpen = -1;
constexpr int kErrBadArgument = -2;
constexpr int kErrState = -3;
constexpr int kErrFile = -4;

} // namespace

// ---- microphone ----

void MicrophoneThread::start(AudioCodecCallback callback, void *user)
{
    stop();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = false;
    }
    const int frameMs = MediaState::microphoneFrameMs();
    m_thread = std::thread([this, callback, user, frameMs] { run(callback, user, frameMs); });
}

void MicrophoneThread::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MicrophoneThread::run(AudioCodecCallback callback, void *user, int frameMs)
{
    // A quiet 440 Hz tone, so that a listener at the far end hears something.
    char frame[kMicFrameBytes];
    int sample = 0;
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        next += std::chrono::milliseconds(frameMs);
        // A consumer that fell far behind gets no burst of frames to catch up.
        const auto now = std::chrono::steady_clock::now();
        if (now > next + std::chrono::milliseconds(5 * frameMs))
            next = now;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            if (m_wake.wait_until(guard, next, [this] { return m_stop; }))
                return;
        }
        for (int i = 0; i < kMicFrameBytes / 2; ++i, ++sample) {
            const qint16 v = qint16(600.0 * qSin(2.0 * M_PI * 440.0 * sample / 8000.0));
            frame[2 * i] = char(v & 0xff);
            frame[2 * i + 1] = char((v >> 8) & 0xff);
        }
        if (callback)
            callback(frame, kMicFrameBytes, user);
        ++m_frames;
    }
}

// ---- widget ----

QRealPlayCtrlPrivate::QRealPlayCtrlPrivate(QRealPlayCtrl *owner) : q(owner)
{
    frameTimer.setInterval(frameIntervalMs);
    QObject::connect(&frameTimer, &QTimer::timeout, q, [this] { tick(); });
}

void QRealPlayCtrlPrivate::tick()
{
    if (!open)
        return;
    frame = renderFrame();
    ++frameCount;
    // Received audio since the last picture lights the speaker mark.
    const qint64 decoded = decodedFrames.load();
    audioActive = decoded != decodedAtLastTick;
    decodedAtLastTick = decoded;
    if (recorder.isOpen())
        recorder.addFrame(frame, quint32(sinceRecordStart.elapsed()));
    q->update();
    if (!firstFrameShown) {
        firstFrameShown = true;
        frameTimer.setInterval(frameIntervalMs);
        wndText.clear(); // the picture replaces a waiting text
        emit q->sgnFirstIFrameOccur(0);
    }
}

// A door-station camera looking at an entrance: wall, door, floor, a light
// that sweeps slowly, and the usual on-screen display (time and camera name).
QImage QRealPlayCtrlPrivate::renderFrame() const
{
    QImage img(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = sinceOpen.elapsed() / 1000.0;

    QLinearGradient wall(0, 0, 0, kFrameHeight * 0.7);
    wall.setColorAt(0, QColor(92, 98, 104));
    wall.setColorAt(1, QColor(130, 132, 128));
    p.fillRect(0, 0, kFrameWidth, int(kFrameHeight * 0.72), wall);
    QLinearGradient floor(0, kFrameHeight * 0.72, 0, kFrameHeight);
    floor.setColorAt(0, QColor(88, 84, 78));
    floor.setColorAt(1, QColor(52, 50, 47));
    p.fillRect(QRectF(0, kFrameHeight * 0.72, kFrameWidth, kFrameHeight * 0.28), floor);
    p.setPen(QPen(QColor(70, 67, 62), 2));
    for (int i = -6; i <= 6; ++i)
        p.drawLine(QPointF(kFrameWidth / 2 + i * 40, kFrameHeight * 0.72),
                   QPointF(kFrameWidth / 2 + i * 160, kFrameHeight));

    // Door with frame, glass and handle.
    const QRectF door(kFrameWidth * 0.38, kFrameHeight * 0.16, kFrameWidth * 0.24,
                      kFrameHeight * 0.56);
    p.fillRect(door.adjusted(-14, -14, 14, 0), QColor(60, 58, 55));
    // Each camera looks at its own door: the colour follows the device.
    const QColor doorColor = QColor::fromHsv(int((deviceId * 47) % 360 + 360) % 360, 110, 125);
    QLinearGradient wood(door.topLeft(), door.topRight());
    wood.setColorAt(0, doorColor);
    wood.setColorAt(1, doorColor.darker(125));
    p.fillRect(door, wood);
    const QRectF glass(door.left() + door.width() * 0.2, door.top() + door.height() * 0.1,
                       door.width() * 0.6, door.height() * 0.35);
    p.fillRect(glass, QColor(150, 176, 190));
    p.setPen(QPen(QColor(70, 50, 34), 3));
    p.drawRect(glass);
    p.setBrush(QColor(210, 200, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(door.right() - door.width() * 0.12, door.center().y() + 10), 7, 7);

    // Wall lamp whose light breathes, and a slow shadow crossing the floor.
    const double glow = 0.55 + 0.45 * qSin(t * 1.3);
    QRadialGradient lamp(QPointF(door.right() + 70, door.top() + 20), 140);
    lamp.setColorAt(0, QColor(255, 236, 180, int(150 * glow)));
    lamp.setColorAt(1, QColor(255, 236, 180, 0));
    p.setBrush(lamp);
    p.drawEllipse(QPointF(door.right() + 70, door.top() + 20), 140, 140);
    p.setBrush(QColor(240, 230, 200));
    p.drawRoundedRect(QRectF(door.right() + 62, door.top() + 8, 16, 24), 4, 4);
    const double sx = kFrameWidth * (0.15 + 0.7 * (0.5 + 0.5 * qSin(t * 0.35)));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(sx, kFrameHeight * 0.88), 70, 14);

    // On-screen display.
    QFont osd(QStringLiteral("DejaVu Sans Mono"));
    osd.setPixelSize(22);
    osd.setBold(true);
    p.setFont(osd);
    auto shadowText = [&p](const QPointF &at, const QString &text) {
        p.setPen(QColor(0, 0, 0, 180));
        p.drawText(at + QPointF(1.5, 1.5), text);
        p.setPen(QColor(255, 255, 255));
        p.drawText(at, text);
    };
    // The time stands top right: the talk window lays its clock over the top left.
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
    shadowText(QPointF(kFrameWidth - QFontMetrics(osd).horizontalAdvance(now) - 24, 40), now);
    const QString name =
        deviceName.isEmpty() ? QStringLiteral("Camera %1").arg(deviceId) : deviceName;
    const QString label = QStringLiteral("%1  CH%2").arg(name).arg(channel + 1);
    const int w = QFontMetrics(osd).horizontalAdvance(label);
    shadowText(QPointF(kFrameWidth - w - 24, kFrameHeight - 26), label);
    return img;
}

void QRealPlayCtrlPrivate::stopRecording()
{
    if (recorder.isOpen())
        recorder.close();
}

void QRealPlayCtrlPrivate::closeVideo()
{
    stopRecording();
    frameTimer.stop();
    open = false;
    firstFrameShown = false;
    frame = QImage();
    cameraId.clear();
    deviceId = 0;
    deviceName.clear();
    q->update();
}

QRealPlayCtrl::QRealPlayCtrl(QWidget *parent, bool, bool)
    : QWidget(parent)
    , m_pRealPlayFunction(new QRealPlayFunction(this))
    , d(std::make_unique<QRealPlayCtrlPrivate>(this))
{
    d->frameColor = HostTheme::current().light ? QColor(212, 212, 212) : QColor(69, 69, 69);
    setAttribute(Qt::WA_OpaquePaintEvent);
    MediaState::addWidget(this);
}

QRealPlayCtrl::~QRealPlayCtrl()
{
    MediaState::removeWidget(this);
    d->microphone.stop();
    d->closeVideo();
}

int QRealPlayCtrl::SetCorvex(Corvex::ICORVEXEntity *entity)
{
    d->corvex = entity;
    return MediaState::failureFor("SetCorvex");
}

int QRealPlayCtrl::SetStreamModule(Pelm::IRealStreamComponent *component)
{
    d->stream = component;
    return MediaState::failureFor("SetStreamModule");
}

int QRealPlayCtrl::SetRenderModule(Pelm::IRenderComponent *component)
{
    d->render = component;
    return MediaState::failureFor("SetRenderModule");
}

int QRealPlayCtrl::SetTalkStreamModule(Pelm::ITalkStreamComponent *component)
{
    d->talkStream = component;
    return MediaState::failureFor("SetTalkStreamModule");
}

int QRealPlayCtrl::SetPlaybackModule(Pelm::IPlaybackComponent *component)
{
    d->playback = component;
    return MediaState::failureFor("SetPlaybackModule");
}

int QRealPlayCtrl::SetQueryModule(Pelm::CQueryComponent *component)
{
    d->query = component;
    return MediaState::failureFor("SetQueryModule");
}

int QRealPlayCtrl::SetVizoDrawModule(Pelm::IVizoDrawComponent *component)
{
    d->vizoDraw = component;
    return MediaState::failureFor("SetVizoDrawModule");
}

void QRealPlayCtrl::DetachComponent()
{
    d->microphone.stop();
    d->closeVideo();
    d->corvex = nullptr;
    d->stream = nullptr;
    d->render = nullptr;
    d->talkStream = nullptr;
    d->playback = nullptr;
    d->query = nullptr;
    d->vizoDraw = nullptr;
}

int QRealPlayCtrl::SplitVideoClient(int windowCount)
{
    if (const int failure = MediaState::failureFor("SplitVideoClient"))
        return failure;
    if (windowCount < 1)
        return kErrBadArgument;
    d->splitCount = windowCount;
    m_pRealPlayFunction->SetSplitCount(windowCount);
    update();
    return 0;
}

void QRealPlayCtrl::SetSelectWndRangeColor(int, const QColor &color)
{
    d->frameColor = color;
    update();
}

void QRealPlayCtrl::setWndText(int, const QString &text)
{
    d->wndText = text;
    update();
}

int QRealPlayCtrl::OpenVideo(int, const char *cameraId, int, int, bool, bool, bool, int, int, bool)
{
    if (const int failure = MediaState::failureFor("OpenVideo"))
        return failure;
    if (!cameraId || !*cameraId)
        return kErrBadArgument;
    const QString id = QString::fromLocal8Bit(cameraId);
    const QStringList parts = id.split(QLatin1Char('$'));
    bool ok = false;
    const qint64 device = parts.value(0).toLongLong(&ok);
    if (!ok || parts.size() < 4)
        return kErrBadArgument;
    if (d->open)
        d->closeVideo();
    d->open = true;
    d->cameraId = id;
    d->deviceId = device;
    d->channel = parts.value(3).toInt();
    d->deviceName = hostDeviceName(device);
    d->firstFrameShown = false;
    d->frameCount = 0;
    d->frameIntervalMs = MediaState::frameIntervalMs();
    d->sinceOpen.start();
    // The first key frame takes a moment to arrive; then the picture runs.
    d->frameTimer.setInterval(MediaState::firstFrameDelayMs());
    d->frameTimer.start();
    update();
    return 0;
}

int QRealPlayCtrl::CloseAllWnd()
{
    d->closeVideo();
    return MediaState::failureFor("CloseAllWnd");
}

bool QRealPlayCtrl::Capture(int, int, QPixmap &picture)
{
    if (MediaState::failureFor("Capture"))
        return false;
    if (!d->open)
        return false;
    if (d->frame.isNull())
        d->frame = d->renderFrame();
    picture = QPixmap::fromImage(d->frame);
    return !picture.isNull();
}

int QRealPlayCtrl::StartRecordVideo(int, const char *path)
{
    if (const int failure = MediaState::failureFor("StartRecordVideo"))
        return failure;
    if (!d->open)
        return kErrNotOpen;
    if (!path || !*path)
        return kErrBadArgument;
    if (d->recorder.isOpen())
        return kErrState;
    const int fps = qMax(1, 1000 / d->frameIntervalMs);
    if (!d->recorder.open(QString::fromLocal8Bit(path), kFrameWidth, kFrameHeight, fps))
        return kErrFile;
    d->sinceRecordStart.start();
    if (d->frame.isNull())
        d->frame = d->renderFrame();
    d->recorder.addFrame(d->frame, 0);
    return 0;
}

int QRealPlayCtrl::StopRecordVideo(int)
{
    const int failure = MediaState::failureFor("StopRecordVideo");
    if (!d->recorder.isOpen())
        return failure ? failure : kErrState;
    const bool ok = d->recorder.close();
    if (failure)
        return failure;
    return ok ? 0 : kErrFile;
}

int QRealPlayCtrl::StartAudioCodec(int, AudioCodecCallback callback, void *user)
{
    if (const int failure = MediaState::failureFor("StartAudioCodec"))
        return failure;
    if (!callback)
        return kErrBadArgument;
    if (d->microphone.running())
        return kErrState;
    d->microphone.start(callback, user);
    return 0;
}

int QRealPlayCtrl::StopAudioCodec(int)
{
    // Even a stop that reports failure ends the capture: no frame may reach
    // the caller after this returns.
    const bool wasRunning = d->microphone.running();
    d->microphone.stop();
    if (const int failure = MediaState::failureFor("StopAudioCodec"))
        return failure;
    return wasRunning ? 0 : kErrState;
}

int QRealPlayCtrl::DecodeAudioData(int, char *data, int len)
{
    if (!data || len <= 0)
        return kErrBadArgument;
    if (const int failure = MediaState::failureFor("DecodeAudioData"))
        return failure;
    d->decodedFrames.fetch_add(1);
    d->decodedBytes.fetch_add(len);
    return 0;
}

// Small marks in the window's bottom-left corner while a talk runs: the
// microphone while it captures, the speaker while received audio plays.
void QRealPlayCtrl::paintTalkMarks(QPainter &p, const QRect &inner)
{
    const bool mic = d->microphone.running();
    const bool speaker = d->audioActive;
    if (!mic && !speaker)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRectF chip(inner.left() + 10, inner.bottom() - 34, (mic && speaker) ? 58 : 32, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 130));
    p.drawRoundedRect(chip, 12, 12);
    p.setBrush(Qt::white);
    QPointF at(chip.left() + 16, chip.center().y());
    if (mic) {
        p.drawRoundedRect(QRectF(at.x() - 3, at.y() - 7, 6, 10), 3, 3);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(at.x() - 6, at.y() - 5, 12, 10), 200 * 16, 140 * 16);
        p.drawLine(at + QPointF(0, 5), at + QPointF(0, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        at.rx() += 26;
    }
    if (speaker) {
        QPolygonF cone;
        cone << at + QPointF(-6, -3) << at + QPointF(-3, -3) << at + QPointF(1, -7)
             << at + QPointF(1, 7) << at + QPointF(-3, 3) << at + QPointF(-6, 3);
        p.drawPolygon(cone);
        p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(at.x() - 4, at.y() - 5, 10, 10), -50 * 16, 100 * 16);
        p.drawArc(QRectF(at.x() - 6, at.y() - 8, 16, 16), -50 * 16, 100 * 16);
    }
    p.restore();
}

void QRealPlayCtrl::paintEvent(QPaintEvent *)
{
    const HostTheme theme = HostTheme::current();
    QPainter p(this);
    p.fillRect(rect(), theme.videoBackground);
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    if (d->open && !d->frame.isNull()) {
        const QSize size = d->frame.size().scaled(inner.size(), Qt::KeepAspectRatio);
        const QRect target(inner.center() - QPoint(size.width() / 2, size.height() / 2), size);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, d->frame);
    } else if (d->wndText.isEmpty()) {
        // An idle window: a faint camera mark.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        const QPoint c = inner.center();
        p.drawRoundedRect(QRect(c.x() - 34, c.y() - 20, 50, 40), 6, 6);
        QPolygon lens;
        lens << QPoint(c.x() + 20, c.y() - 8) << QPoint(c.x() + 38, c.y() - 18)
             << QPoint(c.x() + 38, c.y() + 18) << QPoint(c.x() + 20, c.y() + 8);
        p.drawPolygon(lens);
    }
    if (!d->wndText.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(20);
        p.setFont(font);
        p.setPen(QColor(0, 0, 0, 160));
        p.drawText(inner.translated(1, 1), Qt::AlignCenter | Qt::TextWordWrap, d->wndText);
        p.setPen(QColor(235, 238, 242));
        p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, d->wndText);
    }
    if (d->open)
        paintTalkMarks(p, inner);
    p.setPen(QPen(d->frameColor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

QRealPlayFunction::QRealPlayFunction(QObject *parent) : QObject(parent) {}

QRealPlayFunction::~QRealPlayFunction() = default;

bool QRealPlayFunction::ReadSplitInfoFromXML()
{
    m_read = true;
    return true;
}

void QRealPlayFunction::SetSplitCount(int count)
{
    m_splitCount = qMax(1, count);
}
