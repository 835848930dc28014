/*
 * Passes host events to registered listeners and provides the manager they register with. The
 * manager's methods all work on the one AlarmEventHub, which holds the listener lists and two
 * threads. Events are posted to one of these threads, which then calls the listeners, so senders
 * do not run the callbacks themselves. Events set aside beforehand go to the next access-control
 * listener during its registration.
 */
#include "AlarmEventHub.h"

#include <chrono>

namespace {

class HostAlarmEventManager final : public AlarmEventManager
{
public:
    HostAlarmEventManager() = default;
};

} // namespace

AlarmEventHub::AlarmEventHub() : m_first("host-events"), m_second("host-events-2") {}

AlarmEventHub &AlarmEventHub::instance()
{
    static AlarmEventHub hub;
    return hub;
}

HostCallbackThread &AlarmEventHub::lane(int index)
{
    // An index other than 1, even one out of range, means the first thread.
    return index == 1 ? m_second : m_first;
}

void AlarmEventHub::deliverAcs(const HostAlarmInfo &info, int laneIndex)
{
    // The event is copied into the task, since the caller's reference may be gone by the time the
    // thread runs it.
    lane(laneIndex).post([this, info] {
        acsListeners.forEach(
            [&](IACSAlarmEventListener *listener) { listener->OnACSEventOccur(info); });
    });
}

void AlarmEventHub::deliverAlarm(const HostAlarmInfo &info, int laneIndex)
{
    lane(laneIndex).post([this, info] {
        alarmListeners.forEach(
            [&](IAlarmEventListener *listener) { listener->OnAlarmEventOccur(info); });
    });
}

bool AlarmEventHub::waitDelivered(int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    if (!m_first.waitIdle(timeoutMs))
        return false;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    // Both waits share one budget: of 1000 ms, if the first took 300, the second gets 700. An
    // overrun counts as 0, not as a negative timeout.
    return m_second.waitIdle(std::max<int>(0, timeoutMs - int(spent)));
}

void AlarmEventHub::reset()
{
    // The threads are stopped before the lists that their tasks read are emptied.
    m_first.stop();
    m_second.stop();
    acsListeners.clear();
    alarmListeners.clear();
    std::lock_guard<std::mutex> lock(m_registrationMutex);
    m_onRegistration.clear();
}

void AlarmEventHub::addOnRegistration(const HostAlarmInfo &info)
{
    std::lock_guard<std::mutex> lock(m_registrationMutex);
    m_onRegistration.push_back(info);
}

void AlarmEventHub::deliverOnRegistration(IACSAlarmEventListener *listener)
{
    std::vector<HostAlarmInfo> events;
    {
        std::lock_guard<std::mutex> lock(m_registrationMutex);
        // Taking the whole list hands each event out once, and the lock is free again before the
        // callbacks run, so a callback may call addOnRegistration().
        events.swap(m_onRegistration);
    }
    if (events.empty())
        return;
    // The listener is being registered, so it lives until this returns.
    m_first.post([listener, events] {
        for (const HostAlarmInfo &info : events)
            listener->OnACSEventOccur(info);
    });
    m_first.waitIdle(5000);
}

std::shared_ptr<AlarmEventManager> AlarmEventManager::Instance()
{
    static const std::shared_ptr<AlarmEventManager> manager =
        std::make_shared<HostAlarmEventManager>();
    return manager;
}

AlarmEventManager::~AlarmEventManager() = default;

int AlarmEventManager::AddACSListener(IACSAlarmEventListener *listener)
{
    AlarmEventHub &hub = AlarmEventHub::instance();
    // A refused listener leaves here, so the waiting events stay for the next one that is
    // accepted.
    if (!hub.acsListeners.add(listener))
        return -1;
    hub.deliverOnRegistration(listener);
    return 0;
}

int AlarmEventManager::RemoveACSListener(IACSAlarmEventListener *listener)
{
    return AlarmEventHub::instance().acsListeners.remove(listener) ? 0 : -1;
}

int AlarmEventManager::AddAlarmListener(IAlarmEventListener *listener)
{
    return AlarmEventHub::instance().alarmListeners.add(listener) ? 0 : -1;
}

int AlarmEventManager::RemoveAlarmListener(IAlarmEventListener *listener)
{
    return AlarmEventHub::instance().alarmListeners.remove(listener) ? 0 : -1;
}
