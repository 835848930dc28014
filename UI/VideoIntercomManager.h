#pragma once

#include "PannelDeviceInfo.h"

#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Corvex/CVideoIntercomServerCore.h>
#include <Corvex/SipTalkCore.h>
#include <TarvelModel/VIDevNumInfo.h>
#include <TarvelModel/VIPriorityRuleInfo.h>
#include <TarvelModel/VIStatus.h>

class ExternalCommand;

// Call-state notification of the call engine.
enum VideoIntercomState {
    VideoIntercomState_Invite = 1, // a device calls the PC
    VideoIntercomState_Missed = 2,
    VideoIntercomState_Cancel = 3, // the caller gave up, or the call was missed
    VideoIntercomState_Accepted = 4,
    VideoIntercomState_Rejected = 5,
    VideoIntercomState_Bye = 6, // the peer hung up
};
Q_DECLARE_METATYPE(VideoIntercomState)

// The module's call engine: the one object that talks to the intercom SDK. It
// brings up the server core and the SIP user agent, keeps the PC's SIP client
// registered, places, answers, rejects and ends calls, loads the devices' SIP
// entries and call rules, and turns the SDK's notifications (SDK threads)
// into signals.
class VideoIntercomManager : public QObject
{
    Q_OBJECT

public:
    // Work that reaches the engine from another thread (a call set-up queued
    // on the thread pool, the microphone of a talk) holds the engine's guard,
    // never the engine itself: the guard outlives the engine, and a Pass
    // through it reaches the engine only while it exists. The engine's
    // destructor shuts the guard and waits for every Pass that holds it.
    class Guard;
    class Pass
    {
    public:
        explicit Pass(const std::shared_ptr<Guard> &pGuard);
        ~Pass();
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;

        explicit operator bool() const { return m_pEngine != nullptr; }
        VideoIntercomManager *operator->() const { return m_pEngine; }

    private:
        std::shared_ptr<Guard> m_pGuard;
        VideoIntercomManager *m_pEngine = nullptr;
    };

    explicit VideoIntercomManager(QObject *parent = nullptr);
    ~VideoIntercomManager() override;

    std::shared_ptr<Guard> guard() const { return m_pGuard; }

    void start();
    void stop();
    void addClients(const QVector<PannelDeviceInfo> &vecDevices);
    bool getDevUniqueIDBySipTalkClient(const void *pSipTalkClient, int64_t *pDevUniqueID);

    // The clock the re-registration check measures a client's time with:
    // monotonic milliseconds, the steady clock unless one is set. A test
    // sets its own before it adds clients and moves it on instead of
    // waiting the ten seconds out.
    using RegisterClock = std::function<int64_t()>;
    void setRegisterClock(RegisterClock clock);

    // Talk operations. startTalk runs on a worker thread, sendTalk on the
    // audio-codec thread, the others on the GUI thread.
    bool startTalk(int64_t devUniqueID, Corvex::MediaDataCallBack pCallback, void *pUser);
    // The same for a caller that may give the set-up up while it runs (its
    // window closes): bGivenUp is asked under the engine's lock right before
    // the SDK is called and again once it has returned, so that a hang-up
    // that came before the set-up reached the engine is honoured as well.
    using GivenUp = std::function<bool()>;
    bool startTalkUnlessGivenUp(int64_t devUniqueID, Corvex::MediaDataCallBack pCallback,
                                void *pUser, const GivenUp &bGivenUp);
    bool AcceptTalk(int64_t devUniqueID, Corvex::MediaDataCallBack pCallback, void *pUser);
    bool RejectTalk(int64_t devUniqueID, const Corvex::RejectReason rejectReason);
    void stopTalk(int64_t devUniqueID);
    bool sendTalk(int64_t devUniqueID, char *pData, int dataLen);

    int64_t getDevIdForNum(QString qstrDevNum);
    // Kept with the engine's interface; nothing in the module calls it.
    QString getNumForDevId(int64_t devUniqueID);

    // SIP device entries and call rules.
    QVector<PannelDeviceInfo> addSipDevices(const std::vector<TarvelModel::VIDevNumInfo> &vecRows);
    void syncCallRules(const std::vector<TarvelModel::VIPriorityRuleInfo> &vecRules);
    void deleteSipDevice(int64_t devUniqueID);
    void modifySipDeviceIp(int64_t devUniqueID, std::string strIP, int iPort);
    // Kept with the engine's interface; nothing in the module calls it.
    std::string getDevTextForId(int64_t devUniqueID);

    static void sipTalkCallback(const Corvex::VtCallNotifyParam &notify, void *pUser);
    static void serverCallCallback(const Corvex::tagServerCallBackNotifyParam &notify, void *pUser);
    static void operateNumCallback(const Corvex::tagSIP_NUMADNDEV_INFO &struParam, void *pUser);
    static void decodeSipNumber(std::string &strNumber);

signals:
    void sgnDealRegisterEvent(const void *pSipTalkClient, const bool isOnline);
    // Connected to their slots, but nothing emits these three: the SDK's
    // call notifications go straight to sgnVIStateChanage.
    void sgnDealByeEvent(const void *pSipTalkClient);
    void sgnDealInviteEvent(const void *pSipTalkClient);
    void sgnDealCancelEvent(const void *pSipTalkClient);
    void sgnVIClientStateChanage(const int64_t devUniqueID, const bool isOnline);
    void sgnVIStateChanage(const int64_t devUniqueID, const VideoIntercomState videointercomState);
    void sgnOperateNumChanage(const Corvex::tagSIP_NUMADNDEV_INFO &struParam);
    void sgnAddCallInfo(const int64_t nFromDevID, const bool bOrvan, const int nStartTime,
                        const int nTime, TarvelModel::VIStatus emType);

public slots:
    void onRegisterTimeout();
    void onDealRegisterEvent(const void *pSipTalkClient, const bool isOnline);
    void onDealByeEvent(const void *pSipTalkClient);
    void onDealInviteEvent(const void *pSipTalkClient);
    void onDealCancelEvent(const void *pSipTalkClient);
    // Does nothing, and nothing connects it; kept with the engine's slots.
    void onClientStateChanage(int64_t devUniqueID, bool isOnline);

private:
    // Measures the time since its last (re)start like a QElapsedTimer, on
    // the engine's register clock.
    class StateTimer
    {
    public:
        explicit StateTimer(const RegisterClock &clock) : m_clock(clock) {}
        void start() { m_iStart = m_clock(); }
        void restart() { m_iStart = m_clock(); }
        int64_t elapsed() const { return m_clock() - m_iStart; }

    private:
        const RegisterClock &m_clock;
        int64_t m_iStart = 0;
    };

    // One SIP client of the user agent.
    struct VIClient
    {
        explicit VIClient(const RegisterClock &clock) : stateTimer(clock) {}
        int iState = 0; // 0 idle, 1 registration sent, 2 registered
        const void *pSipTalkClient = nullptr;
        StateTimer stateTimer;
    };

    bool registerClient(int64_t devUniqueID, VIClient *pVIClient);
    void unregisterAllClients();
    void unregisterClient(VIClient *pVIClient);
    // Kept with the engine's client operations; nothing calls it.
    void removeClient(int64_t devUniqueID);

    // A call set-up in progress, from its first check until it answers. A
    // hang-up for its device marks it; the set-up then stops before the SDK
    // call, or ends the call itself once the SDK has returned.
    struct SetUp
    {
        int64_t devUniqueID = 0;
        bool bHungUp = false;     // guarded by m_mutex
        bool bEndedInSdk = false; // the hang-up found its call in the SDK; guarded by m_mutex
    };
    void forgetSetUpLocked(SetUp *pSetUp);

    // The PC's own SIP client, the first of the map, through which every
    // call goes; null when none is logged in. m_mutex held.
    const VIClient *firstClientLocked() const;
    // The peer's SIP number as the server core gives it; empty when it has
    // none (or there is no server core).
    std::string peerNumber(int64_t devUniqueID) const;

    // Hangs up the current talk through the SDK and answers what the SDK
    // did; m_mutex held.
    int endCurrentTalkLocked();
    // m_mutex held for both.
    void setCurrentTalk(int64_t devUniqueID, const void *pSipTalkClient, SetUp *pSetUp = nullptr);
    void clearCurrentTalk();
    void emitStateForClient(const void *pSipTalkClient, VideoIntercomState state);
    void emitStateForNumber(const std::string &strNumber, VideoIntercomState state);

    // Counts a call set-up (startTalk) on the guard while it runs, also one
    // started on another thread with the engine itself, so that the
    // destructor waits for it to leave.
    class SetUpPass;

    std::unique_ptr<Corvex::SipTalkCore> m_pSipTalkCore;
    Corvex::CVideoIntercomServerCore *m_pServerCore = nullptr;
    QMutex m_mutex;
    std::map<int64_t, std::unique_ptr<VIClient>> m_mapClients; // guarded by m_mutex
    QTimer m_registerTimer;
    // The current talk, written by the GUI thread and the call set-up worker
    // (under m_mutex), read by the audio-codec thread.
    std::atomic<int64_t> m_iCurTalkDevUniqueID{0};
    std::atomic<const void *> m_pCurTalkClient{nullptr};
    SetUp *m_pCurTalkSetUp = nullptr; // the set-up that made the current talk; guarded by m_mutex
    std::vector<SetUp *> m_vecSetUps; // guarded by m_mutex
    std::unique_ptr<ExternalCommand> m_pExternalCommand;
    std::string m_strLocalIp;
    int m_iLocalPort = 0;
    std::string m_strOwnSipNum;
    int m_iServerCoreMode = 0;
    std::shared_ptr<Guard> m_pGuard;
    static int64_t steadyClockMs();
    RegisterClock m_registerClock{&VideoIntercomManager::steadyClockMs}; // guarded by m_mutex
};
