#pragma once

#include <QObject>
#include <memory>

// A periodic timer that ticks on a thread of its own: while started it emits
// SignalThreadRun once per interval from that thread. Slots connected directly
// run there; slots of objects on other threads get the tick queued.
//
// Stop and ExitTimer wait for a tick that is being emitted, so no tick is
// emitted after either has returned (a queued tick already posted may still
// be delivered after Stop). ExitTimer ends and joins the thread, waiting at
// most the exit wait time (0xFFFFFFFF: without limit); the destructor always
// waits for it.
class ThreadTimer : public QObject
{
    Q_OBJECT
public:
    explicit ThreadTimer(QObject *parent = nullptr);
    ~ThreadTimer() override;

    // Sets the interval in milliseconds; false for a value below 1.
    bool InitTmer(int nIntervalMs);
    // Starts ticking (starting the thread when needed); the first tick comes
    // one interval later. Starting a running timer changes nothing.
    bool Start();
    // Stops ticking; the thread stays until ExitTimer.
    void Stop();
    void SetExitWaitTime(unsigned long nWaitMs);
    // Ends the timer's thread; false when the wait ran out first (the thread
    // then ends after its current tick and emits no other).
    bool ExitTimer();

signals:
    void SignalThreadRun();

private:
    friend class ThreadTimerRegistry;

    struct Worker;
    std::unique_ptr<Worker> m_worker;
};
