#pragma once

#include "SdkThread.h"

#include <Corvex/SipTalkCore.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Corvex {

// One call of the user agent: in set-up (StartTalk waits for the peer) or
// standing, with its media thread feeding received audio to the callback.
struct Talk
{
    const void *client = nullptr;
    std::string peer;
    MediaDataCallBack callBack = nullptr;
    void *user = nullptr;
    bool standing = false;

    std::mutex lock;
    std::condition_variable wake;
    bool ended = false; // under lock
    std::thread media;
};

// The user agent's state behind SipTalkCore. The data lock is never held
// while a callback runs or a thread is joined; the dispatch lock is held
// while the notification callback runs, so that removing the callback (or
// unregistering the client a notification is for) waits for it.
class SipTalkCorePrivate : public std::enable_shared_from_this<SipTalkCorePrivate>
{
public:
    explicit SipTalkCorePrivate(SipTalkCore *agent) : q(agent) {}

    static std::shared_ptr<SipTalkCorePrivate> of(SipTalkCore *agent) { return agent->d; }

    // Simulated peers (the control API): each is delivered on the agent's
    // thread and waited for; false when the agent is not running.
    bool deviceInvites(const std::string &number, int timeoutMs);
    bool deviceCancels(const std::string &number, int timeoutMs);
    bool deviceHangsUp(const std::string &number, int timeoutMs);
    bool sendPeerNotification(int type, const std::string &number, int timeoutMs);

    struct Settings
    {
        std::string localIp;
        int localPort = 0;
        std::string userName;
        std::string password;
        bool running = false;
    };
    Settings settings() const;
    std::vector<std::string> standingTalks() const;
    std::vector<std::string> talksInSetUp() const;
    std::vector<std::string> pendingInvitations() const;
    int clientCount() const;

    void stop();
    // Takes the talks of a client (all when null) or of a peer out of the
    // map; the caller ends them with endTalk().
    std::vector<std::shared_ptr<Talk>> takeTalks(const void *client, const std::string *peer);
    static void endTalk(const std::shared_ptr<Talk> &talk);
    void startMedia(const std::shared_ptr<Talk> &talk);
    bool knowsClient(const void *client) const; // under lock
    const void *firstClient() const;            // under lock
    void notify(int type, const void *client, const void *data, int dataLen);
    bool postPeer(int type, const std::string &number, int timeoutMs);
    // Builds the notification's data and calls the callback (agent's thread).
    void deliver(int type, const void *client, const std::string &number);

    SipTalkCore *q;
    mutable std::mutex lock;
    std::recursive_mutex dispatchLock;
    SdkThread thread;
    Settings config;
    SipTalkNotifyCallBack callBack = nullptr;
    void *callBackUser = nullptr;
    struct Client
    {
        std::string serverIp;
        int serverPort = 0;
    };
    std::map<const void *, Client> clients;
    std::set<std::string> invitations;

    // A device's call to the PC, from its invitation to the end of its talk,
    // which the server core reports as a handled call when it ends.
    struct IncomingCall
    {
        int64_t invited = 0;  // seconds since the epoch
        int64_t answered = 0; // 0: not answered
    };
    struct HandledCall
    {
        std::string caller;
        int status = 0;
        int start = 0;
        int duration = 0;
    };
    std::map<std::string, IncomingCall> incoming;
    // Ends the incoming call of the number (under lock): an answered one as a
    // success with its talk time, any other with unansweredStatus.
    std::vector<HandledCall> endIncoming(const std::string &number, int unansweredStatus);
    // Not under lock. With a timeout (the simulated devices' endings), waits
    // that long for each report to be delivered.
    static void report(const std::vector<HandledCall> &calls, int timeoutMs = -1);
    std::map<std::string, std::shared_ptr<Talk>> talks;
    std::atomic<int64_t> sequence{0};
};

} // namespace Corvex
