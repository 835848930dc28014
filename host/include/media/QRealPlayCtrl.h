#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <memory>

class QPainter;
class QRealPlayFunction;
class QRealPlayCtrlPrivate;

namespace Corvex {
class ICORVEXEntity;
}
namespace Pelm {
class IRenderComponent;
class IRealStreamComponent;
class ITalkStreamComponent;
class IPlaybackComponent;
class CQueryComponent;
class IVizoDrawComponent;
} // namespace Pelm

// Microphone frames: called on the audio-capture thread with one frame of
// 20 ms (8 kHz, 16-bit mono PCM: 320 bytes) and the caller's user pointer.
typedef void (*AudioCodecCallback)(char *data, unsigned long len, void *user);

// The host's live-video widget: live video of a camera in a video window,
// picture capture, local recording, and the audio of a talk (microphone
// capture out, received audio in). Operations return 0 (or true) on success.
// A window index of -1 means the widget's current window.
class QRealPlayCtrl : public QWidget
{
    Q_OBJECT

public:
    // The two flags are the host's display options; this widget has none.
    explicit QRealPlayCtrl(QWidget *parent = nullptr, bool flag1 = false, bool flag2 = false);
    ~QRealPlayCtrl() override;

    // Media services of the host; a null pointer is accepted as it stands.
    int SetCorvex(Corvex::ICORVEXEntity *entity);
    int SetStreamModule(Pelm::IRealStreamComponent *component);
    int SetRenderModule(Pelm::IRenderComponent *component);
    int SetTalkStreamModule(Pelm::ITalkStreamComponent *component);
    int SetPlaybackModule(Pelm::IPlaybackComponent *component);
    int SetQueryModule(Pelm::CQueryComponent *component);
    int SetVizoDrawModule(Pelm::IVizoDrawComponent *component);
    // Lets go of every media service (closes what still runs).
    void DetachComponent();

    int SplitVideoClient(int windowCount);
    void SetSelectWndRangeColor(int wnd, const QColor &color);
    // A text shown over the video window; an empty text removes it. The
    // first picture of a newly opened video replaces it.
    void setWndText(int wnd, const QString &text);

    // Opens the live video of a camera ("<device id>$<unit>$<unit>$<channel>")
    // in the window. The first picture follows shortly, announced by
    // sgnFirstIFrameOccur. Returns 0, or an error code (the video stays closed).
    int OpenVideo(int streamType, const char *cameraId, int wndCount, int wnd, bool showOsd,
                  bool fullScreen, bool enableAudio, int transport, int reserved, bool syncOpen);
    // Closes every window's video (and a recording that still runs).
    int CloseAllWnd();

    // The current picture of the window; false when it shows none.
    bool Capture(int wnd, int format, QPixmap &picture);

    // Records the window's pictures into the file (local 8-bit path), in the
    // host's local record format that QMiniLocalRecordPlayer plays.
    int StartRecordVideo(int wnd, const char *path);
    int StopRecordVideo(int wnd);

    // Starts the microphone: from the return of this call until
    // StopAudioCodec returns, callback is called with each frame on the
    // audio-capture thread. StopAudioCodec waits for that thread to end.
    int StartAudioCodec(int wnd, AudioCodecCallback callback, void *user);
    int StopAudioCodec(int wnd);

    // Plays received audio of the talk. Safe from any thread.
    int DecodeAudioData(int wnd, char *data, int len);

    // The window-split object of the widget (owned by it).
    QRealPlayFunction *m_pRealPlayFunction;

signals:
    // The first picture of the window's newly opened video is shown.
    void sgnFirstIFrameOccur(int wnd);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintTalkMarks(QPainter &painter, const QRect &inner);

    friend class QRealPlayCtrlPrivate;
    std::unique_ptr<QRealPlayCtrlPrivate> d;
};
