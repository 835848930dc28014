#pragma once

#include <QFuture>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// Holds the global thread pool busy, as a host that shares it with its own
// work may: the pool gets one worker, which waits until release(), so that
// work handed to the pool meanwhile stays in its queue.
class BusyPool
{
public:
    BusyPool() : m_pool(QThreadPool::globalInstance()), m_iSize(m_pool->maxThreadCount())
    {
        m_pool->setMaxThreadCount(1);
        QSemaphore *started = &m_started;
        QSemaphore *release = &m_release;
        m_blocker = QtConcurrent::run(m_pool, [started, release] {
            started->release();
            release->tryAcquire(1, 30000);
        });
        m_bBusy = m_started.tryAcquire(1, 5000);
    }

    ~BusyPool()
    {
        release();
        m_pool->setMaxThreadCount(m_iSize);
    }

    BusyPool(const BusyPool &) = delete;
    BusyPool &operator=(const BusyPool &) = delete;

    // The worker is held.
    bool isBusy() const { return m_bBusy; }

    // Lets the worker go and waits until the pool has done all its queued
    // work.
    bool release()
    {
        if (!m_bReleased) {
            m_bReleased = true;
            m_release.release();
        }
        m_blocker.waitForFinished();
        return m_pool->waitForDone(10000);
    }

private:
    QThreadPool *m_pool;
    const int m_iSize;
    QSemaphore m_started;
    QSemaphore m_release;
    QFuture<void> m_blocker;
    bool m_bBusy = false;
    bool m_bReleased = false;
};
