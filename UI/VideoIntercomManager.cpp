/*
 * Runs the intercom's calls: it registers a SIP client for each added device, places, answers and
 * ends talks, and hands devices and call rules to the server core. SDK callbacks only look up ids
 * and emit signals. m_mutex guards the client map, the list of running set-ups and every change of
 * the current talk, of which there is one at a time. A client's state goes from 0 (no handle) to 1
 * (waiting) to 2 (registered), and talks need 2. Callers use start(), then addClients(); the
 * destructor stops the engine and waits for threads still inside.
 */
#include "VideoIntercomManager.h"

#include "ExternalCommand.h"
#include "HostDevicePtr.h"
#include "HostServiceTable.h"
#include "Int64MetaType.h"
#include "KestravaLog.h"
#include "VIConfig.h"

#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <utility>

#include <KvGUI/KvMessageNotify.h>
#include <TarvelLogic/IDevice.h>
#include <TarvelLogic/IDeviceLusk.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelLogic/IDeviceZelk.h>
#include <system/QSystem.h>
#include <system/SystemCommon.h>

using Kestrava::g_hostServiceTable;

namespace {

const char kOwnSipNumber[] = "251359514";
// Serves as the timer's interval and as the age an attempt must reach before it is repeated. An
// attempt made 7 seconds after a tick is 3 seconds old at the next tick and is left alone, then 13
// seconds old and repeated, so a retry comes after 10 to 20 seconds.
const int kRegisterCheckMs = 10000;

const int kDoorChannelKind = 6;
const int64_t kPcRuleMember = -2; // stands for the PC in a rule's members
const int kPcClientId = 1;        // the server core's client id of the PC
const int kZelkDeviceType = 10;
const int kLuskDeviceType = 13;

// Bytes of the server core's records up to the end of the last field read:
// the SIP state's online byte at 64, the call information's status at 88.
const size_t kSipStateBytes = 65;
// The status takes four bytes from 88 on, so the record must cover 88 + 4 = 92.
const size_t kCallInfoBytes = 92;

// Whether a notification's data holds the first `bytes` bytes.
bool covers(const void *pData, int iDataLen, size_t bytes)
{
    // The sign is tested before the cast, since a negative length would become a huge size_t and
    // pass.
    return pData && iDataLen > 0 && size_t(iDataLen) >= bytes;
}

// The zero-terminated text of a fixed-size field at a byte offset of a
// notification's data, read no further than the field nor than the iDataLen
// bytes that the notification covers, even without a terminator.
std::string textField(const void *pData, int iDataLen, size_t offset, size_t fieldSize)
{
    const size_t covered = iDataLen > 0 ? size_t(iDataLen) : 0;
    // A field that starts at or beyond the covered bytes reads as empty; this also keeps the
    // subtraction below from wrapping round.
    if (!pData || covered <= offset)
        return std::string();
    const char *pField = static_cast<const char *>(pData) + offset;
    // With 30 bytes covered, a field of 64 at offset 10 is read for at most min(64, 30 - 10) = 20
    // bytes.
    return std::string(pField, strnlen(pField, std::min(fieldSize, covered - offset)));
}

// A deciphered 16-byte block as text, up to its first zero byte.
std::string decipherText(const QByteArray &cipher)
{
    QByteArray clear;
    if (!SystemCommon::AES_Decrypt(cipher, clear))
        return std::string();
    // The rest of a block after the text is padding that starts with a zero byte. Without a zero
    // byte the whole block is the text.
    const int end = clear.indexOf('\0');
    return std::string(clear.constData(), end < 0 ? clear.size() : end);
}

} // namespace

// Counts the threads that are inside the engine, so that its destructor can wait for them. It is
// held by shared_ptr apart from the engine: a thread with its own reference can still ask for the
// engine after it is gone and gets null instead of a dangling pointer. Every successful enter()
// and every admit() needs exactly one leave().
class VideoIntercomManager::Guard
{
public:
    explicit Guard(VideoIntercomManager *pEngine) : m_pEngine(pEngine) {}

    // The engine, counted in; null once it is going.
    VideoIntercomManager *enter()
    {
        QMutexLocker locker(&m_mutex);
        if (!m_pEngine)
            return nullptr;
        // The test and the count are one locked step, so shut() cannot come between them and miss
        // this thread.
        ++m_iInside;
        return m_pEngine;
    }

    // Counts in a thread that is already inside the engine.
    void admit()
    {
        // Does not test m_pEngine, so the caller must know by itself that the engine is still
        // alive at this moment.
        QMutexLocker locker(&m_mutex);
        ++m_iInside;
    }

    void leave()
    {
        QMutexLocker locker(&m_mutex);
        // Only the last thread out wakes shut(); for the others the count is still above 0.
        if (--m_iInside == 0)
            m_left.wakeAll();
    }

    // The engine goes: nobody enters any more, and those inside are waited
    // for. Only the guard's own mutex is held meanwhile: they may need the
    // engine's to leave.
    void shut()
    {
        // Waiting releases the mutex, which lets leave() in. The loop tests the count again after
        // each wake-up, as a wait may also end without reason.
        QMutexLocker locker(&m_mutex);
        m_pEngine = nullptr;
        while (m_iInside > 0)
            m_left.wait(&m_mutex);
    }

private:
    QMutex m_mutex;
    QWaitCondition m_left;
    VideoIntercomManager *m_pEngine; // guarded by m_mutex
    int m_iInside = 0;               // guarded by m_mutex
};

// A null guard gives a pass without an engine, the same as a guard that is already shut.
VideoIntercomManager::Pass::Pass(const std::shared_ptr<Guard> &pGuard) : m_pGuard(pGuard)
{
    if (m_pGuard)
        m_pEngine = m_pGuard->enter();
}

VideoIntercomManager::Pass::~Pass()
{
    // A pass that was refused was never counted. Leaving anyway would bring the count to -1, and
    // shut() would then fail to wait for the next thread.
    if (m_pEngine)
        m_pGuard->leave();
}

// Keeps the engine counted as in use for as long as a talk set-up runs, on every way out of the
// function that holds it.
class VideoIntercomManager::SetUpPass
{
public:
    explicit SetUpPass(std::shared_ptr<Guard> pGuard) : m_pGuard(std::move(pGuard))
    {
        m_pGuard->admit();
    }
    ~SetUpPass() { m_pGuard->leave(); }
    // A copy would call leave() a second time for one admit().
    SetUpPass(const SetUpPass &) = delete;
    SetUpPass &operator=(const SetUpPass &) = delete;

private:
    // Its own reference: after leave() has let the destructor go on, the engine's reference may
    // vanish while this thread is still returning from the guard.
    const std::shared_ptr<Guard> m_pGuard;
};

// Builds the server core's side first and the user agent's login after it. The user agent is not
// started here: start() does that, and also sets its callback and the periodic check.
VideoIntercomManager::VideoIntercomManager(QObject *parent)
    : QObject(parent), m_pGuard(std::make_shared<Guard>(this))
{
    QSystem *pSystem = QSystem::GetInstance();
    const bool bFirstFlag = pSystem->m_bServerCoreFlag1;
    const bool bSecondFlag = pSystem->m_bServerCoreFlag2;
    // The second flag alone gives mode 0, whatever the first says. Without it the mode is 1 if the
    // first flag is set and 2 if neither is.
    if (bFirstFlag)
        m_iServerCoreMode = bSecondFlag ? 0 : 1;
    else
        m_iServerCoreMode = bSecondFlag ? 0 : 2;
    m_strOwnSipNum = kOwnSipNumber;

    m_pServerCore = Corvex::CVideoIntercomServerCore::Instance(m_iServerCoreMode);

    m_strLocalIp = pSystem->m_strLocalSipIP.toStdString();
    m_iLocalPort = static_cast<int>(pSystem->m_nLocalSipPort);

    m_pExternalCommand.reset(new ExternalCommand());
    // A port that is taken is only reported to the operator; construction goes on with the same
    // port.
    if (!m_pExternalCommand->IsPortAvailable(pSystem->m_nLocalSipPort, pSystem->m_strPortCheckMsg))
        KvGUI::KvSingleton<KvGUI::KvMessageNotify>::Instance()->AddTextNotification(
            pSystem->m_strPortCheckMsg);

    m_pSipTalkCore.reset(new Corvex::SipTalkCore());
    m_pSipTalkCore->SetLocalIp(m_strLocalIp);
    m_pSipTalkCore->SetLocalPort(m_iLocalPort);

    if (m_pServerCore) {
        m_pServerCore->Init(m_strLocalIp, m_iLocalPort);
        m_pServerCore->Start();
        m_pServerCore->setVICallCallBack(&VideoIntercomManager::serverCallCallback, this);
        m_pServerCore->setOperateNumCallBack(&VideoIntercomManager::operateNumCallback, this);

        // The PC itself gets an entry too, under its own number and with device id 0. The same 0
        // means "no talk" in m_iCurTalkDevUniqueID.
        Corvex::tagSIP_NUMADNDEV_INFO ownEntry;
        ownEntry.strSipNum = m_strOwnSipNum;
        ownEntry.emDevType = Corvex::EM_SIPDEV_FENN;
        ownEntry.strPassword = decipherText(GetOwnSipEntryPasswordCipher());
        ownEntry.strIP = m_strLocalIp;
        ownEntry.iDevUniqueID = 0;
        ownEntry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
        m_pServerCore->OperateOneSipDev(ownEntry);
    }

    m_pSipTalkCore->SetUserName(decipherText(GetSipUserNameCipher()));
    m_pSipTalkCore->SetPassword(decipherText(GetSipPasswordCipher()));

    connect(&m_registerTimer, &QTimer::timeout, this, &VideoIntercomManager::onRegisterTimeout);
    Kestrava::RegisterInt64MetaType();
    // Client handles cross from SDK threads as plain pointers.
    qRegisterMetaType<void *>("const void*");
    // Arguments of signals that cross threads are copied by the meta-type system, which finds them
    // by these names. Without the registration Qt would drop the queued call with a warning.
    qRegisterMetaType<VideoIntercomState>("VideoIntercomState");
    qRegisterMetaType<TarvelModel::VIStatus>("TarvelModel::VIStatus");
    qRegisterMetaType<Corvex::tagSIP_NUMADNDEV_INFO>("Corvex::tagSIP_NUMADNDEV_INFO");
    // The register event is emitted on an SDK thread. The default connection type is settled at
    // the emit, so the slot is queued and runs in this object's thread.
    connect(this, &VideoIntercomManager::sgnDealRegisterEvent, this,
            &VideoIntercomManager::onDealRegisterEvent);
    connect(this, &VideoIntercomManager::sgnDealByeEvent, this,
            &VideoIntercomManager::onDealByeEvent);
    connect(this, &VideoIntercomManager::sgnDealInviteEvent, this,
            &VideoIntercomManager::onDealInviteEvent);
    connect(this, &VideoIntercomManager::sgnDealCancelEvent, this,
            &VideoIntercomManager::onDealCancelEvent);
}

VideoIntercomManager::~VideoIntercomManager()
{
    // The callbacks are taken off before anything is torn down, because they carry a plain pointer
    // to this object.
    if (m_pServerCore) {
        m_pServerCore->delVICallCallBack(this);
        // The number reports as well: none may reach an engine that is gone.
        m_pServerCore->setOperateNumCallBack(nullptr, this);
    }
    stop();
    // stop() has ended the talk, so a set-up still inside the SDK's
    // StartTalk returns soon; it still uses the user agent, the mutex and
    // the client map on its way out, as does a microphone frame being sent.
    // A set-up still queued on the pool finds the guard shut and never
    // enters.
    m_pGuard->shut();
    m_pExternalCommand.reset();
    m_pSipTalkCore.reset();
}

void VideoIntercomManager::start()
{
    if (!m_pSipTalkCore)
        return;
    int iResult = m_pSipTalkCore->Start();
    // One more try if the first did not return 0. Only a negative result of the last try is
    // logged; a positive one passes as started.
    if (iResult != 0)
        iResult = m_pSipTalkCore->Start();
    if (iResult < 0)
        qCWarning(lcKestrava, "Start video intercom manager failed");
    m_pSipTalkCore->setVICallCallBack(&VideoIntercomManager::sipTalkCallback, this);
    // A QTimer can be started only from its own thread, so start() has to be called there.
    m_registerTimer.start(kRegisterCheckMs);
}

// May run twice, once by the owner and once from the destructor. The second time the client map is
// empty and no talk is current, so nothing is unregistered or ended again.
void VideoIntercomManager::stop()
{
    if (!m_pSipTalkCore)
        return;
    // Stopped first, so that no periodic check registers a client again while they are being taken
    // down.
    m_registerTimer.stop();
    // Ends the current talk first, then unregisters every client.
    unregisterAllClients();
    m_pSipTalkCore->setVICallCallBack(nullptr, nullptr);
    m_pSipTalkCore->Stop();
    if (m_pServerCore) {
        // Both of the engine's callbacks: the server core keeps what is
        // registered across its stop.
        m_pServerCore->delVICallCallBack(this);
        m_pServerCore->setOperateNumCallBack(nullptr, this);
        m_pServerCore->Stop();
    }
}

// An id that is already in the map is skipped, so the same list can be passed again. A client
// whose registration gives no handle stays in the map with state 0 and is tried again by the
// periodic check. The mutex is taken anew for each device, so other calls can get in between.
void VideoIntercomManager::addClients(const QVector<PannelDeviceInfo> &vecDevices)
{
    for (const PannelDeviceInfo &device : vecDevices) {
        const int64_t devUniqueID = device.devUniqueID;
        QMutexLocker locker(&m_mutex);
        if (m_mapClients.count(devUniqueID) != 0)
            continue;
        std::unique_ptr<VIClient> pClient(new VIClient(m_registerClock));
        pClient->stateTimer.start();
        // Taken before the move, which empties pClient. The client object itself stays where it is
        // when the pointer goes into the map.
        VIClient *pRaw = pClient.get();
        m_mapClients.emplace(devUniqueID, std::move(pClient));
        registerClient(devUniqueID, pRaw);
    }
}

// Both callers hold m_mutex. A handle only means that the request was sent: the state goes to 1
// here and becomes 2 when the result arrives in onDealRegisterEvent. Without a handle it stays 0.
bool VideoIntercomManager::registerClient(int64_t devUniqueID, VIClient *pVIClient)
{
    Q_UNUSED(devUniqueID);
    if (!pVIClient)
        return false;
    pVIClient->iState = 0;
    // The age of this attempt counts from here, not from when the client was created.
    pVIClient->stateTimer.restart();
    const void *pHandle = m_pSipTalkCore->Register(m_strLocalIp, m_iLocalPort);
    if (pHandle) {
        pVIClient->pSipTalkClient = pHandle;
        pVIClient->iState = 1;
    }
    return pHandle != nullptr;
}

void VideoIntercomManager::onRegisterTimeout()
{
    QMutexLocker locker(&m_mutex);
    for (auto &entry : m_mapClients) {
        VIClient *pClient = entry.second.get();
        if (pClient->iState == 2) {
            // Keeps the timer young while the client is registered. If the registration is lost
            // later, the waiting time starts at the last tick and not at the distant first
            // attempt, so the client is not torn down at once.
            pClient->stateTimer.restart();
            continue;
        }
        if (pClient->stateTimer.elapsed() < kRegisterCheckMs)
            continue;
        // The stale handle is given back and forgotten before a new one is asked for. If the new
        // attempt fails, the client is left with no handle instead of one that the user agent no
        // longer knows.
        if (pClient->pSipTalkClient) {
            m_pSipTalkCore->UnRegister(pClient->pSipTalkClient);
            pClient->iState = 0;
            pClient->pSipTalkClient = nullptr;
            pClient->stateTimer.restart();
        }
        registerClient(entry.first, pClient);
    }
}

void VideoIntercomManager::unregisterAllClients()
{
    // The clients are moved out under the lock and unregistered after it, so the SDK calls do not
    // hold up threads that need m_mutex.
    std::vector<std::unique_ptr<VIClient>> taken;
    {
        QMutexLocker locker(&m_mutex);
        // The current talk ends in the same locked step in which the clients
        // leave the map: a call that is still being placed on the worker
        // then always finds the engine stopped, never a client whose talk
        // was just ended.
        if (m_iCurTalkDevUniqueID.load() != 0)
            endCurrentTalkLocked();
        for (auto &entry : m_mapClients)
            taken.push_back(std::move(entry.second));
        // The moved-out entries hold null pointers by now. Clearing them under the same lock keeps
        // firstClientLocked and the look-ups from ever meeting one.
        m_mapClients.clear();
    }
    for (std::unique_ptr<VIClient> &pClient : taken)
        unregisterClient(pClient.get());
}

// Does nothing for a client without a handle, so it can be called for any client, including one
// that never got registered.
void VideoIntercomManager::unregisterClient(VIClient *pVIClient)
{
    if (!pVIClient || !pVIClient->pSipTalkClient)
        return;
    m_pSipTalkCore->UnRegister(pVIClient->pSipTalkClient);
    pVIClient->iState = 0;
    pVIClient->pSipTalkClient = nullptr;
    pVIClient->stateTimer.restart();
}

void VideoIntercomManager::removeClient(int64_t devUniqueID)
{
    QMutexLocker locker(&m_mutex);
    auto it = m_mapClients.find(devUniqueID);
    if (it == m_mapClients.end())
        return;
    // The client is taken out before the erase, which would destroy it while its handle is still
    // needed for the unregistering.
    std::unique_ptr<VIClient> pClient = std::move(it->second);
    m_mapClients.erase(it);
    unregisterClient(pClient.get());
}

// A steady clock is not moved by changes of the system time. Its start is arbitrary, so only
// differences between two readings mean anything.
int64_t VideoIntercomManager::steadyClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void VideoIntercomManager::setRegisterClock(RegisterClock clock)
{
    // The clock is replaced under m_mutex because addClients reads it under the same mutex.
    QMutexLocker locker(&m_mutex);
    m_registerClock = std::move(clock);
}

// Searches the whole map, which is keyed by device id and not by handle. On false the output is
// left untouched.
bool VideoIntercomManager::getDevUniqueIDBySipTalkClient(const void *pSipTalkClient,
                                                         int64_t *pDevUniqueID)
{
    if (!pDevUniqueID) {
        qCWarning(lcKestrava, "VideoIntercomManager::getDevUniqueIDBySipTalkClient failed!");
        return false;
    }
    // A client without a handle answers to none.
    if (!pSipTalkClient)
        return false;
    QMutexLocker locker(&m_mutex);
    for (const auto &entry : m_mapClients) {
        if (entry.second->pSipTalkClient == pSipTalkClient) {
            *pDevUniqueID = entry.first;
            return true;
        }
    }
    return false;
}

void VideoIntercomManager::onDealRegisterEvent(const void *pSipTalkClient, const bool isOnline)
{
    // A client whose registration gave no handle is not registered by a
    // result that names no client: it stays for the periodic check.
    if (!pSipTalkClient)
        return;
    QMutexLocker locker(&m_mutex);
    for (auto &entry : m_mapClients) {
        if (entry.second->pSipTalkClient == pSipTalkClient) {
            // A failed result goes back to 1 and keeps the handle. The periodic check then
            // unregisters it and registers anew once it is old enough.
            entry.second->iState = isOnline ? 2 : 1;
            return;
        }
    }
}

// The look-up takes and releases m_mutex by itself, so slots connected to the signal run without
// this method holding it. An event for a client that has been removed meanwhile finds no id and is
// dropped.
void VideoIntercomManager::emitStateForClient(const void *pSipTalkClient, VideoIntercomState state)
{
    int64_t devUniqueID = 0;
    if (getDevUniqueIDBySipTalkClient(pSipTalkClient, &devUniqueID))
        emit sgnVIStateChanage(devUniqueID, state);
}

void VideoIntercomManager::onDealByeEvent(const void *pSipTalkClient)
{
    emitStateForClient(pSipTalkClient, VideoIntercomState_Bye);
}

void VideoIntercomManager::onDealInviteEvent(const void *pSipTalkClient)
{
    emitStateForClient(pSipTalkClient, VideoIntercomState_Invite);
}

void VideoIntercomManager::onDealCancelEvent(const void *pSipTalkClient)
{
    emitStateForClient(pSipTalkClient, VideoIntercomState_Cancel);
}

void VideoIntercomManager::onClientStateChanage(int64_t devUniqueID, bool isOnline)
{
    Q_UNUSED(devUniqueID);
    Q_UNUSED(isOnline);
}

// ---- Talk operations ------------------------------------------------------

void VideoIntercomManager::setCurrentTalk(int64_t devUniqueID, const void *pSipTalkClient,
                                          SetUp *pSetUp)
{
    // The id and the handle are atomic so that they can be read without the mutex, as sendTalk
    // does with the id. Every change is made with m_mutex held, which keeps the three values in
    // step.
    m_iCurTalkDevUniqueID.store(devUniqueID);
    m_pCurTalkClient.store(pSipTalkClient);
    m_pCurTalkSetUp = pSetUp;
}

void VideoIntercomManager::clearCurrentTalk()
{
    setCurrentTalk(0, nullptr);
}

// The list holds plain pointers to local variables of running set-ups. A set-up must therefore be
// taken out before its function returns, or stopTalk would write into a stack frame that is gone.
void VideoIntercomManager::forgetSetUpLocked(SetUp *pSetUp)
{
    m_vecSetUps.erase(std::remove(m_vecSetUps.begin(), m_vecSetUps.end(), pSetUp),
                      m_vecSetUps.end());
}

// Talks with any device go through this one client, whichever entry comes first in the map. The
// device id only decides the number that is called.
const VideoIntercomManager::VIClient *VideoIntercomManager::firstClientLocked() const
{
    // addClients makes every entry, and an entry leaves the map whole: none
    // is ever null.
    return m_mapClients.empty() ? nullptr : m_mapClients.begin()->second.get();
}

// Empty if there is no server core or it fills in no number. startTalkUnlessGivenUp refuses an
// empty number; the other callers pass it on.
std::string VideoIntercomManager::peerNumber(int64_t devUniqueID) const
{
    std::string strPeerNum;
    if (m_pServerCore)
        m_pServerCore->GetNumForDevId(devUniqueID, strPeerNum);
    return strPeerNum;
}

bool VideoIntercomManager::startTalk(int64_t devUniqueID, Corvex::MediaDataCallBack pCallback,
                                     void *pUser)
{
    // An empty function counts as "not given up", so only a hang-up or a stop can end this set-up
    // early.
    return startTalkUnlessGivenUp(devUniqueID, pCallback, pUser, GivenUp());
}

// Works in three steps: under the mutex it checks the client and lists the set-up, without the
// mutex it lets the SDK place the call, and under the mutex again it decides whether the call
// stands. It blocks for as long as the SDK does. True means that the call was placed, that the
// engine still has clients and that nobody hung up meanwhile.
bool VideoIntercomManager::startTalkUnlessGivenUp(int64_t devUniqueID,
                                                  Corvex::MediaDataCallBack pCallback, void *pUser,
                                                  const GivenUp &bGivenUp)
{
    // First of the locals, so that it goes last: the set-up has then left
    // the engine.
    const SetUpPass pass(m_pGuard);
    if (!m_pSipTalkCore) {
        qCWarning(lcKestrava, "Q_NULLPTR == m_pSipTalkCore");
        return false;
    }
    // Lives on this stack, with m_vecSetUps only pointing to it. Every return after it has been
    // listed goes through forgetSetUpLocked first.
    SetUp setUp;
    setUp.devUniqueID = devUniqueID;
    const void *pHandle = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        const VIClient *pClient = firstClientLocked();
        if (!pClient) {
            locker.unlock();
            qCWarning(lcKestrava, "device not logined");
            return false;
        }
        if (pClient->iState != 2) {
            locker.unlock();
            qCWarning(lcKestrava, "device not register");
            return false;
        }
        pHandle = pClient->pSipTalkClient;
        // From here a hang-up for the device reaches this set-up.
        m_vecSetUps.push_back(&setUp);
    }
    // Called only with m_mutex held, because stopTalk writes bHungUp under it. The caller's
    // function runs under the mutex as well, so it must not call into engine methods that take it.
    const auto givenUp = [&setUp, &bGivenUp] { return setUp.bHungUp || (bGivenUp && bGivenUp()); };

    const std::string strPeerNum = peerNumber(devUniqueID);
    QMutexLocker locker(&m_mutex);
    if (strPeerNum.empty()) {
        forgetSetUpLocked(&setUp);
        locker.unlock();
        qCWarning(lcKestrava, "device has no doornumber");
        return false;
    }
    // The mutex was free during the number look-up, so a hang-up or a stop may have come since the
    // first check. An empty map is the sign that the engine was stopped.
    if (givenUp() || m_mapClients.empty()) {
        // Hung up (or the engine stopped) before the device was rung.
        forgetSetUpLocked(&setUp);
        locker.unlock();
        qCWarning(lcKestrava, "start talk given up before the call was placed");
        return false;
    }
    // Made current before the SDK is called, so that stopTalk for this device finds the talk and
    // can end it while StartTalk is still running.
    setCurrentTalk(devUniqueID, pHandle, &setUp);
    locker.unlock();
    // Not under m_mutex: placing the call may take long, and a hang-up or
    // the engine's stop must be able to end it meanwhile.
    const int iResult =
        m_pSipTalkCore->StartTalk(pHandle, strPeerNum, pCallback, pUser, m_strLocalIp);
    locker.relock();
    forgetSetUpLocked(&setUp);
    // Still the current talk unless a hang-up, a stop or an answer took it.
    const bool bCurrent = m_pCurTalkSetUp == &setUp;
    if (bCurrent)
        m_pCurTalkSetUp = nullptr;
    // A talk that was ended from outside during StartTalk may end up here too. It is then no
    // longer current, and the values of whatever followed are left alone.
    if (iResult != 0) {
        if (bCurrent)
            clearCurrentTalk();
        locker.unlock();
        qCWarning(lcKestrava, "start talk to device failed! ret is %d", iResult);
        return false;
    }
    // No StopTalk is needed here: unregisterAllClients ended the current talk in the same locked
    // step in which it emptied the map.
    if (m_mapClients.empty()) {
        // The engine was stopped while the call was being placed.
        if (bCurrent)
            clearCurrentTalk();
        return false;
    }
    if (givenUp()) {
        // The hang-up came while the SDK placed the call, maybe before the
        // SDK held it: the call it rang is ended here, by the second side.
        if (!setUp.bEndedInSdk)
            m_pSipTalkCore->StopTalk(pHandle, strPeerNum);
        if (bCurrent)
            clearCurrentTalk();
        locker.unlock();
        qCWarning(lcKestrava, "start talk hung up while the call was placed");
        return false;
    }
    // The talk stays current until stopTalk, a stop of the engine or another talk replaces it.
    return true;
}

// Unlike the placing of a call, the answer is given to the SDK with m_mutex held, so a hang-up
// waits until it is done.
bool VideoIntercomManager::AcceptTalk(int64_t devUniqueID, Corvex::MediaDataCallBack pCallback,
                                      void *pUser)
{
    if (!m_pSipTalkCore) {
        qCWarning(lcKestrava, "Q_NULLPTR == m_pSipTalkCore");
        return false;
    }
    const std::string strPeerNum = peerNumber(devUniqueID);

    QMutexLocker locker(&m_mutex);
    const VIClient *pClient = firstClientLocked();
    if (!pClient) {
        qCWarning(lcKestrava, "device does not login");
        return false;
    }
    if (pClient->iState != 2) {
        qCWarning(lcKestrava, "device does not register");
        // An unregistered client cannot take the call, so it is turned down instead of being left
        // to ring.
        m_pSipTalkCore->RejectTalk(pClient->pSipTalkClient, Corvex::RejectReason_Timeout,
                                   strPeerNum);
        return false;
    }
    const int iResult =
        m_pSipTalkCore->AcceptTalk(pClient->pSipTalkClient, pCallback, pUser, strPeerNum);
    if (iResult != 0) {
        qCWarning(lcKestrava, "start talk to device failed! ret is %d", iResult);
        return false;
    }
    // Done only after the SDK has accepted, so a failed answer leaves an earlier current talk as
    // it was. It also drops the link to a set-up that is still running, which then sees that it is
    // no longer current.
    setCurrentTalk(devUniqueID, pClient->pSipTalkClient);
    return true;
}

// Needs a client but not a registered one. True means that the rejection was handed to the SDK;
// the SDK's own result is not looked at. The current talk is not touched, as a rejected call never
// became it.
bool VideoIntercomManager::RejectTalk(int64_t devUniqueID, const Corvex::RejectReason rejectReason)
{
    if (!m_pSipTalkCore) {
        qCWarning(lcKestrava, "Q_NULLPTR == m_pSipTalkCore");
        return false;
    }
    QMutexLocker locker(&m_mutex);
    const VIClient *pClient = firstClientLocked();
    if (!pClient) {
        qCWarning(lcKestrava, "device not logined");
        return false;
    }
    const std::string strPeerNum = peerNumber(devUniqueID);
    m_pSipTalkCore->RejectTalk(pClient->pSipTalkClient, rejectReason, strPeerNum);
    return true;
}

// Reaches a talk in two ways, as a set-up still running and as the current talk, and both can
// apply at once. A set-up that is not yet current is only flagged; the current talk is also ended
// in the SDK.
void VideoIntercomManager::stopTalk(int64_t devUniqueID)
{
    if (!m_pSipTalkCore) {
        qCWarning(lcKestrava, "Q_NULLPTR == m_pSipTalkCore");
        return;
    }
    QMutexLocker locker(&m_mutex);
    // A set-up for the device that is still running is hung up as well: it
    // stops before it rings the device, or ends the call it made.
    bool bReachedSetUp = false;
    // No break after a match: several threads may be setting up a talk with the same device, and
    // all of them are hung up.
    for (SetUp *pSetUp : m_vecSetUps) {
        if (pSetUp->devUniqueID == devUniqueID) {
            pSetUp->bHungUp = true;
            bReachedSetUp = true;
        }
    }
    const int64_t iCurTalk = m_iCurTalkDevUniqueID.load();
    if (devUniqueID != iCurTalk) {
        // A flagged set-up ends by itself, so only an id that matches nothing at all is logged.
        if (!bReachedSetUp)
            qCWarning(lcKestrava, "stop talk with invalid id %lld:%lld",
                      static_cast<long long>(iCurTalk), static_cast<long long>(devUniqueID));
        return;
    }
    // Read before the talk is ended, since endCurrentTalkLocked clears the member.
    SetUp *const pSetUp = m_pCurTalkSetUp;
    // If the SDK did not yet hold the call, StopTalk fails and the flag stays false. The set-up
    // then calls StopTalk itself once StartTalk has returned. With the flag set it does not end
    // the call twice.
    if (endCurrentTalkLocked() == Corvex::EM_SIPRETURN_SUCCESS && pSetUp)
        pSetUp->bEndedInSdk = true;
}

// The caller holds m_mutex. The number and the handle are both read before the clearing, and the
// talk is forgotten even if the SDK reports a failure.
int VideoIntercomManager::endCurrentTalkLocked()
{
    const std::string strPeerNum = peerNumber(m_iCurTalkDevUniqueID.load());
    const int iResult = m_pSipTalkCore->StopTalk(m_pCurTalkClient.load(), strPeerNum);
    clearCurrentTalk();
    return iResult;
}

bool VideoIntercomManager::sendTalk(int64_t devUniqueID, char *pData, int dataLen)
{
    if (!m_pSipTalkCore) {
        qCWarning(lcKestrava, "Q_NULLPTR == m_pSipTalkCore");
        return false;
    }
    if (!pData || dataLen < 1) {
        qCWarning(lcKestrava, "NULL == pData || 0 == dataLen");
        return false;
    }
    // Compared without the mutex, so frames for a talk that is not current are dropped without
    // waiting for it and without a log line for each frame.
    if (devUniqueID != m_iCurTalkDevUniqueID.load())
        return false;
    QMutexLocker locker(&m_mutex);
    const VIClient *pClient = firstClientLocked();
    if (!pClient) {
        qCWarning(lcKestrava, "device not logined");
        return false;
    }
    if (pClient->iState != 2) {
        qCWarning(lcKestrava, "device not register");
        return false;
    }
    // Sent with m_mutex held, so the client cannot be removed during the call. True means that the
    // frame was handed over, not that it was delivered.
    m_pSipTalkCore->SendTalk(pClient->pSipTalkClient, pData, dataLen);
    return true;
}

int64_t VideoIntercomManager::getDevIdForNum(QString qstrDevNum)
{
    if (!m_pServerCore)
        return -1;
    // Stays -1, the answer for "not known", unless the server core writes an id.
    int64_t devUniqueID = -1;
    m_pServerCore->GetDevIdForNum(qstrDevNum.toStdString(), devUniqueID);
    return devUniqueID;
}

QString VideoIntercomManager::getNumForDevId(int64_t devUniqueID)
{
    // The text for a device without a known number; it is also returned when there is no server
    // core.
    std::string strNum = "###";
    if (m_pServerCore)
        m_pServerCore->GetNumForDevId(devUniqueID, strNum);
    return QString::fromStdString(strNum);
}

// ---- SDK callbacks (SDK threads: look-ups and signals only) ---------------

void VideoIntercomManager::emitStateForNumber(const std::string &strNumber,
                                              VideoIntercomState state)
{
    if (!m_pServerCore)
        return;
    int64_t devUniqueID = -1;
    // A number that belongs to no known device raises no signal.
    if (m_pServerCore->GetDevIdForNum(strNumber, devUniqueID))
        emit sgnVIStateChanage(devUniqueID, state);
}

// Runs on an SDK thread with the pointer that start() registered. The data is untyped and of
// varying length, so each branch checks what it covers before reading. A register result goes
// through a signal to a slot of this object, the others straight out as a state change.
void VideoIntercomManager::sipTalkCallback(const Corvex::VtCallNotifyParam &notify, void *pUser)
{
    VideoIntercomManager *pThis = static_cast<VideoIntercomManager *>(pUser);
    const void *pData = notify.pNotifyData;
    const int iDataLen = notify.iDataLen;
    if (!pThis || !pData)
        return;
    switch (notify.iNotifyType) {
    case Corvex::VtCallNotify_Register: {
        // A result that names no client is for none of ours.
        const size_t flagAt = offsetof(Corvex::VtRegisterNotifyData, iRegistered);
        // The flag takes four bytes, so the data must reach four bytes beyond its offset.
        if (!notify.pSipTalkClient || !covers(pData, iDataLen, flagAt + sizeof(int32_t)))
            break;
        int32_t iRegistered = 0;
        // Copied out byte by byte, so the data need not be aligned for an int32_t.
        std::memcpy(&iRegistered, static_cast<const char *>(pData) + flagAt, sizeof iRegistered);
        emit pThis->sgnDealRegisterEvent(notify.pSipTalkClient, iRegistered != 0);
        break;
    }
    case Corvex::VtCallNotify_Invite:
        // The caller's number has its own place inside the invite data, while the bye and cancel
        // data start with the number.
        pThis->emitStateForNumber(textField(pData, iDataLen,
                                            offsetof(Corvex::VtInviteNotifyData, szCallerNum),
                                            sizeof(Corvex::VtInviteNotifyData::szCallerNum)),
                                  VideoIntercomState_Invite);
        break;
    case Corvex::VtCallNotify_Bye: {
        std::string strNumber = textField(pData, iDataLen, 0, Corvex::kNotifyTextSize);
        decodeSipNumber(strNumber);
        pThis->emitStateForNumber(strNumber, VideoIntercomState_Bye);
        break;
    }
    case Corvex::VtCallNotify_Cancel:
        pThis->emitStateForNumber(textField(pData, iDataLen, 0, Corvex::kNotifyTextSize),
                                  VideoIntercomState_Cancel);
        break;
    default:
        break;
    }
}

// Turns every "%23" back into "#", so "10%232" becomes "10#2" and matches the number as the server
// core knows it. Each round shortens the text by two characters, so the loop ends.
void VideoIntercomManager::decodeSipNumber(std::string &strNumber)
{
    static const std::string kEncodedHash = "%23";
    for (size_t pos = strNumber.find(kEncodedHash); pos != std::string::npos;
         pos = strNumber.find(kEncodedHash))
        strNumber.replace(pos, kEncodedHash.size(), "#");
}

void VideoIntercomManager::serverCallCallback(const Corvex::tagServerCallBackNotifyParam &notify,
                                              void *pUser)
{
    VideoIntercomManager *pThis = static_cast<VideoIntercomManager *>(pUser);
    if (!pThis || !notify.pNotifyData)
        return;
    if (notify.iNotifyType == Corvex::ServerCallNotify_DevSipState) {
        // The length is checked before the cast: the record must reach as far as the last field
        // that is read from it.
        if (!covers(notify.pNotifyData, notify.iDataLen, kSipStateBytes))
            return;
        const auto *pData = static_cast<const Corvex::tagSIPDEV_STATE_INFO *>(notify.pNotifyData);
        // The flag is one byte, any value but 0 meaning online: read as a
        // byte, not as the bool it is declared as.
        unsigned char byOnline = 0;
        std::memcpy(&byOnline, &pData->bOnline, 1);
        const std::string strNumber = pData->strSipNum;
        int64_t devUniqueID = -1;
        if (pThis->m_pServerCore && pThis->m_pServerCore->GetDevIdForNum(strNumber, devUniqueID))
            emit pThis->sgnVIClientStateChanage(devUniqueID, byOnline != 0);
    } else if (notify.iNotifyType == Corvex::ServerCallNotify_CallInfo) {
        if (!covers(notify.pNotifyData, notify.iDataLen, kCallInfoBytes))
            return;
        const auto *pData = static_cast<const Corvex::tagCALL_INFO *>(notify.pNotifyData);
        // True when the call's peer is the PC's own number, the one entered in the constructor.
        const bool bOrvan = pData->strPeerNum == pThis->m_strOwnSipNum;
        emit pThis->sgnAddCallInfo(pData->iDevUniqueID, bOrvan, pData->iStartTime, pData->iTalkTime,
                                   static_cast<TarvelModel::VIStatus>(pData->iCallStatus));
    }
}

void VideoIntercomManager::operateNumCallback(const Corvex::tagSIP_NUMADNDEV_INFO &struParam,
                                              void *pUser)
{
    VideoIntercomManager *pThis = static_cast<VideoIntercomManager *>(pUser);
    if (!pThis)
        return;
    // struParam is only borrowed for the call; a queued receiver gets a copy, which is why its
    // type is registered in the constructor.
    emit pThis->sgnOperateNumChanage(struParam);
}

// ---- SIP device entries and call rules -----------------------------------

QVector<PannelDeviceInfo>
VideoIntercomManager::addSipDevices(const std::vector<TarvelModel::VIDevNumInfo> &vecRows)
{
    // Holds a record only for the rows whose device the host knows and whose entry the server core
    // accepted with 0. The other rows are skipped without a message, so the result may be shorter
    // than vecRows.
    QVector<PannelDeviceInfo> vecDevices;
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    if (!pDeviceManager || !m_pServerCore)
        return vecDevices;
    for (const TarvelModel::VIDevNumInfo &row : vecRows) {
        const HostDevicePtr pDevice = AcquireHostDevice(pDeviceManager, row.nDevUniqueID);
        if (!pDevice)
            continue;
        const char *pszIP = pDevice->GetIP();
        Corvex::tagSIP_NUMADNDEV_INFO entry;
        entry.strSipNum = row.strSipNum;
        entry.emDevType = row.emDevType;
        entry.strPassword = row.strSipPassword;
        // A std::string must not be built from a null pointer, so a missing address becomes an
        // empty one.
        entry.strIP = pszIP ? pszIP : "";
        entry.iDevUniqueID = row.nDevUniqueID;
        entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
        if (m_pServerCore->OperateOneSipDev(entry) == 0) {
            PannelDeviceInfo device;
            device.devUniqueID = row.nDevUniqueID;
            // Being online says nothing about the SIP registration, so the device starts as
            // unregistered at best and never as ready.
            device.eVICallStatus =
                pDevice->IsOnline() ? VICallStatus_Unregistered : VICallStatus_Offline;
            device.qstrDevNum = QString::fromStdString(row.strSipNum);
            const char *pszName = pDevice->GetName();
            device.qstrDevName = QString::fromUtf8(pszName ? pszName : "");
            device.strIP = entry.strIP;
            device.iPort = pDevice->GetPort();
            device.emDevType = entry.emDevType;
            std::vector<int> vecDoors;
            pDevice->GetChannels(kDoorChannelKind, vecDoors);
            // Every door starts as closed: channels 1 and 2 give the pairs (1, false) and (2,
            // false).
            for (int iDoor : vecDoors)
                device.vecDoorStatus.append(qMakePair(iDoor, false));
            vecDevices.append(device);
        }
    }
    return vecDevices;
}

// Translates the members of each rule from ids to SIP numbers and keeps their order. The members
// -2 and 7 become the PC's client number followed by the number of device 7. A member without a
// number is left out, and the rule is handed over even if none remains.
void VideoIntercomManager::syncCallRules(
    const std::vector<TarvelModel::VIPriorityRuleInfo> &vecRules)
{
    if (!m_pServerCore)
        return;
    for (const TarvelModel::VIPriorityRuleInfo &rule : vecRules) {
        Corvex::tagOPERATE_Qelt_RULE_INFO record;
        record.strRuleName = rule.strRuleName;
        for (int64_t memberID : rule.vecMemberDevIds) {
            std::string strNum;
            const bool bFound = memberID == kPcRuleMember
                                    ? m_pServerCore->GetClientNumForId(kPcClientId, strNum)
                                    : m_pServerCore->GetNumForDevId(memberID, strNum);
            if (bFound)
                record.vecAnswerSipNums.push_back(strNum);
        }
        record.vecCallerRange = rule.vecCallerRange;
        m_pServerCore->OperateQeltRule(record);
    }
}

// The entry is found by its device id. The type is given as unknown because it is not at hand
// here, and the remaining fields keep their defaults.
void VideoIntercomManager::deleteSipDevice(int64_t devUniqueID)
{
    if (!m_pServerCore)
        return;
    Corvex::tagSIP_NUMADNDEV_INFO entry;
    entry.iDevUniqueID = devUniqueID;
    entry.iOperateType = Corvex::EM_SIPOPERATE_DELETE;
    entry.emDevType = Corvex::EM_SIPDEV_UNKNOWN;
    m_pServerCore->OperateOneSipDev(entry);
}

void VideoIntercomManager::modifySipDeviceIp(int64_t devUniqueID, std::string strIP, int iPort)
{
    // Only the address is passed on; the operation has no use for the port.
    Q_UNUSED(iPort);
    if (!m_pServerCore)
        return;
    Corvex::tagSIP_NUMADNDEV_INFO entry;
    entry.iDevUniqueID = devUniqueID;
    entry.strIP = std::move(strIP);
    entry.iOperateType = Corvex::EM_SIPOPERATE_MODIFY_IP;
    entry.emDevType = Corvex::EM_SIPDEV_UNKNOWN;
    m_pServerCore->OperateOneSipDev(entry);
}

// Only two kinds of device have such a text; for the others, and for a device that is not found,
// the result is empty.
std::string VideoIntercomManager::getDevTextForId(int64_t devUniqueID)
{
    std::string strText;
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    if (!pDeviceManager)
        return strText;
    const HostDevicePtr pDevice = AcquireHostDevice(pDeviceManager, devUniqueID);
    if (!pDevice)
        return strText;
    const int iType = pDeviceManager->GetDeviceType(devUniqueID);
    if (iType == kZelkDeviceType) {
        // The type number picks the interface and the cast confirms it: a device that reports the
        // type but does not implement the interface gives null and an empty text.
        if (auto *pZelk = dynamic_cast<TarvelLogic::IDeviceZelk *>(pDevice.get()))
            strText = pZelk->GetDeviceText();
    } else if (iType == kLuskDeviceType) {
        if (auto *pLusk = dynamic_cast<TarvelLogic::IDeviceLusk *>(pDevice.get()))
            strText = pLusk->GetDeviceText();
    }
    return strText;
}
