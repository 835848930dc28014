#include "EngineTestSupport.h"
#include "HostSandbox.h"
#include "VideoIntercomManager.h"

#include <SdkControl.h>
#include <Wait.h>

#include <QFile>
#include <QFuture>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTest>
#include <QtConcurrent>

#include <atomic>
#include <memory>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <thread>
#include <time.h>
#include <unistd.h>

using namespace KestravaControl;
using EngineTest::WarningRecorder;

namespace {

// The talk window's media callback stands in here: it only counts frames.
QAtomicInt g_mediaFrames;
void countFrames(void *, Corvex::MediaDataType, char *, int, void *)
{
    g_mediaFrames.ref();
}

const int64_t kDoorStation = 11;
const int64_t kNoNumber = 99;

// Holds another thread where it is, from a signal handler, until released or
// for at most kHoldMs: it stands for a thread that is slow to go on. Only
// async-signal-safe calls and lock-free atomics inside the handler.
class ThreadHold
{
public:
    static const int kHoldMs = 500;

    ThreadHold()
    {
        s_held = false;
        s_release = false;
        s_over = false;
        struct sigaction action = {};
        action.sa_handler = &ThreadHold::handle;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &m_previous);
    }
    ~ThreadHold()
    {
        s_release = true;
        if (m_watcher.joinable())
            m_watcher.join();
        KestravaControl::waitFor([] { return !s_held || s_over; }, 5000);
        sigaction(SIGUSR1, &m_previous, nullptr);
    }
    ThreadHold(const ThreadHold &) = delete;
    ThreadHold &operator=(const ThreadHold &) = delete;

    // True once the thread is held.
    bool hold(pthread_t thread)
    {
        return pthread_kill(thread, SIGUSR1) == 0 &&
               KestravaControl::waitFor([] { return s_held.load(); }, 5000);
    }
    // The held thread has gone on again (its hold ran out).
    bool isOver() const { return s_over; }

    // Releases the hold once the thread waiter (a Linux thread id) blocks in
    // a futex wait, as a thread does that waits for a lock or a condition:
    // for the held thread to leave, say. A waiter that never waits leaves
    // the hold to run out.
    void releaseWhenWaiting(long waiter)
    {
        m_watcher = std::thread([waiter] {
            const QString path = QStringLiteral("/proc/self/task/%1/syscall").arg(waiter);
            while (!s_over && !s_release) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly) &&
                    file.readAll().split(' ').value(0).toLong() == SYS_futex) {
                    s_release = true;
                    break;
                }
                const timespec nap = {0, 1000000};
                nanosleep(&nap, nullptr);
            }
        });
    }

private:
    static void handle(int)
    {
        s_held = true;
        timespec start;
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long elapsedMs =
                (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            if (s_release || elapsedMs >= kHoldMs)
                break;
            const timespec nap = {0, 1000000};
            nanosleep(&nap, nullptr);
        }
        s_over = true;
    }

    static std::atomic<bool> s_held;
    static std::atomic<bool> s_release;
    static std::atomic<bool> s_over;
    struct sigaction m_previous = {};
    std::thread m_watcher;
};

std::atomic<bool> ThreadHold::s_held{false};
std::atomic<bool> ThreadHold::s_release{false};
std::atomic<bool> ThreadHold::s_over{false};

} // namespace

// The engine's talk operations and their refusals, each through the SDK
// stand-in on its own threads. Calls are placed on a worker of the global
// thread pool, as the talk window places them.
class tst_EngineTalk : public QObject
{
    Q_OBJECT

    enum PcClient { NoClient, Unconfirmed, Registered };

    std::unique_ptr<VideoIntercomManager> engineWithPc(PcClient pc)
    {
        auto engine = EngineTest::startedEngine();
        EngineTest::addSipEntry("1001", kDoorStation);
        if (pc == Unconfirmed) {
            SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::None);
            engine->addClients({EngineTest::pcClientRecord()});
        } else if (pc == Registered) {
            if (!EngineTest::registerPcClient(*engine))
                return nullptr;
        }
        return engine;
    }

    static const void *pcHandle()
    {
        return SdkControl::calls(QStringLiteral("Register")).value(0).client;
    }

    static bool placeCall(VideoIntercomManager &engine, int64_t id)
    {
        QFuture<bool> setUp =
            QtConcurrent::run(&engine, &VideoIntercomManager::startTalk, id, &countFrames, nullptr);
        return finishedOnWorker(setUp);
    }

    // Waits without taking the task over: QFuture::waitForFinished would run a
    // task that has not started yet on this thread.
    static bool finishedOnWorker(QFuture<bool> &future)
    {
        if (!KestravaControl::waitFor([&future] { return future.isFinished(); }, 30000))
            return false;
        return future.result();
    }

    // The current talk, as the audio-codec thread sees it: a frame for the id
    // goes out only while it is the current talk.
    static bool isCurrentTalk(VideoIntercomManager &engine, int64_t id)
    {
        const int before = SdkControl::sendTalkCount();
        char frame[4] = {1, 2, 3, 4};
        engine.sendTalk(id, frame, sizeof frame);
        return SdkControl::sendTalkCount() == before + 1;
    }

private slots:
    void init() { g_mediaFrames = 0; }

    void placeCall_data()
    {
        QTest::addColumn<int>("pc");
        QTest::addColumn<qint64>("device");
        QTest::addColumn<int>("sdkResult");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("sdkCalls");

        QTest::newRow("no client")
            << int(NoClient) << qint64(kDoorStation) << 0 << false << "device not logined" << 0;
        QTest::newRow("client not registered")
            << int(Unconfirmed) << qint64(kDoorStation) << 0 << false << "device not register" << 0;
        QTest::newRow("device without a number") << int(Registered) << qint64(kNoNumber) << 0
                                                 << false << "device has no doornumber" << 0;
        QTest::newRow("the SDK refuses") << int(Registered) << qint64(kDoorStation) << -1 << false
                                         << "start talk to device failed! ret is -1" << 1;
        QTest::newRow("placed") << int(Registered) << qint64(kDoorStation) << 0 << true << "" << 1;
    }

    void placeCall()
    {
        QFETCH(int, pc);
        QFETCH(qint64, device);
        QFETCH(int, sdkResult);
        QFETCH(bool, placed);
        QFETCH(QString, warning);
        QFETCH(int, sdkCalls);
        HostSandbox host;
        auto engine = engineWithPc(PcClient(pc));
        QVERIFY(engine);
        SdkControl::setStartTalkResult(sdkResult);

        WarningRecorder recorder;
        QCOMPARE(placeCall(*engine, device), placed);
        if (!warning.isEmpty())
            QVERIFY2(recorder.warnings().contains(warning),
                     qPrintable(recorder.warnings().join('|')));

        const QVector<SdkCall> starts = SdkControl::calls(QStringLiteral("StartTalk"));
        QCOMPARE(starts.size(), sdkCalls);
        if (sdkCalls) {
            QCOMPARE(starts[0].client, pcHandle());
            QCOMPARE(starts[0].number, QStringLiteral("1001"));
            QCOMPARE(starts[0].ip, SdkControl::userAgent().localIp);
            QVERIFY(starts[0].thread != QThread::currentThreadId());
        }
        if (pc == Registered)
            QCOMPARE(isCurrentTalk(*engine, device), placed);
        if (placed) {
            QVERIFY(SdkControl::waitForMediaFrames(1));
            QVERIFY(g_mediaFrames.loadAcquire() >= 1);
            engine->stopTalk(device);
            QCOMPARE(SdkControl::standingTalks(), QStringList());
        }
    }

    void acceptCall_data()
    {
        QTest::addColumn<int>("pc");
        QTest::addColumn<bool>("invited");
        QTest::addColumn<int>("sdkResult");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("rejected");

        QTest::newRow("no client")
            << int(NoClient) << true << 0 << false << "device does not login" << false;
        QTest::newRow("client not registered: declined as a timeout")
            << int(Unconfirmed) << true << 0 << false << "device does not register" << true;
        QTest::newRow("the SDK refuses") << int(Registered) << true << -4 << false
                                         << "start talk to device failed! ret is -4" << false;
        QTest::newRow("no invitation stands") << int(Registered) << false << 0 << false
                                              << "start talk to device failed! ret is -5" << false;
        QTest::newRow("answered") << int(Registered) << true << 0 << true << "" << false;
    }

    void acceptCall()
    {
        QFETCH(int, pc);
        QFETCH(bool, invited);
        QFETCH(int, sdkResult);
        QFETCH(bool, accepted);
        QFETCH(QString, warning);
        QFETCH(bool, rejected);
        HostSandbox host;
        auto engine = engineWithPc(PcClient(pc));
        QVERIFY(engine);
        SdkControl::setAcceptTalkResult(sdkResult);
        if (invited)
            QVERIFY(SdkControl::deviceInvites(QStringLiteral("1001")));

        WarningRecorder recorder;
        QCOMPARE(engine->AcceptTalk(kDoorStation, &countFrames, nullptr), accepted);
        if (!warning.isEmpty())
            QVERIFY2(recorder.warnings().contains(warning),
                     qPrintable(recorder.warnings().join('|')));

        const QVector<SdkCall> rejects = SdkControl::calls(QStringLiteral("RejectTalk"));
        QCOMPARE(rejects.size(), rejected ? 1 : 0);
        if (rejected) {
            QCOMPARE(rejects[0].client, pcHandle());
            QCOMPARE(rejects[0].reason, int(Corvex::RejectReason_Timeout));
            QCOMPARE(rejects[0].number, QStringLiteral("1001"));
            QCOMPARE(SdkControl::pendingInvitations(), QStringList());
        }
        if (pc == Registered)
            QCOMPARE(isCurrentTalk(*engine, kDoorStation), accepted);
        if (accepted) {
            QCOMPARE(SdkControl::calls(QStringLiteral("AcceptTalk")).value(0).number,
                     QStringLiteral("1001"));
            QCOMPARE(SdkControl::standingTalks(), QStringList{QStringLiteral("1001")});
            engine->stopTalk(kDoorStation);
        }
    }

    void rejectCall_data()
    {
        QTest::addColumn<int>("pc");
        QTest::addColumn<bool>("invited");
        QTest::addColumn<bool>("answer");

        QTest::newRow("no client") << int(NoClient) << true << false;
        QTest::newRow("invitation declined") << int(Registered) << true << true;
        QTest::newRow("the SDK finds no invitation") << int(Registered) << false << true;
        QTest::newRow("registration not looked at") << int(Unconfirmed) << true << true;
    }

    void rejectCall()
    {
        QFETCH(int, pc);
        QFETCH(bool, invited);
        QFETCH(bool, answer);
        HostSandbox host;
        auto engine = engineWithPc(PcClient(pc));
        QVERIFY(engine);
        if (invited)
            QVERIFY(SdkControl::deviceInvites(QStringLiteral("1001")));

        WarningRecorder recorder;
        QCOMPARE(engine->RejectTalk(kDoorStation, Corvex::RejectReason_Busy), answer);
        const QVector<SdkCall> rejects = SdkControl::calls(QStringLiteral("RejectTalk"));
        if (pc == NoClient) {
            QVERIFY(recorder.warnings().contains(QStringLiteral("device not logined")));
            QVERIFY(rejects.isEmpty());
            return;
        }
        QCOMPARE(rejects.size(), 1);
        QCOMPARE(rejects[0].client, pcHandle());
        QCOMPARE(rejects[0].reason, int(Corvex::RejectReason_Busy));
        QCOMPARE(rejects[0].number, QStringLiteral("1001"));
        QCOMPARE(SdkControl::pendingInvitations(), QStringList());
    }

    // Hanging up another id than the current talk's only warns; the right id
    // ends the talk through the SDK and clears it.
    void hangUp()
    {
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        QVERIFY(placeCall(*engine, kDoorStation));

        WarningRecorder recorder;
        engine->stopTalk(12);
        QCOMPARE(recorder.warnings(), QStringList{"stop talk with invalid id 11:12"});
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 0);
        QCOMPARE(SdkControl::standingTalks(), QStringList{QStringLiteral("1001")});

        engine->stopTalk(kDoorStation);
        const QVector<SdkCall> stops = SdkControl::calls(QStringLiteral("StopTalk"));
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].client, pcHandle());
        QCOMPARE(stops[0].number, QStringLiteral("1001"));
        QCOMPARE(SdkControl::standingTalks(), QStringList());
        QVERIFY(!isCurrentTalk(*engine, kDoorStation));

        recorder.clear();
        engine->stopTalk(kDoorStation);
        QCOMPARE(recorder.warnings(), QStringList{"stop talk with invalid id 0:11"});
    }

    void sendFrame_data()
    {
        QTest::addColumn<bool>("nullData");
        QTest::addColumn<int>("length");
        QTest::addColumn<qint64>("device");
        QTest::addColumn<bool>("clientOffline");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("warning");

        QTest::newRow("no data") << true << 4 << qint64(kDoorStation) << false << false
                                 << "NULL == pData || 0 == dataLen";
        QTest::newRow("empty frame") << false << 0 << qint64(kDoorStation) << false << false
                                     << "NULL == pData || 0 == dataLen";
        QTest::newRow("negative length") << false << -4 << qint64(kDoorStation) << false << false
                                         << "NULL == pData || 0 == dataLen";
        QTest::newRow("not the current talk") << false << 4 << qint64(12) << false << false << "";
        QTest::newRow("client fell offline")
            << false << 4 << qint64(kDoorStation) << true << false << "device not register";
        QTest::newRow("sent") << false << 4 << qint64(kDoorStation) << false << true << "";
    }

    void sendFrame()
    {
        QFETCH(bool, nullData);
        QFETCH(int, length);
        QFETCH(qint64, device);
        QFETCH(bool, clientOffline);
        QFETCH(bool, sent);
        QFETCH(QString, warning);
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        QVERIFY(placeCall(*engine, kDoorStation));
        if (clientOffline)
            emit engine->sgnDealRegisterEvent(pcHandle(), false);

        char frame[4] = {1, 2, 3, 4};
        WarningRecorder recorder;
        // Frames come from the host's audio-codec thread.
        QFuture<bool> sending = QtConcurrent::run(
            [&] { return engine->sendTalk(device, nullData ? nullptr : frame, length); });
        QCOMPARE(finishedOnWorker(sending), sent);
        QCOMPARE(recorder.warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(SdkControl::sendTalkCount(), sent ? 1 : 0);
        QCOMPARE(SdkControl::sendTalkBytes(), qint64(sent ? 4 : 0));
        engine->stopTalk(kDoorStation);
    }

    // The engine stops while the call is still being placed: the SDK's wait
    // ends, and the set-up answers false with no current talk, though the
    // SDK answered 0.
    void stopDuringSetUp()
    {
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        SdkControl::setStartTalkResult(0, 20000);
        QFuture<bool> setUp = QtConcurrent::run(&*engine, &VideoIntercomManager::startTalk,
                                                kDoorStation, &countFrames, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(SdkControl::talksInSetUp(), QStringList{"1001"}, 5000);

        engine->stop();
        QTRY_VERIFY_WITH_TIMEOUT(setUp.isFinished(), 5000);
        QCOMPARE(setUp.result(), false);
        QCOMPARE(SdkControl::calls(QStringLiteral("StartTalk")).value(0).result, 0);
        WarningRecorder recorder;
        engine->stopTalk(kDoorStation);
        QCOMPARE(recorder.warnings(), QStringList{"stop talk with invalid id 0:11"});
    }

    // The page stops and deletes the engine while the call is still being
    // placed. The stop ends the SDK's StartTalk, but the SDK may take its
    // time to return from it: the set-up's thread is held there. The engine
    // must not be gone before the set-up has left it; the set-up answers
    // false.
    void destroyDuringSetUp()
    {
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        SdkControl::setStartTalkResult(0, 20000);
        VideoIntercomManager *const pEngine = engine.get();
        QSemaphore workerKnown;
        pthread_t worker{};
        QFuture<bool> setUp = QtConcurrent::run([pEngine, &worker, &workerKnown] {
            worker = pthread_self();
            workerKnown.release();
            return pEngine->startTalk(kDoorStation, &countFrames, nullptr);
        });
        QVERIFY(workerKnown.tryAcquire(1, 5000));
        QTRY_COMPARE_WITH_TIMEOUT(SdkControl::talksInSetUp(), QStringList{"1001"}, 5000);

        ThreadHold hold;
        QVERIFY(hold.hold(worker));
        engine->stop();
        // Released once this thread waits inside the engine's destruction:
        // an engine that went without waiting finds the set-up still held.
        hold.releaseWhenWaiting(long(syscall(SYS_gettid)));
        engine.reset();
        QVERIFY2(hold.isOver(), "the engine was gone while the set-up was still in it");

        QTRY_VERIFY_WITH_TIMEOUT(setUp.isFinished(), 5000);
        QCOMPARE(setUp.result(), false);
        QCOMPARE(SdkControl::calls(QStringLiteral("StartTalk")).value(0).result, 0);
        QCOMPARE(SdkControl::standingTalks(), QStringList());
        QCOMPARE(SdkControl::talksInSetUp(), QStringList());
    }

    // A hang-up while the call is being placed already finds the set-up's
    // talk current: it ends it through the SDK, and the set-up, hung up,
    // answers false though the SDK answered 0; it ends nothing twice.
    void hangUpDuringSetUp()
    {
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        SdkControl::setStartTalkResult(0, 20000);
        QFuture<bool> setUp = QtConcurrent::run(&*engine, &VideoIntercomManager::startTalk,
                                                kDoorStation, &countFrames, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(SdkControl::talksInSetUp(), QStringList{"1001"}, 5000);

        engine->stopTalk(kDoorStation);
        const QVector<SdkCall> stops = SdkControl::calls(QStringLiteral("StopTalk"));
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].client, pcHandle());
        QCOMPARE(stops[0].number, QStringLiteral("1001"));
        QTRY_VERIFY_WITH_TIMEOUT(setUp.isFinished(), 5000);
        QCOMPARE(setUp.result(), false);
        QCOMPARE(SdkControl::calls(QStringLiteral("StartTalk")).value(0).result, 0);
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 1);
        QVERIFY(!isCurrentTalk(*engine, kDoorStation));
        QCOMPARE(SdkControl::standingTalks(), QStringList());
    }

    // The hang-up comes after the engine has made the set-up's talk current,
    // but before the SDK holds the call (StartTalk held on its entry): the
    // SDK finds nothing to end. The set-up honours the hang-up once the SDK
    // returns: it ends the call it rang and answers false; no talk stands.
    void hangUpBeforeTheSdkHoldsTheCall()
    {
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        SdkControl::holdStartTalk(true);
        QFuture<bool> setUp = QtConcurrent::run(&*engine, &VideoIntercomManager::startTalk,
                                                kDoorStation, &countFrames, nullptr);
        QVERIFY(SdkControl::waitForHeldStartTalk());

        engine->stopTalk(kDoorStation);
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 1);
        QVERIFY(SdkControl::calls(QStringLiteral("StopTalk")).value(0).result != 0);
        SdkControl::holdStartTalk(false);
        QCOMPARE(finishedOnWorker(setUp), false);
        QCOMPARE(SdkControl::calls(QStringLiteral("StartTalk")).value(0).result, 0);
        QCOMPARE(SdkControl::standingTalks(), QStringList());
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 2);
        QVERIFY(!isCurrentTalk(*engine, kDoorStation));
    }

    // The hang-up, or the owner giving the set-up up, comes while the set-up
    // has not reached the SDK yet (held at the server core's look-up of the
    // device's number): the set-up stops before the SDK call, and the device
    // is never rung.
    void givenUpBeforeTheSdkCall_data()
    {
        QTest::addColumn<bool>("hangUp");
        QTest::newRow("hang-up for the device") << true;
        QTest::newRow("given up by its owner") << false;
    }

    void givenUpBeforeTheSdkCall()
    {
        QFETCH(bool, hangUp);
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        VideoIntercomManager *const pEngine = engine.get();
        auto givenUp = std::make_shared<std::atomic<bool>>(false);
        SdkControl::holdNumberLookUp(kDoorStation);
        QFuture<bool> setUp = QtConcurrent::run([pEngine, givenUp] {
            return pEngine->startTalkUnlessGivenUp(kDoorStation, &countFrames, nullptr,
                                                   [givenUp] { return givenUp->load(); });
        });
        QVERIFY(SdkControl::waitForHeldNumberLookUp());

        WarningRecorder recorder;
        if (hangUp)
            engine->stopTalk(kDoorStation);
        else
            *givenUp = true;
        QVERIFY(!recorder.warnings().contains(QStringLiteral("stop talk with invalid id 0:11")));
        SdkControl::holdNumberLookUp(0);
        QCOMPARE(finishedOnWorker(setUp), false);
        QCOMPARE(SdkControl::callCount(QStringLiteral("StartTalk")), 0);
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 0);
        QVERIFY(!isCurrentTalk(*engine, kDoorStation));
    }

    // A hang-up on this thread races the set-up on a worker, at random
    // moments around the one at which the set-up's talk becomes current.
    // However they meet, a set-up that answers true leaves the talk current
    // for the window's own hang-up, and no talk stays up after it.
    void hangUpRacingTheSetUp()
    {
        HostSandbox host;
        auto engine = engineWithPc(Registered);
        QVERIFY(engine);
        QRandomGenerator random(18);
        const int kRounds = 300;
        for (int round = 0; round < kRounds; ++round) {
            QFuture<bool> setUp = QtConcurrent::run(&*engine, &VideoIntercomManager::startTalk,
                                                    kDoorStation, &countFrames, nullptr);
            while (!setUp.isFinished() && !isCurrentTalk(*engine, kDoorStation)) {
            }
            const int spins = int(random.bounded(3000));
            for (volatile int i = 0; i < spins; ++i) {
            }
            engine->stopTalk(kDoorStation);
            // Its talk was current, so the set-up runs on the worker already:
            // waiting on it here cannot take the task over.
            setUp.waitForFinished();
            const bool placed = setUp.result();
            if (placed)
                engine->stopTalk(kDoorStation);
            QVERIFY2(SdkControl::standingTalks().isEmpty(),
                     qPrintable(QStringLiteral("a talk stands after round %1").arg(round)));
        }
    }

    void lookUps_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("device");

        QTest::newRow("known") << "1001" << qint64(kDoorStation);
        QTest::newRow("unknown") << "4711" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }

    void lookUps()
    {
        QFETCH(QString, number);
        QFETCH(qint64, device);
        HostSandbox host;
        auto engine = engineWithPc(NoClient);
        QCOMPARE(engine->getDevIdForNum(number), int64_t(device));
        QCOMPARE(engine->getNumForDevId(device), device == -1 ? QStringLiteral("###") : number);
    }
};

QTEST_GUILESS_MAIN(tst_EngineTalk)
#include "tst_engine_talk.moc"
