#include "system/ThreadTimer.h"

#include "ThreadTimerRegistry.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

// The timer's thread and the state it shares with the owner, under `lock`.
struct ThreadTimer::Worker
{
    std::mutex lock;
    std::condition_variable wake;    // the thread waits on it between ticks
    std::condition_variable settled; // owners wait on it for a tick or the end
    std::thread thread;
    std::chrono::milliseconds interval{1000};
    unsigned long exitWaitMs = 0xFFFFFFFFul;
    bool running = false;    // ticking wanted
    bool exiting = false;    // the thread must end
    bool finished = false;   // the thread has left its loop
    bool inTick = false;     // a tick is being emitted
    uint64_t generation = 0; // bumped by every start and interval change
    bool tickWanted = false; // a tick asked for now (ThreadTimerRegistry)
    uint64_t ticks = 0;      // ticks emitted so far

    bool onOwnThread() const { return thread.get_id() == std::this_thread::get_id(); }

    void run(ThreadTimer *timer)
    {
        std::unique_lock<std::mutex> guard(lock);
        Clock::time_point due = Clock::now() + interval;
        uint64_t seen = generation;
        while (!exiting) {
            if (!running) {
                wake.wait(guard, [this] { return exiting || running; });
                due = Clock::now() + interval;
                seen = generation;
                continue;
            }
            if (seen != generation) { // restarted or new interval: count from now
                seen = generation;
                due = Clock::now() + interval;
            }
            if (wake.wait_until(guard, due,
                                [this, seen] {
                                    return exiting || !running || generation != seen || tickWanted;
                                }) &&
                !tickWanted)
                continue;
            const bool asked = tickWanted;
            tickWanted = false;
            inTick = true;
            guard.unlock();
            emit timer->SignalThreadRun();
            guard.lock();
            inTick = false;
            ++ticks;
            settled.notify_all();
            // Keep the rate; after a long tick, or one asked for, start
            // counting anew.
            due += interval;
            if (asked || due < Clock::now())
                due = Clock::now() + interval;
        }
        tickWanted = false;
        finished = true;
        settled.notify_all();
    }

    // Waits (lock held) until no tick is being emitted, unless called from
    // the tick itself.
    void waitForTick(std::unique_lock<std::mutex> &guard)
    {
        if (!onOwnThread())
            settled.wait(guard, [this] { return !inTick; });
    }
};

namespace {

// Every live timer, for ThreadTimerRegistry.
std::mutex g_registryLock;
std::vector<ThreadTimer *> g_timers;

} // namespace

ThreadTimer::ThreadTimer(QObject *parent) : QObject(parent), m_worker(std::make_unique<Worker>())
{
    std::lock_guard<std::mutex> registry(g_registryLock);
    g_timers.push_back(this);
}

ThreadTimer::~ThreadTimer()
{
    {
        std::lock_guard<std::mutex> registry(g_registryLock);
        g_timers.erase(std::remove(g_timers.begin(), g_timers.end(), this), g_timers.end());
    }
    {
        std::lock_guard<std::mutex> guard(m_worker->lock);
        m_worker->exiting = true;
        m_worker->running = false;
        m_worker->wake.notify_all();
    }
    if (!m_worker->thread.joinable())
        return;
    if (m_worker->onOwnThread()) {
        // Deleted from its own tick: the thread cannot join itself.
        qWarning("ThreadTimer destroyed from its own tick; its thread is left to end alone");
        m_worker->thread.detach();
        return;
    }
    m_worker->thread.join();
}

bool ThreadTimer::InitTmer(int nIntervalMs)
{
    if (nIntervalMs < 1) {
        qWarning("ThreadTimer::InitTmer: interval %d ms is below 1 ms; kept %lld ms", nIntervalMs,
                 static_cast<long long>(m_worker->interval.count()));
        return false;
    }
    std::lock_guard<std::mutex> guard(m_worker->lock);
    m_worker->interval = std::chrono::milliseconds(nIntervalMs);
    ++m_worker->generation;
    m_worker->wake.notify_all();
    return true;
}

bool ThreadTimer::Start()
{
    std::unique_lock<std::mutex> guard(m_worker->lock);
    if (m_worker->running)
        return true;
    if (m_worker->exiting) {
        // Started again after ExitTimer: a new thread once the old one has
        // ended (after its current tick, if an exit wait ran out).
        if (m_worker->onOwnThread())
            return false;
        guard.unlock();
        if (m_worker->thread.joinable())
            m_worker->thread.join();
        guard.lock();
        m_worker->exiting = false;
        m_worker->finished = false;
    }
    m_worker->running = true;
    ++m_worker->generation;
    if (!m_worker->thread.joinable())
        m_worker->thread = std::thread([this] { m_worker->run(this); });
    m_worker->wake.notify_all();
    return true;
}

void ThreadTimer::Stop()
{
    std::unique_lock<std::mutex> guard(m_worker->lock);
    m_worker->running = false;
    m_worker->tickWanted = false;
    m_worker->settled.notify_all();
    m_worker->wake.notify_all();
    m_worker->waitForTick(guard);
}

void ThreadTimer::SetExitWaitTime(unsigned long nWaitMs)
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    m_worker->exitWaitMs = nWaitMs;
}

bool ThreadTimer::ExitTimer()
{
    std::unique_lock<std::mutex> guard(m_worker->lock);
    m_worker->exiting = true;
    m_worker->running = false;
    m_worker->tickWanted = false;
    m_worker->settled.notify_all();
    m_worker->wake.notify_all();
    if (!m_worker->thread.joinable())
        return true;
    if (m_worker->onOwnThread())
        return false; // ends when the current tick returns
    const auto done = [this] { return m_worker->finished; };
    if (m_worker->exitWaitMs == 0xFFFFFFFFul) {
        m_worker->settled.wait(guard, done);
    } else if (!m_worker->settled.wait_for(guard, std::chrono::milliseconds(m_worker->exitWaitMs),
                                           done)) {
        return false;
    }
    guard.unlock();
    m_worker->thread.join();
    return true;
}

int ThreadTimerRegistry::tickRunning()
{
    std::lock_guard<std::mutex> registry(g_registryLock);
    int ticked = 0;
    for (ThreadTimer *timer : g_timers) {
        ThreadTimer::Worker *worker = timer->m_worker.get();
        std::unique_lock<std::mutex> guard(worker->lock);
        if (!worker->running || worker->exiting || worker->onOwnThread())
            continue;
        const uint64_t target = worker->ticks + 1;
        worker->tickWanted = true;
        worker->wake.notify_all();
        worker->settled.wait(guard, [worker, target] {
            return worker->ticks >= target || (!worker->tickWanted && !worker->inTick);
        });
        if (worker->ticks >= target)
            ++ticked;
    }
    return ticked;
}

QList<int> ThreadTimerRegistry::runningIntervals()
{
    std::lock_guard<std::mutex> registry(g_registryLock);
    QList<int> intervals;
    for (ThreadTimer *timer : g_timers) {
        ThreadTimer::Worker *worker = timer->m_worker.get();
        std::lock_guard<std::mutex> guard(worker->lock);
        if (worker->running && !worker->exiting)
            intervals.append(int(worker->interval.count()));
    }
    return intervals;
}
