#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Corvex {

// One thread of the SDK: runs posted tasks in due-time order. The SDK calls
// every notification callback from such a thread, never inside the caller's
// own call.
class SdkThread
{
public:
    SdkThread() = default;
    ~SdkThread();

    void start();
    // Drops every waiting task and joins the thread (a task that runs is
    // finished first). Called on the thread itself it only drops the tasks.
    void stop();
    bool isRunning() const;
    bool isCurrent() const;

    // Runs the task after the delay. The tag groups tasks for cancel().
    // False when the thread is not running.
    bool post(std::function<void()> task, int delayMs = 0, const void *tag = nullptr);
    // Runs the task and waits until it has returned, at most timeoutMs.
    // On the thread itself it runs at once. False when it did not run in time.
    bool postAndWait(std::function<void()> task, int timeoutMs);
    // Drops the waiting tasks with this tag.
    void cancel(const void *tag);

    SdkThread(const SdkThread &) = delete;
    SdkThread &operator=(const SdkThread &) = delete;

private:
    using Clock = std::chrono::steady_clock;
    struct Task
    {
        std::function<void()> run;
        const void *tag;
    };

    void loop();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, Task> m_tasks;
    std::thread m_thread;
    std::thread::id m_threadId;
    bool m_running = false;
};

} // namespace Corvex
