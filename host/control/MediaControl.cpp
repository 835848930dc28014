#include "MediaControl.h"

#include "HostReset.h"

#include <media/QRealPlayFunction.h>

#include "KvPluginAPI/ServiceRegistry.h"
#include "media/MediaState.h"
#include "media/PelmServices.h"
#include "media/QMiniLocalRecordPlayerPrivate.h"
#include "media/QRealPlayCtrlPrivate.h"

namespace KestravaControl {

namespace {
const bool g_registered = addResetHook("media", [] {
    MediaState::reset();
    PelmServices::registerAll();
});
} // namespace

void setMediaFailure(const QString &operation, int code)
{
    MediaState::setFailure(operation, code);
}

void setFirstFrameDelay(int ms)
{
    MediaState::setFirstFrameDelayMs(ms);
}

void setFrameInterval(int ms)
{
    MediaState::setFrameIntervalMs(ms);
}

void setMicrophoneFrameInterval(int ms)
{
    MediaState::setMicrophoneFrameMs(ms);
}

QList<QRealPlayCtrl *> realPlayWidgets()
{
    return MediaState::widgets();
}

RealPlayState realPlayState(const QRealPlayCtrl *widget)
{
    RealPlayState s;
    if (!widget)
        return s;
    const QRealPlayCtrlPrivate *d = QRealPlayCtrlPrivate::get(widget);
    s.open = d->open;
    s.cameraId = d->cameraId;
    s.deviceName = d->deviceName;
    s.firstFrameShown = d->firstFrameShown;
    s.framesShown = d->frameCount;
    s.recording = d->recorder.isOpen();
    s.recordPath = d->recorder.isOpen() ? d->recorder.path() : QString();
    s.microphoneRunning = d->microphone.running();
    s.microphoneFrames = d->microphone.framesDelivered();
    s.framesDecoded = d->decodedFrames.load();
    s.bytesDecoded = d->decodedBytes.load();
    s.wndText = d->wndText;
    s.frameColor = d->frameColor;
    s.splitCount = d->splitCount;
    s.splitInfoRead = widget->m_pRealPlayFunction->HasReadSplitInfo();
    s.componentsAttached = d->corvex || d->stream || d->render || d->talkStream || d->playback ||
                           d->query || d->vizoDraw;
    return s;
}

QList<QMiniLocalRecordPlayer *> recordPlayers()
{
    return MediaState::players();
}

RecordPlayerState recordPlayerState(const QMiniLocalRecordPlayer *player)
{
    RecordPlayerState s;
    if (!player)
        return s;
    const QMiniLocalRecordPlayerPrivate *d = QMiniLocalRecordPlayerPrivate::get(player);
    s.playing = d->playing;
    s.paused = d->paused;
    s.finished = d->finished;
    s.path = d->path;
    s.param = d->param;
    s.frameCount = d->recording.frames.size();
    s.framesShown = d->framesShown;
    s.sound = d->sound;
    s.volume = d->volume;
    s.frameColor = d->frameColor;
    return s;
}

} // namespace KestravaControl
