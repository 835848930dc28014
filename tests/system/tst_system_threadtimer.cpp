/*
 * Checks the thread timer through its tick signal, from start and stop to exit and destruction.
 * Slots connected directly run on the timer's own thread, so they count in atomics that the test
 * thread reads. Because such a slot refers to locals of the test, the timer has to be stopped,
 * exited or destroyed before those locals go. Several cases use slow ticks so that a stop or exit
 * is sure, or very likely, to meet a tick in progress.
 */
#include <HostSandbox.h>
#include <Wait.h>

#include <system/ThreadTimer.h>

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// The host's thread timer: where its ticks come from, and that none comes
// once it is stopped, exited or destroyed.
class tst_SystemThreadTimer : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void ticksComeFromItsOwnThread()
    {
        ThreadTimer timer;
        timer.InitTmer(20);
        std::atomic<QThread *> tickThread{nullptr};
        QThread *queuedThread = nullptr;
        // A direct connection runs the lambda on the thread that emits, whatever thread the timer
        // object belongs to.
        connect(
            &timer, &ThreadTimer::SignalThreadRun, &timer,
            [&tickThread] { tickThread = QThread::currentThread(); }, Qt::DirectConnection);
        // A receiver on this thread gets the tick queued, on this thread.
        QObject receiver;
        // With the default connection type Qt compares the emitting thread with the receiver's and
        // queues the call, so the lambda runs when this thread processes events.
        connect(&timer, &ThreadTimer::SignalThreadRun, &receiver,
                [&queuedThread] { queuedThread = QThread::currentThread(); });
        QVERIFY(timer.Start());
        QTRY_VERIFY_WITH_TIMEOUT(queuedThread != nullptr, 2000);
        // The direct slot was connected first and runs within the emission, so it has stored its
        // thread by the time the queued call arrives.
        QVERIFY(tickThread.load() != nullptr);
        QVERIFY(tickThread.load() != QThread::currentThread());
        QCOMPARE(queuedThread, QThread::currentThread());
        // The timer is declared before the variables its slots write to and would outlive them, so
        // its thread has to end here.
        QVERIFY(timer.ExitTimer());
    }

    void ticksOncePerInterval()
    {
        ThreadTimer timer;
        timer.InitTmer(50);
        QAtomicInt ticks;
        connect(
            &timer, &ThreadTimer::SignalThreadRun, &timer, [&ticks] { ticks.ref(); },
            Qt::DirectConnection);
        QElapsedTimer clock;
        // The clock starts before the timer, so start-up time and polling can only lengthen the
        // measured span and cannot make the check fail.
        clock.start();
        timer.Start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() >= 5, 3000);
        // Five ticks need four intervals after the first one.
        QVERIFY2(clock.elapsed() >= 240, qPrintable(QString::number(clock.elapsed())));
        timer.ExitTimer();
    }

    void noTickAfterStopOrExit_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::newRow("stop") << false;
        QTest::newRow("exit") << true;
    }

    void noTickAfterStopOrExit()
    {
        QFETCH(bool, exit);
        ThreadTimer timer;
        timer.InitTmer(5);
        // The wait is far longer than a 30 ms tick, so ExitTimer has time to see the thread end
        // and return true.
        timer.SetExitWaitTime(0xFFFFFFFF);
        QAtomicInt ticks;
        // A slow tick: stopping while it runs must wait for it.
        connect(
            &timer, &ThreadTimer::SignalThreadRun, &timer,
            [&ticks] {
                QThread::msleep(30);
                ticks.ref();
            },
            Qt::DirectConnection);
        timer.Start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() >= 2, 3000);
        if (exit)
            QVERIFY(timer.ExitTimer());
        else
            timer.Stop();
        // The count is taken right after the call returns: a tick still running then would raise
        // it during the wait. At 30 ms of work and a 5 ms interval, 100 ms leaves room for more
        // than one further tick.
        const int seen = ticks.loadAcquire();
        QTest::qWait(100);
        QCOMPARE(ticks.loadAcquire(), seen);
    }

    void stopThenStartGoesOn()
    {
        ThreadTimer timer;
        timer.InitTmer(10);
        // Ticks arrive on the timer's thread: count them atomically there
        // rather than in a QSignalSpy, which is not safe to read meanwhile.
        QAtomicInt ticks;
        connect(
            &timer, &ThreadTimer::SignalThreadRun, &timer, [&ticks] { ticks.ref(); },
            Qt::DirectConnection);
        timer.Start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() >= 1, 2000);
        // Stop may be followed by Start on the same object, and the count must stand still in
        // between.
        timer.Stop();
        const int stopped = ticks.loadAcquire();
        QTest::qWait(50);
        QCOMPARE(ticks.loadAcquire(), stopped);
        timer.Start();
        // The count has to pass the value seen at the stop, so ticks from before it do not satisfy
        // the check.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() > stopped, 2000);
        QVERIFY(timer.ExitTimer());
        // Started again after it exited: a new thread ticks.
        const int exited = ticks.loadAcquire();
        QVERIFY(timer.Start());
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() > exited, 2000);
        // The counter goes before the timer: no tick may reach it then.
        QVERIFY(timer.ExitTimer());
    }

    void boundedExitWaitGivesUpOnALongTick()
    {
        auto timer = std::make_unique<ThreadTimer>();
        // The numbers are spaced to keep the outcomes apart: the exit waits 20 ms, the tick takes
        // 300 ms, and the limit of 250 ms lies between them.
        timer->InitTmer(5);
        timer->SetExitWaitTime(20);
        QAtomicInt entered;
        QAtomicInt ticks;
        connect(
            timer.get(), &ThreadTimer::SignalThreadRun, timer.get(),
            [&entered, &ticks] {
                entered.storeRelease(1);
                QThread::msleep(300);
                ticks.ref();
            },
            Qt::DirectConnection);
        timer->Start();
        // Waiting for the entry flag makes sure that the tick is under way; the tick counter rises
        // only at its end.
        QTRY_COMPARE_WITH_TIMEOUT(entered.loadAcquire(), 1, 2000);
        QElapsedTimer clock;
        clock.start();
        // False tells the caller that the thread was still running when the wait ran out.
        QVERIFY(!timer->ExitTimer());
        QVERIFY(clock.elapsed() < 250);
        // The destructor still waits for the thread: the tick finishes, no
        // other starts.
        timer.reset();
        // Exactly one shows both halves: the long tick was allowed to finish, and the exit request
        // kept a second from starting.
        QCOMPARE(ticks.loadAcquire(), 1);
    }

    void startAfterAnExitThatGaveUpTicksAgain()
    {
        ThreadTimer timer;
        timer.InitTmer(5);
        // With a wait of zero the exit returns without giving a running 50 ms tick time to end.
        timer.SetExitWaitTime(0);
        QAtomicInt ticks;
        connect(
            &timer, &ThreadTimer::SignalThreadRun, &timer,
            [&ticks] {
                QThread::msleep(50);
                ticks.ref();
            },
            Qt::DirectConnection);
        timer.Start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() >= 1, 2000);
        // The result is not checked, because it depends on whether a tick happens to be running at
        // this moment.
        timer.ExitTimer();
        const int exited = ticks.loadAcquire();
        QVERIFY(timer.Start());
        // A tick that was in progress at the exit may still add one, so two more are needed to
        // prove that the restarted timer ticks.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() >= exited + 2, 3000);
        // The long wait is set again so that the last exit really joins the thread before the
        // counter is destroyed.
        timer.SetExitWaitTime(0xFFFFFFFF);
        QVERIFY(timer.ExitTimer());
    }

    void destroyingARunningTimerJoinsItsThread()
    {
        QAtomicInt ticks;
        {
            // The inner scope destroys the running timer while the counter lives on, so a late
            // tick could still be seen.
            ThreadTimer timer;
            timer.InitTmer(5);
            connect(
                &timer, &ThreadTimer::SignalThreadRun, &timer, [&ticks] { ticks.ref(); },
                Qt::DirectConnection);
            timer.Start();
            QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() >= 1, 2000);
        }
        const int seen = ticks.loadAcquire();
        QTest::qWait(50);
        QCOMPARE(ticks.loadAcquire(), seen);
    }

    void anUnstartedTimerExitsAtOnce()
    {
        ThreadTimer timer;
        QSignalSpy spy(&timer, &ThreadTimer::SignalThreadRun);
        // With no thread to wait for, the exit counts as successful.
        QVERIFY(timer.ExitTimer());
        QCOMPARE(spy.count(), 0);
    }

    void rejectsAnIntervalBelowOneMillisecond_data()
    {
        QTest::addColumn<int>("interval");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }

    void rejectsAnIntervalBelowOneMillisecond()
    {
        QFETCH(int, interval);
        // Counted on the timer's thread, read here; outlives the timer.
        QAtomicInt ticks;
        ThreadTimer timer;
        // The warning has to be announced before the call that causes it, or it would not be
        // matched.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("interval .* below 1 ms"));
        QVERIFY(!timer.InitTmer(interval));
        // The interval kept is the default second, so nothing ticks soon.
        connect(
            &timer, &ThreadTimer::SignalThreadRun, &timer, [&ticks] { ticks.ref(); },
            Qt::DirectConnection);
        timer.Start();
        // A tenth of the default second is enough to notice an interval of 0 or -5 that was taken
        // over after all.
        QTest::qWait(100);
        QCOMPARE(ticks.loadAcquire(), 0);
    }

    void aNewIntervalTakesEffectWhileRunning()
    {
        // Counted on the timer's thread, read here; outlives the timer.
        QAtomicInt ticks;
        ThreadTimer timer;
        // At 100 seconds no tick can come during the test, so the later ones are due to the new
        // interval.
        timer.InitTmer(100000);
        connect(
            &timer, &ThreadTimer::SignalThreadRun, &timer, [&ticks] { ticks.ref(); },
            Qt::DirectConnection);
        timer.Start();
        QTest::qWait(30);
        QCOMPARE(ticks.loadAcquire(), 0);
        // The thread is already waiting on the long interval. Ticks within 2 seconds mean that the
        // new value cuts that wait short and does not apply only after it.
        timer.InitTmer(10);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.loadAcquire() >= 2, 2000);
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

QTEST_GUILESS_MAIN(tst_SystemThreadTimer)
#include "tst_system_threadtimer.moc"
