#include <HostSandbox.h>
#include <SystemControl.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "Calculagraph.h"

// The talk clock: counts whole seconds on the host's thread timer, whose
// ticks must reach the clock on the GUI thread. The tests make the timer
// tick (on its own thread) instead of waiting its second out.
class tst_TalkCalculagraph : public QObject
{
    Q_OBJECT

private:
    static QString shownTime(Calculagraph &clock)
    {
        return clock.findChild<QLabel *>(QStringLiteral("labelTimeElapsed"))->text();
    }

    static void tick(Calculagraph &clock, int64_t count)
    {
        for (int64_t i = 0; i < count; ++i)
            QMetaObject::invokeMethod(&clock, "onTimeout", Qt::DirectConnection);
    }

    // One tick of every running thread timer, delivered: the clock's slot
    // runs once the queued tick reaches this thread.
    static int tickTimers()
    {
        const int ticked = KestravaControl::tickThreadTimers();
        QCoreApplication::sendPostedEvents();
        return ticked;
    }

private slots:
    void aClockNeverStartedShowsNothingElapsed()
    {
        HostSandbox host;
        Calculagraph clock(nullptr);
        QVERIFY(KestravaControl::runningThreadTimerIntervals().isEmpty());
        QCOMPARE(tickTimers(), 0);
        QCOMPARE(clock.GetElapsedSeconds(), int64_t(0));
        QCOMPARE(shownTime(clock), QStringLiteral("00:00:00"));
        QCOMPARE(clock.findChild<QLabel *>(QStringLiteral("stateLable"))->text(),
                 QStringLiteral("Talking"));
    }

    void countsSecondsOnTheGuiThread()
    {
        HostSandbox host;
        Calculagraph clock(nullptr);
        clock.Start();
        QCOMPARE(KestravaControl::runningThreadTimerIntervals(), QList<int>{1000});
        // A tick of the timer's thread is counted only once it has reached
        // this thread.
        QCOMPARE(KestravaControl::tickThreadTimers(), 1);
        QCOMPARE(clock.GetElapsedSeconds(), int64_t(0));
        QTRY_COMPARE_WITH_TIMEOUT(clock.GetElapsedSeconds(), int64_t(1), 2000);
        QCOMPARE(tickTimers(), 1);
        QCOMPARE(clock.GetElapsedSeconds(), int64_t(2));
        QCOMPARE(shownTime(clock), QStringLiteral("00:00:02"));
        clock.Stop();
    }

    void stopHoldsTheCountAndStartGoesOnFromIt()
    {
        HostSandbox host;
        Calculagraph clock(nullptr);
        clock.Stop(); // not running: nothing happens
        QVERIFY(KestravaControl::runningThreadTimerIntervals().isEmpty());
        clock.Start();
        QCOMPARE(tickTimers(), 1);
        QCOMPARE(clock.GetElapsedSeconds(), int64_t(1));
        clock.Stop();
        // A tick posted just before the stop may still arrive.
        QCoreApplication::sendPostedEvents();
        const int64_t held = clock.GetElapsedSeconds();
        QVERIFY(KestravaControl::runningThreadTimerIntervals().isEmpty());
        QCOMPARE(tickTimers(), 0);
        QCOMPARE(clock.GetElapsedSeconds(), held);

        clock.Start();
        QCOMPARE(tickTimers(), 1);
        QCOMPARE(clock.GetElapsedSeconds(), held + 1);
        clock.Stop();
    }

    void showsTheElapsedTime_data()
    {
        QTest::addColumn<qlonglong>("ticks");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("nothing") << 0LL << "00:00:00" << 0 << 0 << 0;
        QTest::newRow("one second short of an hour") << 3599LL << "00:59:59" << 0 << 59 << 59;
        QTest::newRow("one hour") << 3600LL << "01:00:00" << 1 << 0 << 0;
        QTest::newRow("99 hours and more") << 359999LL << "99:59:59" << 99 << 59 << 59;
        QTest::newRow("100 hours") << 360000LL << "100:00:00" << 100 << 0 << 0;
    }

    void showsTheElapsedTime()
    {
        QFETCH(qlonglong, ticks);
        QFETCH(QString, shown);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        HostSandbox host;
        Calculagraph clock(nullptr);
        tick(clock, ticks);
        QCOMPARE(clock.GetElapsedSeconds(), int64_t(ticks));
        QCOMPARE(shownTime(clock), shown);
        const TalkTimeSpan span = clock.GetElapsedTime();
        QCOMPARE(span.nHours, hours);
        QCOMPARE(span.nMinutes, minutes);
        QCOMPARE(span.nSeconds, seconds);
    }

    void destroyingARunningClockEndsItsTimer()
    {
        HostSandbox host;
        auto clock = std::make_unique<Calculagraph>(nullptr);
        clock->Start();
        QCOMPARE(KestravaControl::tickThreadTimers(), 1);
        clock.reset();
        // No tick may reach the clock that is gone (the sanitizer sees one):
        // neither the one posted before nor a later one.
        QCOMPARE(tickTimers(), 0);
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(tst_TalkCalculagraph)
#include "tst_talk_calculagraph.moc"
