#pragma once

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// The observers or listeners of one host service. Calls go out on host
// threads; remove() waits for a call to that observer still running on another
// thread, so that nothing reaches an observer once remove() has returned.
template <typename Observer> class ObserverList
{
public:
    // False when the observer is null or already listed.
    bool add(Observer *observer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!observer || contains(observer))
            return false;
        m_observers.push_back(observer);
        return true;
    }

    // False when the observer was not listed (a second removal is harmless).
    bool remove(Observer *observer)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        const bool listed = it != m_observers.end();
        if (listed)
            m_observers.erase(it);
        const auto self = std::this_thread::get_id();
        m_done.wait(lock, [&] {
            return std::none_of(m_calls.begin(), m_calls.end(), [&](const Call &call) {
                return call.first == observer && call.second != self;
            });
        });
        return listed;
    }

    // Calls f(observer) for every observer listed now, skipping those removed
    // meanwhile. Runs on the calling (host) thread.
    template <typename F> void forEach(F f)
    {
        std::vector<Observer *> snapshot;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            snapshot = m_observers;
        }
        const auto self = std::this_thread::get_id();
        for (Observer *observer : snapshot) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!contains(observer))
                    continue;
                m_calls.emplace_back(observer, self);
            }
            f(observer);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.erase(std::find(m_calls.begin(), m_calls.end(), Call(observer, self)));
            m_done.notify_all();
        }
    }

    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_observers.size());
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_observers.clear();
    }

private:
    using Call = std::pair<Observer *, std::thread::id>;

    bool contains(Observer *observer) const
    {
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<Observer *> m_observers;
    std::vector<Call> m_calls; // calls in progress, with their thread
};
