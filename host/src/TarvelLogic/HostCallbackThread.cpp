/*
 * Runs posted tasks in order on one worker, started by post() when there is none. m_mutex guards
 * the queue and state but is released while a task runs, so tasks may post more. stop() raises
 * m_generation to end the worker, and a later post starts a new one.
 */
#include "HostCallbackThread.h"

#include <pthread.h>

#include <chrono>
#include <utility>

HostCallbackThread::HostCallbackThread(std::string name) : m_name(std::move(name)) {}

HostCallbackThread::~HostCallbackThread()
{
    stop();
}

void HostCallbackThread::post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
    // The worker's first act on shared state needs m_mutex, so m_threadId is set before it runs a
    // task.
    if (!m_thread.joinable()) {
        const unsigned generation = m_generation;
        m_thread = std::thread([this, generation] { run(generation); });
        m_threadId = m_thread.get_id();
    }
    m_wake.notify_one();
}

bool HostCallbackThread::waitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waiting here for the running task would mean waiting for itself.
    if (onThread())
        return m_tasks.empty();
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_tasks.empty() && !m_running; });
}

void HostCallbackThread::stop()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.clear();
        if (onThread())
            return;
        ++m_generation;
        m_wake.notify_one();
        worker = std::move(m_thread);
    }
    // Joined without the lock, which the worker needs to finish.
    if (worker.joinable())
        worker.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threadId = std::thread::id();
    // Wakes waiters whose tasks were dropped unrun.
    m_idle.notify_all();
}

bool HostCallbackThread::isCurrentThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return onThread();
}

bool HostCallbackThread::onThread() const
{
    return std::this_thread::get_id() == m_threadId;
}

void HostCallbackThread::run(unsigned generation)
{
    // Linux allows 15 characters plus the terminator.
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_generation != generation || !m_tasks.empty(); });
        if (m_generation != generation)
            break;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_running = true;
        lock.unlock();
        task();
        lock.lock();
        m_running = false;
        if (m_tasks.empty())
            m_idle.notify_all();
    }
    m_running = false;
}
