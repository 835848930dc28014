/*
 * Keeps what the simulated SDK's parts share: the script, the call log, the registered numbers and
 * the list of user agents. The state is guarded by lock(), the agent list by a mutex of its own.
 * To hold a call, a setter changes the script under lock(); the call then waits on g_holdChanged,
 * counted as held, until a setter or reset() changes the script and notifies. Held registration
 * answers don't block a thread but are queued as functions, which run when the hold is lifted.
 */
#include "SdkWorld.h"

#include <QThread>

#include <algorithm>
#include <chrono>

namespace Corvex {
namespace SdkWorld {

namespace {

std::mutex g_agentLock;
std::vector<std::weak_ptr<SipTalkCorePrivate>> g_agents;
std::condition_variable g_holdChanged;
int g_startTalksHeld = 0; // under lock()
int g_lookUpsHeld = 0;    // under lock()
const std::chrono::seconds kLongestHold(10);

} // namespace

std::mutex &lock()
{
    static std::mutex m;
    return m;
}

State &state()
{
    static State s;
    return s;
}

void record(Call call)
{
    // Stamped here, so the log shows the thread that calls record(). The lock is taken below, so a
    // caller must not hold it already.
    call.thread = QThread::currentThreadId();
    std::lock_guard<std::mutex> locker(lock());
    state().calls.push_back(std::move(call));
}

int nextStartResult()
{
    std::lock_guard<std::mutex> locker(lock());
    // Each queued result serves one start; once the queue is empty, every start succeeds.
    auto &results = state().script.startResults;
    if (results.empty())
        return EM_SIPRETURN_SUCCESS;
    const int result = results.front();
    results.pop_front();
    return result;
}

bool isRegistered(const std::string &number)
{
    std::lock_guard<std::mutex> locker(lock());
    return state().registered.count(number) != 0;
}

void setRegistered(const std::string &number, bool registered)
{
    std::lock_guard<std::mutex> locker(lock());
    if (registered)
        state().registered.insert(number);
    else
        state().registered.erase(number);
}

void addAgent(const std::shared_ptr<SipTalkCorePrivate> &agent)
{
    std::lock_guard<std::mutex> locker(g_agentLock);
    g_agents.push_back(agent);
}

void removeAgent(const SipTalkCorePrivate *agent)
{
    std::lock_guard<std::mutex> locker(g_agentLock);
    g_agents.erase(std::remove_if(g_agents.begin(), g_agents.end(),
                                  [agent](const std::weak_ptr<SipTalkCorePrivate> &weak) {
                                      const auto strong = weak.lock();
                                      // Entries whose agent is already gone are swept out along
                                      // the way.
                                      return !strong || strong.get() == agent;
                                  }),
                   g_agents.end());
}

std::vector<std::shared_ptr<SipTalkCorePrivate>> agents()
{
    std::lock_guard<std::mutex> locker(g_agentLock);
    std::vector<std::shared_ptr<SipTalkCorePrivate>> live;
    for (const auto &weak : g_agents) {
        if (auto strong = weak.lock())
            live.push_back(std::move(strong));
    }
    return live;
}

void waitWhileStartTalkHeld(std::unique_lock<std::mutex> &locked)
{
    if (!state().script.holdStartTalk)
        return;
    ++g_startTalksHeld;
    // The wait gives up the lock while it sleeps, so a setter can get in. When the time is up the
    // call goes on, even if the script still holds it.
    g_holdChanged.wait_for(locked, kLongestHold, [] { return !state().script.holdStartTalk; });
    --g_startTalksHeld;
}

void setStartTalkHeld(bool hold)
{
    {
        std::lock_guard<std::mutex> locker(lock());
        state().script.holdStartTalk = hold;
    }
    g_holdChanged.notify_all();
}

int startTalksHeld()
{
    std::lock_guard<std::mutex> locker(lock());
    return g_startTalksHeld;
}

void waitWhileLookUpHeld(int64_t devUniqueID)
{
    std::unique_lock<std::mutex> locked(lock());
    const auto held = [devUniqueID] {
        // Evaluated again on each wake, so moving the hold from device 7 to device 9 lets the
        // look-up of 7 go on. Id 0 is never held.
        return devUniqueID != 0 && state().script.heldLookUpDevice == devUniqueID;
    };
    if (!held())
        return;
    ++g_lookUpsHeld;
    g_holdChanged.wait_for(locked, kLongestHold, [&held] { return !held(); });
    --g_lookUpsHeld;
}

void setLookUpHeld(int64_t devUniqueID)
{
    {
        std::lock_guard<std::mutex> locker(lock());
        state().script.heldLookUpDevice = devUniqueID;
    }
    g_holdChanged.notify_all();
}

int lookUpsHeld()
{
    std::lock_guard<std::mutex> locker(lock());
    return g_lookUpsHeld;
}

bool holdRegisterAnswer(std::function<void()> post)
{
    std::lock_guard<std::mutex> locker(lock());
    if (!state().script.holdRegisterAnswers)
        return false;
    state().heldRegisterAnswers.push_back(std::move(post));
    return true;
}

void setRegisterAnswersHeld(bool hold)
{
    std::vector<std::function<void()>> released;
    {
        std::lock_guard<std::mutex> locker(lock());
        state().script.holdRegisterAnswers = hold;
        // Swapped out under the lock but run after it is released, since the functions post to
        // agents and take other locks.
        if (!hold)
            released.swap(state().heldRegisterAnswers);
    }
    for (const auto &post : released)
        post();
}

int registerAnswersHeld()
{
    std::lock_guard<std::mutex> locker(lock());
    return int(state().heldRegisterAnswers.size());
}

std::atomic<int> &mediaThreadsRunning()
{
    static std::atomic<int> running{0};
    return running;
}

void reset()
{
    {
        std::lock_guard<std::mutex> locker(lock());
        // The fresh script has no holds, which is what the waiting calls test. Queued registration
        // answers are dropped without running. The two held counters stay, because each waiting
        // call takes its own count back.
        state() = State();
    }
    // A call held in StartTalk or a look-up goes on.
    g_holdChanged.notify_all();
}

} // namespace SdkWorld
} // namespace Corvex
