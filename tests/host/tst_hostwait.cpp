/*
 * Has a second thread set a flag that the test polls for, then checks that waitFor returns false
 * once its timeout has passed.
 */
#include <Wait.h>

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

// The control API's wait: the thing every cross-thread test leans on.
class tst_HostWait : public QObject
{
    Q_OBJECT

private slots:
    void seesAWriteFromAnotherThread()
    {
        QAtomicInt flag;
        QThread *writer = QThread::create([&flag] {
            QThread::msleep(20);
            flag.storeRelease(1);
        });
        writer->start();
        QTRY_COMPARE_WITH_TIMEOUT(flag.loadAcquire(), 1, 2000);
        writer->wait();
        // wait() has to come first, since a QThread must not be destroyed while its thread still
        // runs.
        delete writer;
    }

    void givesUpAfterTheTimeout()
    {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!KestravaControl::waitFor([] { return false; }, 50));
        QVERIFY(clock.elapsed() >= 50);
        QVERIFY(clock.elapsed() < 2000);
    }
};

QTEST_GUILESS_MAIN(tst_HostWait)
#include "tst_hostwait.moc"
