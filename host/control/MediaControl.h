#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QRealPlayCtrl;
class QMiniLocalRecordPlayer;

// Scripting and inspection of the host's media widgets, for tests and the demo host.
namespace KestravaControl {

// Makes an operation fail with the code (0 lets it succeed again) until the
// next reset. QRealPlayCtrl: "OpenVideo", "CloseAllWnd", "Capture" (returns
// false), "StartRecordVideo", "StopRecordVideo", "StartAudioCodec",
// "StopAudioCodec", "DecodeAudioData", "SplitVideoClient" and the service
// setters ("SetCorvex", "SetStreamModule", "SetRenderModule",
// "SetTalkStreamModule", "SetPlaybackModule", "SetQueryModule",
// "SetVizoDrawModule"; the service is taken all the same).
// QMiniLocalRecordPlayer: "PlayRecord", "OpenSound", "SetVolume", and
// "CloseSound" and "CloseRecord" (which close all the same).
// Operations that stop or close still stop or close when they report a
// failure, so that nothing runs on behind a caller that gives up.
void setMediaFailure(const QString &operation, int code);
// Time from OpenVideo to the first picture (and sgnFirstIFrameOccur); 60 ms after a reset.
void setFirstFrameDelay(int ms);
// Time between two pictures of an open video, 100 ms (10 a second) after a
// reset; at least 1 ms. A video takes the value when it opens, and a recording
// made from it states the matching rate, so that it plays back at that pace.
void setFrameInterval(int ms);
// Time between two microphone frames of a running capture, 20 ms after a
// reset; 0 delivers them one after the other, as fast as the caller takes
// them. A capture takes the value when it starts.
void setMicrophoneFrameInterval(int ms);

struct RealPlayState
{
    bool open = false;
    QString cameraId;
    QString deviceName; // the device manager's name shown in the picture
    bool firstFrameShown = false;
    int framesShown = 0;
    bool recording = false;
    QString recordPath;
    bool microphoneRunning = false;
    qint64 microphoneFrames = 0;
    qint64 framesDecoded = 0; // DecodeAudioData calls that were played
    qint64 bytesDecoded = 0;
    QString wndText;
    QColor frameColor;
    int splitCount = 1;
    bool splitInfoRead = false;
    bool componentsAttached = false; // any media service handed over and not detached
};
// The widgets that exist, oldest first.
QList<QRealPlayCtrl *> realPlayWidgets();
RealPlayState realPlayState(const QRealPlayCtrl *widget);

struct RecordPlayerState
{
    bool playing = false;
    bool paused = false;
    bool finished = false;
    QString path;
    QString param;
    int frameCount = 0;  // pictures in the opened recording
    int framesShown = 0; // pictures shown since PlayRecord
    bool sound = false;
    unsigned int volume = 0;
    QColor frameColor;
};
QList<QMiniLocalRecordPlayer *> recordPlayers();
RecordPlayerState recordPlayerState(const QMiniLocalRecordPlayer *player);

} // namespace KestravaControl
