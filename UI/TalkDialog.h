#pragma once

#include <Corvex/CorvexTypes.h>
#include <KvGUI/KvDialog.h>
#include <TarvelModel/VIRecordInfo.h>

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>

#include "TalkFutureWaiter.h"
#include "TalkMediaSink.h"
#include "VideoIntercomManager.h"

class Ui_TalkDialog;

// The window of one intercom call: live video with the talk clock over it, up
// to two door buttons and the four talk toggles. It answers or places the call
// through the call engine, carries the audio both ways, captures and records,
// and emits the call record once when the call ends.
class TalkDialog : public KvGUI::KvDialog
{
    Q_OBJECT

public:
    explicit TalkDialog(QWidget *parent = nullptr);
    ~TalkDialog() override;

    void setVideoIntercomManager(VideoIntercomManager *pIntercomManager);
    void setDevName(const QString &strDevName);
    void setDevUniqueID(int64_t iDevUniqueID);
    void setStartTime(const QDateTime &startTime);
    void setDoorCount(const int &iDoorCount);
    void resetCallState();
    void setClosedByOwner();
    void finishAndClose();
    bool isVideoOpened() const { return m_bVideoOpened; }
    bool isTalkEstablished() const { return m_bTalkEstablished; }

    bool acceptVideoIntercom();
    bool startVideoIntercom();
    void stopVideoIntercom();
    // Kept with the talk window; nothing calls it (the starts open the video).
    int openVideo(int iWndType, const char *szCameraID, int iStreamType, int iUnused, bool bFirst,
                  bool bSecond, bool bThird, int iFirst, int iSecond);
    int closeVideo();
    bool capture();
    bool startRecordVideo();
    void stopRecordVideo();
    void saveVIRecord();
    void delayClose();

    // SDK thread: received audio of the peer; the user pointer is the
    // window's media sink.
    static void mediaDataCallback(void *pSdk, Corvex::MediaDataType emType, char *pData,
                                  int iDataLen, void *pUser);
    // Host audio-codec thread: one microphone frame.
    static void audioCodecCallback(char *pData, unsigned long ulDataLen, void *pUser);

signals:
    void sgnOpenDoor(int64_t devUniqueID, int64_t iChnNo);
    void sgnClose();
    void sgnSaveVIRec(TarvelModel::VIRecordInfo viRecordInfo, bool bServer);

public slots:
    void onOpenDoorClicked();
    void onCaptureClicked();
    void onRecordClicked();
    void onMicrophoneMuteClicked();
    void onMuteClicked();
    void onVIClientStateChanage(int64_t devUniqueID, bool isOnline);
    void onDialogFinished(int result);
    void onDelayClose();
    void onFristIFrameOccur(int nWndIdx);
    void onVIStateChanage(int64_t devUniqueID, VideoIntercomState videointercomState);

private:
    void loadTalkToggles();
    bool establishTalk();
    bool failTalk();
    void connectWidgets();
    void disconnectWidgets();
    // SDK media thread, through the media sink while the window lives.
    void playReceivedMedia(Corvex::MediaDataType emType, char *pData, int iDataLen);

    std::unique_ptr<Ui_TalkDialog> ui;
    // Guarded: the page may delete its engine before the window, even while
    // the window still waits for a set-up.
    QPointer<VideoIntercomManager> m_pIntercomManager;
    int64_t m_iDevUniqueID = 0;
    bool m_bVideoOpened = false;
    bool m_bAutoCapture = true;
    bool m_bAutoRecord = false;
    std::atomic<bool> m_bMicrophoneMute{false};
    std::atomic<bool> m_bMute{false};
    QString m_strCapturePath;
    QString m_strRecordPath;
    bool m_bTalkEstablished = false;
    const int m_iWndIndex = -1;
    bool m_bRecording = false;
    bool m_bTalking = false;
    bool m_bAudioCodecStarted = false;
    bool m_bClockStarted = false;
    // A child named "delayCloseTimer", so that a test can find it and make
    // its tick instead of waiting the second out.
    QTimer m_delayCloseTimer{this};
    bool m_bDelayClosePending = false;
    bool m_bRecordSaved = false;
    QString m_strDevName;
    QDateTime m_startTime;
    bool m_bStartingTalk = false;
    bool m_bClosedByOwner = false;
    // The toggles hold the settings file's values (read when a call starts).
    bool m_bTogglesRead = false;
    // What the microphone callback reads on its own thread: set before the
    // capture starts and cleared once it has stopped, never while it runs.
    // The engine is reached through its guard, since it may go meanwhile.
    std::shared_ptr<VideoIntercomManager::Guard> m_pMicrophoneEngine;
    int64_t m_iMicrophoneDevUniqueID = 0;
    TalkFutureWaiter m_futureWaiter;
    // The user of the call's media; a set-up on the pool holds a copy, and
    // the window's end detaches it.
    std::shared_ptr<TalkMediaSink> m_pMediaSink;
};
