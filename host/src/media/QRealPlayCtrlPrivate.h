#pragma once

#include <media/QRealPlayCtrl.h>

#include "media/LocalRecordFormat.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Corvex {
class ICORVEXEntity;
}

// The microphone of a talk: a thread that hands a 20 ms frame to the
// callback every 20 ms until stop() returns.
class MicrophoneThread
{
public:
    ~MicrophoneThread() { stop(); }
    void start(AudioCodecCallback callback, void *user);
    void stop();
    bool running() const { return m_thread.joinable(); }
    qint64 framesDelivered() const { return m_frames.load(); }

private:
    void run(AudioCodecCallback callback, void *user, int frameMs);

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<qint64> m_frames{0};
};

class QRealPlayCtrlPrivate
{
public:
    explicit QRealPlayCtrlPrivate(QRealPlayCtrl *q);

    static QRealPlayCtrlPrivate *get(const QRealPlayCtrl *widget) { return widget->d.get(); }

    void tick();
    QImage renderFrame() const;
    void closeVideo();
    void stopRecording();

    QRealPlayCtrl *q;
    // Media services handed over by the owner.
    Corvex::ICORVEXEntity *corvex = nullptr;
    Pelm::IRealStreamComponent *stream = nullptr;
    Pelm::IRenderComponent *render = nullptr;
    Pelm::ITalkStreamComponent *talkStream = nullptr;
    Pelm::IPlaybackComponent *playback = nullptr;
    Pelm::CQueryComponent *query = nullptr;
    Pelm::IVizoDrawComponent *vizoDraw = nullptr;

    int splitCount = 1;
    QColor frameColor = QColor(69, 69, 69);
    QString wndText;

    bool open = false;
    QString cameraId;
    qint64 deviceId = 0;
    int channel = 0;
    QString deviceName;
    bool firstFrameShown = false;
    QImage frame;
    QTimer frameTimer;
    int frameIntervalMs = 100; // taken from the media state when the video opens
    QElapsedTimer sinceOpen;
    int frameCount = 0;

    LocalRecordFormat::Writer recorder;
    QElapsedTimer sinceRecordStart;

    MicrophoneThread microphone;
    std::atomic<qint64> decodedFrames{0};
    std::atomic<qint64> decodedBytes{0};
    qint64 decodedAtLastTick = 0; // GUI thread
    bool audioActive = false;
};

// The name the host's device manager has for a device; empty when none.
QString hostDeviceName(qint64 deviceId);
