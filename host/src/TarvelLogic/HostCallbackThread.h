#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A host thread that runs posted callbacks one after another, so that the
// host's observers and listeners are never called inside the caller's own
// call. Started on the first post; stop() drops what has not run yet and joins.
class HostCallbackThread
{
public:
    explicit HostCallbackThread(std::string name);
    ~HostCallbackThread();

    HostCallbackThread(const HostCallbackThread &) = delete;
    HostCallbackThread &operator=(const HostCallbackThread &) = delete;

    void post(std::function<void()> task);

    // Waits until every task posted so far has run; false on timeout.
    bool waitIdle(int timeoutMs);

    // Drops the queued tasks, lets a running one finish and joins the thread.
    // Called from the thread itself it only drops the queue.
    void stop();

    bool isCurrentThread() const;

private:
    void run(unsigned generation);
    bool onThread() const; // m_mutex held

    const std::string m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    std::thread m_thread;
    std::thread::id m_threadId;
    bool m_running = false;    // a task is being run
    unsigned m_generation = 0; // raised by stop(); an older worker ends
};
