/*
 * Runs posted tasks one at a time on a worker thread, taken from a multimap ordered by due time.
 * The map, the running flag and the thread id are shared under m_lock; post() and stop() change
 * them and then wake loop(), which looks at everything afresh. Tasks run with the lock released,
 * so a task may itself post, cancel or stop. Until start() has run, post() refuses tasks.
 */
#include "SdkThread.h"

#include <memory>

namespace Corvex {

SdkThread::~SdkThread()
{
    stop();
    // Destroyed by one of its own tasks: the thread ends after that task.
    if (m_thread.joinable())
        m_thread.detach();
}

void SdkThread::start()
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (m_running)
        return;
    m_running = true;
    // loop() begins by taking m_lock, so no task runs before m_threadId is set.
    m_thread = std::thread([this] { loop(); });
    m_threadId = m_thread.get_id();
}

void SdkThread::stop()
{
    std::thread finished;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_tasks.clear();
        if (!m_running)
            return;
        // A thread can't join itself, so here the flag stays set and the loop goes on with an
        // empty queue.
        if (std::this_thread::get_id() == m_threadId)
            return;
        m_running = false;
        // Moved out so that the join happens without m_lock, which loop() needs in order to see
        // the cleared flag.
        finished = std::move(m_thread);
    }
    m_wake.notify_all();
    finished.join();
    std::lock_guard<std::mutex> locker(m_lock);
    m_threadId = std::thread::id();
}

bool SdkThread::isRunning() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_running;
}

bool SdkThread::isCurrent() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_running && std::this_thread::get_id() == m_threadId;
}

bool SdkThread::post(std::function<void()> task, int delayMs, const void *tag)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (!m_running)
            return false;
        // A negative delay counts as 0. Tasks with equal due times run in the order they were
        // posted.
        const auto due = Clock::now() + std::chrono::milliseconds(delayMs > 0 ? delayMs : 0);
        m_tasks.emplace(due, Task{std::move(task), tag});
    }
    m_wake.notify_all();
    return true;
}

bool SdkThread::postAndWait(std::function<void()> task, int timeoutMs)
{
    if (isCurrent()) {
        task();
        return true;
    }
    struct Done
    {
        std::mutex lock;
        std::condition_variable cond;
        bool done = false;
    };
    // Shared with the task, because after a timeout the caller is gone while the task may still
    // run and set the flag.
    auto done = std::make_shared<Done>();
    const bool posted = post([task = std::move(task), done] {
        task();
        std::lock_guard<std::mutex> locker(done->lock);
        done->done = true;
        done->cond.notify_all();
    });
    if (!posted)
        return false;
    std::unique_lock<std::mutex> locker(done->lock);
    return done->cond.wait_for(locker, std::chrono::milliseconds(timeoutMs),
                               [&done] { return done->done; });
}

void SdkThread::cancel(const void *tag)
{
    std::lock_guard<std::mutex> locker(m_lock);
    for (auto it = m_tasks.begin(); it != m_tasks.end();) {
        if (it->second.tag == tag)
            it = m_tasks.erase(it);
        else
            ++it;
    }
}

void SdkThread::loop()
{
    std::unique_lock<std::mutex> locker(m_lock);
    while (m_running) {
        if (m_tasks.empty()) {
            m_wake.wait(locker);
            continue;
        }
        const auto first = m_tasks.begin();
        const Clock::time_point due = first->first; // the task may go while we wait
        if (due > Clock::now()) {
            m_wake.wait_until(locker, due);
            continue;
        }
        // Once out of the map, the task can no longer be reached by cancel().
        std::function<void()> run = std::move(first->second.run);
        m_tasks.erase(first);
        locker.unlock();
        run();
        locker.lock();
    }
}

} // namespace Corvex
