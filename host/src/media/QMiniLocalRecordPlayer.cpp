#include <media/QMiniLocalRecordPlayer.h>

#include "KvGUI/HostTheme.h"
#include "media/MediaState.h"
#include "media/QMiniLocalRecordPlayerPrivate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kBarHeight = 30;
constexpr int kErrMissing = -1;
constexpr int kErrFormat = -2;
constexpr int kErrEmpty = -3;

QString timeText(quint32 ms)
{
    const quint32 s = ms / 1000;
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QMiniLocalRecordPlayerPrivate::QMiniLocalRecordPlayerPrivate(QMiniLocalRecordPlayer *owner)
    : q(owner)
{
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, q, [this] { tick(); });
}

quint32 QMiniLocalRecordPlayerPrivate::durationMs() const
{
    if (recording.frames.isEmpty())
        return 0;
    const int fps = recording.fps > 0 ? recording.fps : 10;
    return recording.frames.last().timeMs + 1000 / fps;
}

void QMiniLocalRecordPlayerPrivate::showFrame(int index)
{
    if (index < 0 || index >= recording.frames.size())
        return;
    QImage image;
    if (image.loadFromData(recording.frames.at(index).jpeg, "JPG")) {
        picture = image;
        ++framesShown;
    }
    current = index;
    q->update();
}

void QMiniLocalRecordPlayerPrivate::tick()
{
    if (!playing || paused || recording.frames.isEmpty())
        return;
    const quint32 now = clockOffsetMs + quint32(clock.elapsed());
    int next = current;
    while (next + 1 < recording.frames.size() && recording.frames.at(next + 1).timeMs <= now)
        ++next;
    if (next != current)
        showFrame(next);
    if (now >= durationMs()) {
        finished = true;
        paused = true;
        timer.stop();
    }
    updateControls();
}

void QMiniLocalRecordPlayerPrivate::setPaused(bool pause)
{
    if (!playing)
        return;
    if (!pause && finished) {
        finished = false;
        current = -1;
        clockOffsetMs = 0;
        showFrame(0);
    } else if (!pause) {
        clockOffsetMs = current >= 0 ? recording.frames.at(current).timeMs : 0;
    }
    paused = pause;
    if (!paused) {
        clock.start();
        timer.start();
    } else {
        timer.stop();
    }
    updateControls();
}

void QMiniLocalRecordPlayerPrivate::seek(int index)
{
    if (!playing || recording.frames.isEmpty())
        return;
    index = qBound(0, index, recording.frames.size() - 1);
    finished = false;
    showFrame(index);
    clockOffsetMs = recording.frames.at(index).timeMs;
    clock.start();
    updateControls();
}

void QMiniLocalRecordPlayerPrivate::updateControls()
{
    playButton->setEnabled(playing);
    playButton->setText(playing && !paused ? QStringLiteral("\u275a\u275a")
                                           : QStringLiteral("\u25b6"));
    position->setEnabled(playing && recording.frames.size() > 1);
    position->blockSignals(true);
    position->setRange(0, qMax(0, recording.frames.size() - 1));
    position->setValue(qMax(0, current));
    position->blockSignals(false);
    const quint32 at = current >= 0 ? recording.frames.at(current).timeMs : 0;
    timeLabel->setText(QStringLiteral("%1 / %2").arg(timeText(at), timeText(durationMs())));
    soundLabel->setText(sound ? QMiniLocalRecordPlayer::tr("Sound %1").arg(volume)
                              : QMiniLocalRecordPlayer::tr("Muted"));
}

QMiniLocalRecordPlayer::QMiniLocalRecordPlayer(QWidget *parent)
    : QWidget(parent), d(std::make_unique<QMiniLocalRecordPlayerPrivate>(this))
{
    const HostTheme theme = HostTheme::current();
    d->frameColor = theme.light ? QColor(212, 212, 212) : QColor(69, 69, 69);
    d->bar = new QWidget(this);
    d->bar->setObjectName(QStringLiteral("playerBar"));
    d->bar->setAttribute(Qt::WA_StyledBackground);
    d->bar->setStyleSheet(theme.css(QStringLiteral(
        "#playerBar { background: @titleBar; }"
        "QToolButton { border: none; color: @text; font-size: 12px; min-width: 26px; }"
        "QToolButton:hover { color: @accent; }"
        "QLabel { color: @textDim; font-size: 11px; }"
        "QSlider::groove:horizontal { height: 4px; background: @border; border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: @accent; border-radius: 2px; }"
        "QSlider::handle:horizontal { width: 10px; margin: -4px 0; border-radius: 5px;"
        " background: @accentText; }")));
    d->playButton = new QToolButton(d->bar);
    d->playButton->setObjectName(QStringLiteral("btnPlayPause"));
    d->playButton->setFocusPolicy(Qt::NoFocus);
    d->position = new QSlider(Qt::Horizontal, d->bar);
    d->position->setObjectName(QStringLiteral("sliderPosition"));
    d->position->setFocusPolicy(Qt::NoFocus);
    d->timeLabel = new QLabel(d->bar);
    d->soundLabel = new QLabel(d->bar);
    auto *layout = new QHBoxLayout(d->bar);
    layout->setContentsMargins(6, 0, 10, 0);
    layout->setSpacing(8);
    layout->addWidget(d->playButton);
    layout->addWidget(d->position, 1);
    layout->addWidget(d->timeLabel);
    layout->addWidget(d->soundLabel);
    connect(d->playButton, &QToolButton::clicked, this, [this] { d->setPaused(!d->paused); });
    connect(d->position, &QSlider::sliderMoved, this, [this](int value) { d->seek(value); });
    d->updateControls();
    setAttribute(Qt::WA_OpaquePaintEvent);
    MediaState::addPlayer(this);
}

QMiniLocalRecordPlayer::~QMiniLocalRecordPlayer()
{
    MediaState::removePlayer(this);
}

int QMiniLocalRecordPlayer::PlayRecord(const QString &path, const QString &param)
{
    if (const int failure = MediaState::failureFor("PlayRecord"))
        return failure;
    CloseRecord();
    LocalRecordFormat::Recording recording;
    QString error;
    if (!LocalRecordFormat::read(path, recording, &error)) {
        qWarning("QMiniLocalRecordPlayer: %s", qPrintable(error));
        return QFile::exists(path) ? kErrFormat : kErrMissing;
    }
    if (recording.frames.isEmpty())
        return kErrEmpty;
    d->recording = recording;
    d->path = path;
    d->param = param;
    d->loaded = true;
    d->playing = true;
    d->paused = false;
    d->finished = false;
    d->framesShown = 0;
    d->current = -1;
    d->clockOffsetMs = 0;
    d->showFrame(0);
    d->clock.start();
    // Five looks per picture period (20 ms at 10 pictures a second), so that
    // no picture of a recording at its own pace is passed over.
    const int fps = recording.fps > 0 ? recording.fps : 10;
    d->timer.setInterval(qBound(1, 1000 / fps / 5, 20));
    d->timer.start();
    d->updateControls();
    return 0;
}

int QMiniLocalRecordPlayer::CloseRecord()
{
    const bool wasPlaying = d->playing;
    d->timer.stop();
    d->playing = false;
    d->paused = false;
    d->finished = false;
    d->loaded = false;
    d->recording = LocalRecordFormat::Recording();
    d->picture = QImage();
    d->current = -1;
    d->updateControls();
    update();
    if (const int failure = MediaState::failureFor("CloseRecord"))
        return failure; // closed all the same
    return wasPlaying ? 0 : -1;
}

int QMiniLocalRecordPlayer::OpenSound()
{
    if (const int failure = MediaState::failureFor("OpenSound"))
        return failure;
    d->sound = true;
    d->updateControls();
    return 0;
}

int QMiniLocalRecordPlayer::CloseSound()
{
    d->sound = false;
    d->updateControls();
    return MediaState::failureFor("CloseSound");
}

int QMiniLocalRecordPlayer::SetVolume(unsigned int volume)
{
    if (const int failure = MediaState::failureFor("SetVolume"))
        return failure;
    d->volume = qMin(volume, 100u);
    d->updateControls();
    return 0;
}

void QMiniLocalRecordPlayer::SetSelectWndRangeColor(const QColor &color)
{
    d->frameColor = color;
    update();
}

void QMiniLocalRecordPlayer::resizeEvent(QResizeEvent *)
{
    d->bar->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
}

void QMiniLocalRecordPlayer::paintEvent(QPaintEvent *)
{
    const HostTheme theme = HostTheme::current();
    QPainter p(this);
    const QRect area(0, 0, width(), height() - kBarHeight);
    p.fillRect(area, theme.videoBackground);
    const QRect inner = area.adjusted(2, 2, -2, -2);
    if (!d->picture.isNull()) {
        const QSize size = d->picture.size().scaled(inner.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(inner.center() - QPoint(size.width() / 2, size.height() / 2), size),
                    d->picture);
    } else {
        p.setPen(QColor(255, 255, 255, 90));
        p.drawText(inner, Qt::AlignCenter, tr("No recording"));
    }
    p.setPen(QPen(d->frameColor, 2));
    p.drawRect(area.adjusted(1, 1, -1, -1));
}
