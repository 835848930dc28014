/*
 * Simulates a SIP user agent: clients register, talks with peers are set up and ended, and
 * simulated devices call, cancel and hang up. Notifications run on the agent's SdkThread under
 * dispatchLock, while each talk with a media callback gets its audio from a thread of its own. The
 * agent's clients, talks and invitations are guarded by lock, taken after dispatchLock where both
 * are needed. Talks are taken out of the map under lock and ended after it is released, since
 * ending one joins its thread. Talks need Start() and then Register() first.
 */
#include "SdkWorld.h"
#include "ServerCorePrivate.h"
#include "SipTalkCorePrivate.h"

#include <QThread>

#include <chrono>
#include <cstring>

namespace Corvex {

namespace {

// One received audio frame: 20 ms of 8 kHz 16-bit mono.
constexpr int kFrameBytes = 320;
// 8000 samples a second for 0.02 s make 160 samples of 2 bytes, the 320 above. The two constants
// must change together.
constexpr int kFrameIntervalMs = 20;
// Shared by all agents, so no two of them hand out the same handle: the first is 0x5110, the next
// 0x5120.
std::atomic<uintptr_t> g_lastClient{0};

void copyText(char (&field)[kNotifyTextSize], const std::string &text)
{
    // The copy stops one byte short of the field, so the zero set here stays as the terminator.
    // Longer text is cut.
    std::memset(field, 0, sizeof(field));
    std::strncpy(field, text.c_str(), sizeof(field) - 1);
}

// The coding of a SIP number inside a bye: "#" goes as "%23".
std::string uriCoded(const std::string &number)
{
    // Only the hash sign is coded: 12#3 becomes 12%233, and everything else passes unchanged.
    std::string coded;
    for (const char c : number) {
        if (c == '#')
            coded += "%23";
        else
            coded += c;
    }
    return coded;
}

void recordCall(const char *operation, const void *client, const std::string &number, int result,
                int reason = 0)
{
    SdkWorld::Call call;
    call.operation = QString::fromLatin1(operation);
    call.client = client;
    call.number = QString::fromStdString(number);
    call.result = result;
    call.reason = reason;
    SdkWorld::record(call);
}

// The wall clock in seconds, read as the module reads it: time() may lag the
// precise clock by a few milliseconds at a second's turn.
int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Result of a declined call as the server core reports it.
int statusOfRejection(RejectReason reason)
{
    switch (reason) {
    case RejectReason_Busy:
        return 4; // rejected
    case RejectReason_NotCallable:
        return 2; // failed
    default:
        return 3; // missed: the ring timed out or the device went away
    }
}

} // namespace

// --- the agent's state ---------------------------------------------------

bool SipTalkCorePrivate::knowsClient(const void *client) const
{
    // The caller holds lock. A null handle is never known, which matters because Register()
    // returns null when it fails.
    return client && clients.count(client) != 0;
}

const void *SipTalkCorePrivate::firstClient() const
{
    return clients.empty() ? nullptr : clients.begin()->first;
}

void SipTalkCorePrivate::notify(int type, const void *client, const void *data, int dataLen)
{
    std::lock_guard<std::recursive_mutex> dispatching(dispatchLock);
    SipTalkNotifyCallBack target;
    void *user;
    {
        std::lock_guard<std::mutex> locker(lock);
        // Callback and user are copied as a pair under lock and called without it, so the callback
        // may call into the agent. dispatchLock stays held, which makes setVICallCallBack() wait
        // for the call to end.
        target = callBack;
        user = callBackUser;
    }
    if (!target)
        return;
    VtCallNotifyParam param;
    param.iNotifyType = type;
    param.iDataLen = dataLen;
    param.pNotifyData = data;
    // Only notifications that reach a callback use up a sequence number.
    param.iSequence = ++sequence;
    param.pSipTalkClient = client;
    target(param, user);
}

std::vector<std::shared_ptr<Talk>> SipTalkCorePrivate::takeTalks(const void *client,
                                                                 const std::string *peer)
{
    std::vector<std::shared_ptr<Talk>> taken;
    for (auto it = talks.begin(); it != talks.end();) {
        // A peer number decides alone and the client is then ignored. Without one, the talks of
        // the client are taken, and with both null all talks. This only empties the map: the
        // caller must pass each result to endTalk() once lock is released.
        const bool match = peer ? it->first == *peer : (!client || it->second->client == client);
        if (match) {
            taken.push_back(it->second);
            it = talks.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void SipTalkCorePrivate::endTalk(const std::shared_ptr<Talk> &talk)
{
    {
        // The flag is set under the talk's lock, so neither the media thread nor a StartTalk()
        // still waiting for the peer can miss the wake. The agent's lock must be free here, as the
        // thread being joined may be in a callback that needs it.
        std::lock_guard<std::mutex> locker(talk->lock);
        talk->ended = true;
    }
    talk->wake.notify_all();
    // A talk without a media callback, or one still being set up, has no thread to wait for.
    if (!talk->media.joinable())
        return;
    // Ended from inside its own media callback: the thread ends after it returns.
    if (talk->media.get_id() == std::this_thread::get_id())
        talk->media.detach();
    else
        talk->media.join();
}

void SipTalkCorePrivate::startMedia(const std::shared_ptr<Talk> &talk)
{
    // Both callers hold the agent's lock, so whoever later takes the talk out of the map finds its
    // thread already in place.
    if (!talk->callBack)
        return;
    void *sdk = q;
    // The thread holds the talk alive; endTalk() joins it.
    ++SdkWorld::mediaThreadsRunning();
    talk->media = std::thread([talk, sdk] {
        char frame[kFrameBytes];
        std::memset(frame, 0, sizeof(frame));
        std::unique_lock<std::mutex> locker(talk->lock);
        // This wait is both the frame clock and the end signal: it gives false after 20 ms without
        // an end, and a frame goes out; it gives true as soon as the talk ends. The first frame
        // thus comes 20 ms after the start.
        while (!talk->wake.wait_for(locker, std::chrono::milliseconds(kFrameIntervalMs),
                                    [&talk] { return talk->ended; })) {
            // Released for the callback, which may call StopTalk() and so come back to this lock
            // through endTalk().
            locker.unlock();
            talk->callBack(sdk, MediaDataType_Audio, frame, kFrameBytes, talk->user);
            {
                std::lock_guard<std::mutex> world(SdkWorld::lock());
                auto &media = SdkWorld::state().media;
                ++media.frames;
                media.lastThread = QThread::currentThreadId();
            }
            locker.lock();
        }
        locker.unlock();
        --SdkWorld::mediaThreadsRunning();
    });
}

// Gives one call or none. The record is erased, so a call that ends in two ways, such as a hang-up
// followed by StopTalk(), is reported once.
std::vector<SipTalkCorePrivate::HandledCall>
SipTalkCorePrivate::endIncoming(const std::string &number, int unansweredStatus)
{
    std::vector<HandledCall> ended;
    const auto found = incoming.find(number);
    if (found == incoming.end())
        return ended;
    const IncomingCall call = found->second;
    incoming.erase(found);
    HandledCall handled;
    handled.caller = number;
    handled.start = int(call.invited);
    // An answer time of 0 means never answered. A call answered at second 1000 and ended at 1045
    // gets status 1 and duration 45; an unanswered one gets the status the caller passed.
    if (call.answered) {
        handled.status = 1;
        handled.duration = int(now() - call.answered);
    } else {
        handled.status = unansweredStatus;
    }
    ended.push_back(handled);
    return ended;
}

void SipTalkCorePrivate::report(const std::vector<HandledCall> &calls, int timeoutMs)
{
    bool reporting;
    {
        std::lock_guard<std::mutex> world(SdkWorld::lock());
        // Read once for the whole list and with the world's lock released again before reporting,
        // since delivery runs callbacks.
        reporting = SdkWorld::state().script.reportHandledCalls;
    }
    if (!reporting)
        return;
    ServerCorePrivate *server = ServerCorePrivate::of(CVideoIntercomServerCore::Instance(0));
    // The timeout applies to each call, not to the list as a whole.
    for (const HandledCall &call : calls)
        server->reportHandledCall(call.caller, call.status, call.start, call.duration, timeoutMs);
}

void SipTalkCorePrivate::stop()
{
    std::vector<std::shared_ptr<Talk>> ended;
    {
        std::lock_guard<std::mutex> locker(lock);
        // The flag and the maps change in one step, so a call that comes in afterwards finds the
        // agent stopped and can't add a talk that nobody ends.
        config.running = false;
        ended = takeTalks(nullptr, nullptr);
        clients.clear();
        invitations.clear();
        incoming.clear();
    }
    for (const auto &talk : ended)
        endTalk(talk);
    // Comes after lock is released, because the join waits for a running notification. From within
    // a notification it only drops the waiting tasks, and the thread lives on for the next
    // Start().
    thread.stop();
}

SipTalkCorePrivate::Settings SipTalkCorePrivate::settings() const
{
    std::lock_guard<std::mutex> locker(lock);
    return config;
}

std::vector<std::string> SipTalkCorePrivate::standingTalks() const
{
    std::lock_guard<std::mutex> locker(lock);
    std::vector<std::string> numbers;
    for (const auto &talk : talks) {
        // A talk stands once the peer has answered. The others are still waiting in StartTalk()
        // and are listed by talksInSetUp().
        if (talk.second->standing)
            numbers.push_back(talk.first);
    }
    return numbers;
}

std::vector<std::string> SipTalkCorePrivate::talksInSetUp() const
{
    std::lock_guard<std::mutex> locker(lock);
    std::vector<std::string> numbers;
    for (const auto &talk : talks) {
        if (!talk.second->standing)
            numbers.push_back(talk.first);
    }
    return numbers;
}

std::vector<std::string> SipTalkCorePrivate::pendingInvitations() const
{
    std::lock_guard<std::mutex> locker(lock);
    return std::vector<std::string>(invitations.begin(), invitations.end());
}

int SipTalkCorePrivate::clientCount() const
{
    std::lock_guard<std::mutex> locker(lock);
    return int(clients.size());
}

// --- simulated peers -----------------------------------------------------

bool SipTalkCorePrivate::postPeer(int type, const std::string &number, int timeoutMs)
{
    const void *client;
    {
        std::lock_guard<std::mutex> locker(lock);
        if (!config.running)
            return false;
        // Null when no client is registered; the notification then goes out without one.
        client = firstClient();
    }
    // Keeps the agent's state alive until the task has run, which may be after the wait has timed
    // out. False therefore doesn't mean that the notification will never arrive.
    auto self = shared_from_this();
    return thread.postAndWait([self, type, number, client] { self->deliver(type, client, number); },
                              timeoutMs);
}

void SipTalkCorePrivate::deliver(int type, const void *client, const std::string &number)
{
    if (type == VtCallNotify_Invite) {
        // The data lives on this stack frame and notify() returns after the callback, so a
        // receiver must copy what it wants to keep.
        VtInviteNotifyData data{};
        copyText(data.szCallId, "call-" + number);
        copyText(data.szCallerNum, number);
        notify(type, client, &data, sizeof(data));
    } else {
        VtPeerNotifyData data{};
        // Only a bye codes the number: 100# arrives as 100%23 there, while the call id below keeps
        // 100#.
        copyText(data.szPeerNum, type == VtCallNotify_Bye ? uriCoded(number) : number);
        copyText(data.szCallId, "call-" + number);
        notify(type, client, &data, sizeof(data));
    }
}

bool SipTalkCorePrivate::deviceInvites(const std::string &number, int timeoutMs)
{
    {
        std::lock_guard<std::mutex> locker(lock);
        if (!config.running)
            return false;
        // Recorded before the notification goes out, so the callback can accept or reject straight
        // away. A repeated invitation from the same number starts its record afresh.
        invitations.insert(number);
        incoming[number] = IncomingCall{now(), 0};
    }
    return postPeer(VtCallNotify_Invite, number, timeoutMs);
}

bool SipTalkCorePrivate::deviceCancels(const std::string &number, int timeoutMs)
{
    std::vector<HandledCall> handled;
    {
        std::lock_guard<std::mutex> locker(lock);
        // Withdrawn before the cancel is delivered, so an AcceptTalk() made from the callback
        // finds no invitation.
        invitations.erase(number);
        handled = endIncoming(number, 3);
    }
    const bool delivered = postPeer(VtCallNotify_Cancel, number, timeoutMs);
    report(handled, timeoutMs);
    return delivered;
}

bool SipTalkCorePrivate::deviceHangsUp(const std::string &number, int timeoutMs)
{
    std::vector<std::shared_ptr<Talk>> ended;
    std::vector<HandledCall> handled;
    {
        std::lock_guard<std::mutex> locker(lock);
        invitations.erase(number);
        ended = takeTalks(nullptr, &number);
        // Status 3 counts only if the call was never answered; otherwise endIncoming() sets 1 and
        // the talk time.
        handled = endIncoming(number, 3);
    }
    // The talk is ended before the bye is sent, so its audio has normally stopped when the
    // callback hears of it. The handled call is reported last.
    for (const auto &talk : ended)
        endTalk(talk);
    const bool delivered = postPeer(VtCallNotify_Bye, number, timeoutMs);
    report(handled, timeoutMs);
    return delivered;
}

bool SipTalkCorePrivate::sendPeerNotification(int type, const std::string &number, int timeoutMs)
{
    // Sends the bare notification: talks, invitations and call records stay as they are.
    return postPeer(type, number, timeoutMs);
}

// --- SipTalkCore ---------------------------------------------------------

SipTalkCore::SipTalkCore() : d(std::make_shared<SipTalkCorePrivate>(this))
{
    SdkWorld::addAgent(d);
}

SipTalkCore::~SipTalkCore()
{
    // Taken off the list first, so that agents() no longer hands it out while it is being stopped.
    SdkWorld::removeAgent(d.get());
    d->stop();
    std::lock_guard<std::mutex> locker(d->lock);
    // A shared pointer from agents() may outlive this object, so the state must not keep pointing
    // back to it.
    d->q = nullptr;
}

void SipTalkCore::SetLocalIp(const std::string &strLocalIp)
{
    std::lock_guard<std::mutex> locker(d->lock);
    d->config.localIp = strLocalIp;
}

void SipTalkCore::SetLocalPort(int iLocalPort)
{
    std::lock_guard<std::mutex> locker(d->lock);
    d->config.localPort = iLocalPort;
}

void SipTalkCore::SetUserName(const std::string &strUserName)
{
    std::lock_guard<std::mutex> locker(d->lock);
    d->config.userName = strUserName;
}

void SipTalkCore::SetPassword(const std::string &strPassword)
{
    std::lock_guard<std::mutex> locker(d->lock);
    d->config.password = strPassword;
}

int SipTalkCore::Start()
{
    int result = EM_SIPRETURN_SUCCESS;
    bool running;
    {
        std::lock_guard<std::mutex> locker(d->lock);
        running = d->config.running;
    }
    // Starting a running agent succeeds without using up a scripted result.
    if (!running) {
        result = SdkWorld::nextStartResult();
        if (result == EM_SIPRETURN_SUCCESS) {
            // The thread comes before the flag, because Register() may post its answer as soon as
            // it sees the agent running.
            d->thread.start();
            std::lock_guard<std::mutex> locker(d->lock);
            d->config.running = true;
        }
    }
    recordCall("Start", nullptr, std::string(), result);
    return result;
}

int SipTalkCore::Stop()
{
    d->stop();
    recordCall("Stop", nullptr, std::string(), EM_SIPRETURN_SUCCESS);
    return EM_SIPRETURN_SUCCESS;
}

void SipTalkCore::setVICallCallBack(SipTalkNotifyCallBack pCallBack, void *pUser)
{
    // Waits for a notification in progress, so on return the old callback is no longer running,
    // unless this is called from that very callback.
    std::lock_guard<std::recursive_mutex> dispatching(d->dispatchLock);
    std::lock_guard<std::mutex> locker(d->lock);
    d->callBack = pCallBack;
    d->callBackUser = pCallBack ? pUser : nullptr;
}

const void *SipTalkCore::Register(const std::string &strServerIp, int iServerPort)
{
    const void *handle = nullptr;
    SdkWorld::Script script;
    {
        std::lock_guard<std::mutex> world(SdkWorld::lock());
        // A copy is taken so that the rest works from one consistent script and the world's lock
        // is not held together with the agent's.
        script = SdkWorld::state().script;
    }
    {
        std::lock_guard<std::mutex> locker(d->lock);
        // If this fails the handle stays null, which is the caller's sign of failure, and no
        // answer is ever posted.
        if (d->config.running && !script.registerFails) {
            // Handles are opaque and never used twice, so a late answer for
            // an old client can never be taken for a new one.
            handle = reinterpret_cast<const void *>(0x5100 + 0x10 * ++g_lastClient);
            d->clients[handle] = SipTalkCorePrivate::Client{strServerIp, iServerPort};
        }
    }
    if (handle && script.registerAnswer != SdkWorld::RegisterAnswer::None) {
        const bool online = script.registerAnswer == SdkWorld::RegisterAnswer::Online;
        const std::string address = strServerIp + ':' + std::to_string(iServerPort);
        // Weak, because the answer waits in the agent's own queue and a strong pointer there would
        // keep the agent alive by itself.
        std::weak_ptr<SipTalkCorePrivate> agent = d;
        auto answer = [agent, handle, online, address] {
            const auto self = agent.lock();
            if (!self)
                return;
            // UnRegister drops the client under the dispatch lock; a result
            // that was already taken off the queue then finds it gone.
            std::lock_guard<std::recursive_mutex> dispatching(self->dispatchLock);
            {
                std::lock_guard<std::mutex> locker(self->lock);
                if (!self->knowsClient(handle))
                    return;
            }
            VtRegisterNotifyData data{};
            copyText(data.szServerAddr, address);
            data.iRegistered = online ? 1 : 0;
            data.iStatusCode = online ? 200 : 403;
            self->notify(VtCallNotify_Register, handle, &data, sizeof(data));
        };
        // A held result goes out when the hold is released; an UnRegister
        // before that leaves it nobody to answer.
        const bool held = SdkWorld::holdRegisterAnswer([agent, handle, answer] {
            // Once released, the answer goes out without the scripted delay. It carries the handle
            // as its tag, like one that was never held, so cancel() can find it.
            if (const auto self = agent.lock())
                self->thread.post(answer, 0, handle);
        });
        if (!held)
            d->thread.post(answer, script.registerAnswerDelayMs, handle);
    }
    SdkWorld::Call call;
    call.operation = QStringLiteral("Register");
    call.client = handle;
    call.ip = QString::fromStdString(strServerIp);
    call.port = iServerPort;
    call.result = handle ? EM_SIPRETURN_SUCCESS : EM_SIPRETURN_FAILED;
    SdkWorld::record(call);
    return handle;
}

int SipTalkCore::UnRegister(const void *pSipTalkClient)
{
    int result = EM_SIPRETURN_NOT_FOUND;
    std::vector<std::shared_ptr<Talk>> ended;
    {
        std::lock_guard<std::mutex> locker(d->lock);
        if (d->knowsClient(pSipTalkClient)) {
            // Only the talks go at first. The client stays known until its threads are joined and
            // a delivery in progress is over.
            ended = d->takeTalks(pSipTalkClient, nullptr);
            result = EM_SIPRETURN_SUCCESS;
        }
    }
    if (result == EM_SIPRETURN_SUCCESS) {
        for (const auto &talk : ended)
            SipTalkCorePrivate::endTalk(talk);
        // Only registration results carry the handle as a tag. Other notifications are posted
        // without one and still arrive.
        d->thread.cancel(pSipTalkClient);
        // Wait for a registration result of this client that is being delivered.
        std::lock_guard<std::recursive_mutex> dispatching(d->dispatchLock);
        std::lock_guard<std::mutex> locker(d->lock);
        d->clients.erase(pSipTalkClient);
    }
    recordCall("UnRegister", pSipTalkClient, std::string(), result);
    return result;
}

int SipTalkCore::StartTalk(const void *pSipTalkClient, const std::string &strPeerNum,
                           MediaDataCallBack pCallBack, void *pUser, const std::string &strLocalIp)
{
    int scripted;
    int delayMs;
    {
        std::unique_lock<std::mutex> world(SdkWorld::lock());
        // Comes before anything is read or entered, so a script changed during the hold applies to
        // this call, and the talk is not yet in the map.
        SdkWorld::waitWhileStartTalkHeld(world);
        scripted = SdkWorld::state().script.startTalkResult;
        delayMs = SdkWorld::state().script.startTalkDelayMs;
    }
    auto talk = std::make_shared<Talk>();
    talk->client = pSipTalkClient;
    talk->peer = strPeerNum;
    talk->callBack = pCallBack;
    talk->user = pUser;

    // The talk enters the map before the peer has answered. That makes a second StartTalk() to the
    // same peer fail, and lets StopTalk() find the talk and cut the wait short.
    int result = EM_SIPRETURN_SUCCESS;
    {
        std::lock_guard<std::mutex> locker(d->lock);
        if (!d->config.running)
            result = EM_SIPRETURN_NOT_STARTED;
        else if (!d->knowsClient(pSipTalkClient))
            result = EM_SIPRETURN_NOT_FOUND;
        else if (strPeerNum.empty())
            result = EM_SIPRETURN_INVALID_PARAM;
        else if (d->talks.count(strPeerNum))
            result = EM_SIPRETURN_FAILED; // a call with that peer stands already
        else
            d->talks.emplace(strPeerNum, talk);
    }
    SdkWorld::Call call;
    call.operation = QStringLiteral("StartTalk");
    call.client = pSipTalkClient;
    call.number = QString::fromStdString(strPeerNum);
    call.ip = QString::fromStdString(strLocalIp);
    if (result != EM_SIPRETURN_SUCCESS) {
        call.result = result;
        SdkWorld::record(call);
        return result;
    }

    // The peer answers after the scripted delay; StopTalk or Stop end the wait.
    bool ended;
    {
        std::unique_lock<std::mutex> locker(talk->lock);
        // With a delay of 500 ms and a StopTalk() after 200 ms, this returns at 200 ms with the
        // flag set. Undisturbed, it returns after 500 ms with the flag clear.
        talk->wake.wait_for(locker, std::chrono::milliseconds(delayMs),
                            [&talk] { return talk->ended; });
        ended = talk->ended;
    }
    result = scripted;
    if (!ended) {
        std::lock_guard<std::mutex> locker(d->lock);
        // Between the wait and this lock the talk may have been taken away, and another call may
        // have entered its own under the same number. Comparing the pointers keeps this call from
        // touching that one.
        const auto found = d->talks.find(strPeerNum);
        if (found == d->talks.end() || found->second != talk) {
            ended = true;
        } else if (scripted != EM_SIPRETURN_SUCCESS) {
            d->talks.erase(found);
        } else {
            // From here SendTalk() accepts data for the talk.
            talk->standing = true;
            d->startMedia(talk);
            // The peer's answer, as the SIP side reports it.
            auto agent = d;
            // Posted, because lock is held here and the callback may call into the agent. The
            // copied pointer keeps the agent's state alive until then.
            d->thread.post([agent, pSipTalkClient, strPeerNum] {
                agent->deliver(VtCallNotify_Answer, pSipTalkClient, strPeerNum);
            });
        }
    }
    // Ended early, the answer is the peer's all the same, but no talk stands.
    call.result = result;
    // Logged when the call returns, so calls that overlap appear in the order they finish.
    SdkWorld::record(call);
    return result;
}

int SipTalkCore::AcceptTalk(const void *pSipTalkClient, MediaDataCallBack pCallBack, void *pUser,
                            const std::string &strPeerNum)
{
    int scripted;
    {
        std::lock_guard<std::mutex> world(SdkWorld::lock());
        scripted = SdkWorld::state().script.acceptTalkResult;
    }
    // The scripted result counts only when the call would otherwise be valid; the agent's own
    // checks come first.
    int result;
    {
        std::lock_guard<std::mutex> locker(d->lock);
        if (!d->config.running)
            result = EM_SIPRETURN_NOT_STARTED;
        else if (!d->knowsClient(pSipTalkClient))
            result = EM_SIPRETURN_NOT_FOUND;
        else if (!d->invitations.count(strPeerNum))
            result = EM_SIPRETURN_NOT_FOUND; // no invitation of that number stands
        else if (d->talks.count(strPeerNum))
            result = EM_SIPRETURN_FAILED; // a call with that peer stands already
        else
            result = scripted;
        if (result == EM_SIPRETURN_SUCCESS) {
            // Used up on success only, so after a scripted failure the same invitation can be
            // accepted again.
            d->invitations.erase(strPeerNum);
            // The record stays until the call ends, when endIncoming() works out the duration from
            // this time.
            d->incoming[strPeerNum].answered = now();
            auto talk = std::make_shared<Talk>();
            talk->client = pSipTalkClient;
            talk->peer = strPeerNum;
            talk->callBack = pCallBack;
            talk->user = pUser;
            // No waiting for a peer here: the device has already called, so the talk stands at
            // once.
            talk->standing = true;
            d->talks.emplace(strPeerNum, talk);
            d->startMedia(talk);
        }
    }
    recordCall("AcceptTalk", pSipTalkClient, strPeerNum, result);
    return result;
}

int SipTalkCore::RejectTalk(const void *pSipTalkClient, RejectReason emReason,
                            const std::string &strNum)
{
    int result;
    std::vector<SipTalkCorePrivate::HandledCall> handled;
    {
        std::lock_guard<std::mutex> locker(d->lock);
        if (!d->knowsClient(pSipTalkClient))
            result = EM_SIPRETURN_NOT_FOUND;
        else
            result = d->invitations.erase(strNum) ? EM_SIPRETURN_SUCCESS : EM_SIPRETURN_NOT_FOUND;
        // A rejection that finds no invitation leaves the call record alone, so an answered call
        // can't be closed this way.
        if (result == EM_SIPRETURN_SUCCESS)
            handled = d->endIncoming(strNum, statusOfRejection(emReason));
    }
    SipTalkCorePrivate::report(handled);
    recordCall("RejectTalk", pSipTalkClient, strNum, result, emReason);
    return result;
}

int SipTalkCore::StopTalk(const void *pSipTalkClient, const std::string &strNum)
{
    std::vector<std::shared_ptr<Talk>> ended;
    std::vector<SipTalkCorePrivate::HandledCall> handled;
    {
        std::lock_guard<std::mutex> locker(d->lock);
        if (d->knowsClient(pSipTalkClient)) {
            // The client only has to be known: the talk is found by its number, even if it was
            // started under another client.
            ended = d->takeTalks(nullptr, &strNum);
            // An invitation of the number that was never answered goes as well.
            d->invitations.erase(strNum);
            // Status 3 applies to a call that was never answered.
            handled = d->endIncoming(strNum, 3);
        }
    }
    for (const auto &talk : ended)
        SipTalkCorePrivate::endTalk(talk);
    SipTalkCorePrivate::report(handled);
    // Only an ended talk counts as success. Stopping a number that had just an invitation
    // withdraws it and still gives not found.
    const int result = ended.empty() ? EM_SIPRETURN_NOT_FOUND : EM_SIPRETURN_SUCCESS;
    recordCall("StopTalk", pSipTalkClient, strNum, result);
    return result;
}

int SipTalkCore::SendTalk(const void *pSipTalkClient, char *pData, int iDataLen)
{
    int result = EM_SIPRETURN_NOT_FOUND;
    if (!pData || iDataLen <= 0) {
        result = EM_SIPRETURN_INVALID_PARAM;
    } else {
        std::lock_guard<std::mutex> locker(d->lock);
        // The data names no peer, so one standing talk of this client is enough. A talk still
        // being set up doesn't count.
        for (const auto &talk : d->talks) {
            if (talk.second->client == pSipTalkClient && talk.second->standing) {
                result = EM_SIPRETURN_SUCCESS;
                break;
            }
        }
    }
    std::lock_guard<std::mutex> world(SdkWorld::lock());
    // The call is counted whatever its result, the bytes only on success: two calls of 320 bytes,
    // one of them refused, give a count of 2 and 320 bytes. The data itself goes nowhere.
    ++SdkWorld::state().sendTalkCount;
    if (result == EM_SIPRETURN_SUCCESS)
        SdkWorld::state().sendTalkBytes += iDataLen;
    return result;
}

} // namespace Corvex
