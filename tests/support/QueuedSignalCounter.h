#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

// Counts a signal that another thread emits (an SDK, host or timer thread).
// The count lives on the thread that made the counter and changes there only,
// through a queued connection: a QSignalSpy would be filled by the emitting
// thread while this one reads it, without a lock.
//
// A queued delivery made to the sender's thread before the counter connected
// (the sender's own slot for the same signal, say) has run by the time the
// count moves.
class QueuedSignalCounter : public QObject
{
public:
    template <typename Sender, typename Signal>
    QueuedSignalCounter(const Sender *sender, Signal signal)
    {
        connect(
            sender, signal, this, [this] { ++m_count; }, Qt::QueuedConnection);
    }

    int count() const { return m_count; }

    // Serves this thread's events until the count reaches n; false when it
    // has not within the timeout.
    bool waitFor(int n = 1, int timeoutMs = 5000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (m_count < n && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (m_count < n)
                QThread::msleep(1);
        }
        return m_count >= n;
    }

private:
    int m_count = 0;
};
