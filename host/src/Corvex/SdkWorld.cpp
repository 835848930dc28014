#include "SdkWorld.h"

#include <QThread>

#include <algorithm>

namespace Corvex {
namespace SdkWorld {

namespace {

std::mutex g_agentLock;
std::vector<std::weak_ptr<SipTalkCorePrivate>> g_agents;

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
    call.thread = QThread::currentThreadId();
    std::lock_guard<std::mutex> locker(lock());
    state().calls.push_back(std::move(call));
}

int nextStartResult()
{
    std::lock_guard<std::mutex> locker(lock());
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

void reset()
{
    std::lock_guard<std::mutex> locker(lock());
    state() = State();
}

} // namespace SdkWorld
} // namespace Corvex
