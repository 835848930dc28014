#include "TalkTestSite.h"

#include <BusyPool.h>
#include <PluginHostControl.h>
#include <SystemControl.h>
#include <TimerTicks.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <functional>

using namespace KestravaControl;
using namespace TalkTest;

namespace {

// Starts the window's outgoing set-up and runs step once the set-up waits in
// its nested event loop; answers what the start answered. The step goes with
// this call if the start returns first, so it never reaches a dead frame.
bool startWhileSetUpWaits(TalkDialog *window, const std::function<void()> &step)
{
    QObject context;
    QMetaObject::invokeMethod(&context, step, Qt::QueuedConnection);
    return window->startVideoIntercom();
}

} // namespace

// A call in the talk window from its start to its end, through the real call
// engine and the stand-in's SDK and video widget on their own threads.
class tst_TalkCall : public QObject
{
    Q_OBJECT

private:
    static bool talkStands() { return !SdkControl::standingTalks().isEmpty(); }

private slots:
    void initTestCase() { registerMetaTypes(); }

    void anAnsweredCallRunsUntilTheStationHangsUp()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);
        QVERIFY(site.stationCalls());

        QVERIFY(window->acceptVideoIntercom());
        QVERIFY(window->isTalkEstablished());
        QVERIFY(talkStands());
        const RealPlayState video = videoStateOf(*window);
        QVERIFY(video.open);
        QCOMPARE(video.cameraId, QStringLiteral("11$1$0$0"));
        QVERIFY(video.microphoneRunning);
        Calculagraph *clock = clockOf(*window);
        QVERIFY(clock->isVisible());
        // The clock's second, made by its thread timer on request.
        QVERIFY(KestravaControl::tickThreadTimers() >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(clock->GetElapsedSeconds() >= 1, 3000);
        QVERIFY(records.isEmpty());

        QVERIFY(SdkControl::deviceHangsUp(QString::fromLatin1(kStationNumber)));
        QTRY_COMPARE_WITH_TIMEOUT(videoStateOf(*window).wndText,
                                  QStringLiteral("Will close after 1 second!"), 2000);
        QVERIFY(!videoStateOf(*window).open);
        QVERIFY(!videoStateOf(*window).microphoneRunning);
        QVERIFY(closes.isEmpty());
        const int64_t talked = clock->GetElapsedSeconds();

        // The window closes one second later: its timer's tick, made here.
        QTimer *delayClose = delayCloseTimerOf(*window);
        QVERIFY(delayClose && delayClose->isActive());
        QCOMPARE(delayClose->interval(), 1000);
        QCoreApplication::processEvents();
        QVERIFY(closes.isEmpty());
        QVERIFY(FireTimer(delayClose));
        QVERIFY(closes.count() == 1 || closes.wait(3000));
        QVERIFY(!window->isVisible());
        QCOMPARE(records.count(), 1);
        const TarvelModel::VIRecordInfo record = recordAt(records, 0);
        QCOMPARE(records.at(0).at(1).toBool(), false);
        QCOMPARE(record.emStatus, TarvelModel::VIStatus_Success);
        QCOMPARE(record.nDevUniqueID, kStation);
        QCOMPARE(record.strDevName, std::string("Gate A"));
        QCOMPARE(record.nBeginTime, site.startTime.toSecsSinceEpoch());
        QCOMPARE(record.nTalkTime, talked);
        QVERIFY(record.nTalkTime >= 1);
        QCOMPARE(clock->GetElapsedSeconds(), talked); // stopped with the talk
    }

    void theStationGoingOfflineEndsTheTalkLikeAHangUp()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());

        window->onVIClientStateChanage(kStation, false);
        QVERIFY(!talkStands());
        QVERIFY(!videoStateOf(*window).open);
        QCOMPARE(videoStateOf(*window).wndText, QStringLiteral("Will close after 1 second!"));
        QTimer *delayClose = delayCloseTimerOf(*window);
        QVERIFY(delayClose && delayClose->isActive());
        QCOMPARE(delayClose->interval(), 1000);
        QVERIFY(FireTimer(delayClose));
        QVERIFY(closes.count() == 1 || closes.wait(3000));
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Success);
    }

    void notificationsForOthersChangeNothing_data()
    {
        QTest::addColumn<qint64>("device");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("online");
        QTest::newRow("another device hangs up") << qint64(12) << 6 << true;
        QTest::newRow("the station cancels") << qint64(kStation) << 3 << true;
        QTest::newRow("the station invites") << qint64(kStation) << 1 << true;
        QTest::newRow("another device goes offline") << qint64(12) << 0 << false;
        QTest::newRow("the station is online") << qint64(kStation) << 0 << true;
    }

    void notificationsForOthersChangeNothing()
    {
        QFETCH(qint64, device);
        QFETCH(int, state);
        QFETCH(bool, online);
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());

        if (state == 0)
            window->onVIClientStateChanage(device, online);
        else
            window->onVIStateChanage(device, static_cast<VideoIntercomState>(state));
        // No delayed close is under way, and nothing else ends the talk.
        QCoreApplication::processEvents();
        QTimer *delayClose = delayCloseTimerOf(*window);
        QVERIFY(delayClose);
        QVERIFY(!delayClose->isActive());
        QVERIFY(talkStands());
        QVERIFY(videoStateOf(*window).open);
        QVERIFY(videoStateOf(*window).microphoneRunning);
        QVERIFY(window->isVisible());
        QVERIFY(records.isEmpty());
        QVERIFY(closes.isEmpty());
    }

    // The page's shut-down ends the call in hand.
    void finishAndCloseEndsTheTalk()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());

        window->finishAndClose();
        QVERIFY(!window->isVisible());
        QVERIFY(!talkStands());
        QVERIFY(!videoStateOf(*window).open);
        QVERIFY(!videoStateOf(*window).microphoneRunning);
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Success);
        QVERIFY(!closes.isEmpty());
    }

    void withoutAnEngineNoCallStarts_data()
    {
        QTest::addColumn<bool>("outgoing");
        QTest::newRow("answer") << false;
        QTest::newRow("call") << true;
    }

    void withoutAnEngineNoCallStarts()
    {
        QFETCH(bool, outgoing);
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        window->setVideoIntercomManager(nullptr);
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QVERIFY(!(outgoing ? window->startVideoIntercom() : window->acceptVideoIntercom()));
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
        window->close();
        QCOMPARE(records.count(), 1);
    }

    void theEngineRefusingToAnswerFailsTheCall()
    {
        Site site;
        QVERIFY(site.isReady());
        SdkControl::setAcceptTalkResult(Corvex::EM_SIPRETURN_FAILED);
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QVERIFY(site.stationCalls());

        QVERIFY(!window->acceptVideoIntercom());
        QVERIFY(!window->isVideoOpened());
        QVERIFY(!videoStateOf(*window).open);
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
        QCOMPARE(recordAt(records, 0).nTalkTime, int64_t(0));
    }

    void aMediaFailureAfterTheAnswerStopsTheTalk_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("video") << "OpenVideo"
                               << QStringList{"OpenVideo failed, ret is 7", "open video failed!"};
        QTest::newRow("microphone")
            << "StartAudioCodec" << QStringList{"start audio codec failed!"};
    }

    void aMediaFailureAfterTheAnswerStopsTheTalk()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, warnings);
        Site site;
        QVERIFY(site.isReady());
        setMediaFailure(operation, 7);
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QVERIFY(site.stationCalls());

        WarningRecorder recorder;
        QVERIFY(!window->acceptVideoIntercom());
        // Each warning goes to the module's category, and its message
        // context names the window's media start.
        const QList<WarningRecorder::Warning> written = recorder.records();
        for (const QString &warning : warnings) {
            const auto place = std::find_if(written.begin(), written.end(),
                                            [&](const auto &p) { return p.message == warning; });
            QVERIFY2(place != written.end(), qPrintable(warning));
            QCOMPARE(place->category, QStringLiteral("kestrava"));
            QVERIFY2(place->file.endsWith(QStringLiteral("UI/TalkDialog.cpp")),
                     qPrintable(place->file));
            QVERIFY(place->line > 0);
            QVERIFY2(place->function.contains(QStringLiteral("TalkDialog::establishTalk(")),
                     qPrintable(place->function));
        }
        QCOMPARE(SdkControl::callCount(QStringLiteral("AcceptTalk")), 1);
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 1);
        QVERIFY(!talkStands());
        QVERIFY(!videoStateOf(*window).open);
        QVERIFY(!videoStateOf(*window).microphoneRunning);
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);

        // The page closes the failed window: nothing is emitted twice.
        window->close();
        QCOMPARE(records.count(), 1);
    }

    void anOutgoingCallIsPlacedWhileTheGuiThreadServesEvents()
    {
        Site site;
        QVERIFY(site.isReady());
        // The SDK holds the call until this thread's timer, served
        // meanwhile, lets it go on.
        SdkControl::holdStartTalk(true);
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        bool servedMeanwhile = false;
        QTimer release;
        connect(&release, &QTimer::timeout, window.get(), [&] {
            if (SdkControl::heldStartTalks() == 0)
                return;
            servedMeanwhile = true;
            release.stop();
            SdkControl::holdStartTalk(false);
        });
        release.start(1);

        QVERIFY(window->startVideoIntercom());
        QVERIFY(servedMeanwhile);
        QCOMPARE(SdkControl::calls(QStringLiteral("StartTalk")).value(0).number,
                 QString::fromLatin1(kStationNumber));
        QVERIFY(SdkControl::calls(QStringLiteral("StartTalk")).value(0).thread !=
                QThread::currentThreadId());
        QVERIFY(window->isTalkEstablished());
        QVERIFY(talkStands());
        QVERIFY(videoStateOf(*window).open);
        QVERIFY(videoStateOf(*window).microphoneRunning);
        QVERIFY(records.isEmpty());

        window->close();
        QVERIFY(!talkStands());
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Success);
    }

    void theEngineRefusingToPlaceTheCallFailsIt()
    {
        Site site;
        QVERIFY(site.isReady());
        SdkControl::setStartTalkResult(Corvex::EM_SIPRETURN_FAILED, 0);
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);

        QVERIFY(!window->startVideoIntercom());
        QVERIFY(!videoStateOf(*window).open);
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
        // The page closes it: the set-up still counts as pending, so no sgnClose.
        window->close();
        QCOMPARE(records.count(), 1);
        QVERIFY(closes.isEmpty());
    }

    // The operator closes the window (or the page destroys it) while the
    // call is being set up. Either the engine already holds the talk when the
    // window hangs up, or the set-up still waits for a worker of the pool:
    // then it never runs, and nothing reaches the SDK. In both cases no talk
    // may stay up, and the window's wait ends at once.
    void endingTheWindowDuringTheSetUpLeavesNoTalk_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<bool>("lateSuccess");
        QTest::newRow("closed, set-up in the engine") << false << false;
        QTest::newRow("closed, set-up still queued") << false << true;
        QTest::newRow("destroyed, set-up in the engine") << true << false;
        QTest::newRow("destroyed, set-up still queued") << true << true;
    }

    void endingTheWindowDuringTheSetUpLeavesNoTalk()
    {
        QFETCH(bool, destroy);
        QFETCH(bool, lateSuccess);
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);

        // Still queued: the only worker is busy until the window has hung up.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int poolSize = pool->maxThreadCount();
        QSemaphore blockerStarted;
        QSemaphore releaseBlocker;
        QFuture<void> blocker;
        if (lateSuccess) {
            pool->setMaxThreadCount(1);
            blocker = QtConcurrent::run(pool, [&] {
                blockerStarted.release();
                releaseBlocker.tryAcquire(1, 10000);
            });
            QVERIFY(blockerStarted.tryAcquire(1, 5000));
            SdkControl::setStartTalkResult(0, 0);
        } else {
            SdkControl::setStartTalkResult(0, 5000);
        }

        // The window ends while its wait runs: once the SDK holds the set-up,
        // or (still queued) a moment after the wait began.
        TalkDialog *raw = window.get();
        QTimer end;
        end.setSingleShot(lateSuccess);
        connect(&end, &QTimer::timeout, raw, [&] {
            if (!lateSuccess && SdkControl::talksInSetUp().isEmpty())
                return;
            end.stop();
            if (destroy) {
                window.release()->deleteLater();
            } else {
                raw->close();
                releaseBlocker.release();
            }
        });
        end.start(lateSuccess ? 20 : 1);
        QElapsedTimer setUp;
        setUp.start();
        const bool placed = raw->startVideoIntercom();
        releaseBlocker.release();
        blocker.waitForFinished();
        pool->setMaxThreadCount(poolSize);

        QVERIFY(!placed);
        QVERIFY(setUp.elapsed() < 4000);
        QVERIFY(!talkStands());
        QVERIFY(SdkControl::talksInSetUp().isEmpty());
        if (lateSuccess) {
            QCOMPARE(SdkControl::callCount(QStringLiteral("StartTalk")), 0);
        } else {
            QCOMPARE(SdkControl::callCount(QStringLiteral("StartTalk")), 1);
            QVERIFY(SdkControl::callCount(QStringLiteral("StopTalk")) >= 1);
        }
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
        QVERIFY(closes.isEmpty());
        if (destroy) {
            QVERIFY(!window);
        } else {
            // The page then closes and releases the window.
            window->close();
            window.reset();
            QCOMPARE(records.count(), 1);
        }
        // No media may reach the window that is gone: once the pool has run
        // what was queued, no talk's media thread is left to send a frame.
        const int frames = SdkControl::mediaFrameCount();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QVERIFY(!talkStands());
        QCOMPARE(SdkControl::mediaThreadsRunning(), 0);
        QCOMPARE(SdkControl::mediaFrameCount(), frames);
    }

    // The operator closes the window after the engine has made the set-up's
    // talk current but before the SDK holds the call (StartTalk held on its
    // entry): the window's hang-up finds nothing in the SDK. The call that
    // the SDK then places must not stay up with the closed window as the
    // user of its media.
    void closingBeforeTheSdkHoldsTheCallLeavesNoTalk()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        SdkControl::holdStartTalk(true);
        TalkDialog *raw = window.get();
        bool held = false;
        QVERIFY(!startWhileSetUpWaits(raw, [&] {
            held = SdkControl::waitForHeldStartTalk();
            raw->close();
            SdkControl::holdStartTalk(false);
        }));

        QVERIFY(held);
        QCOMPARE(SdkControl::calls(QStringLiteral("StartTalk")).value(0).result, 0);
        QCOMPARE(SdkControl::standingTalks(), QStringList());
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
        window.reset();
        QCOMPARE(SdkControl::standingTalks(), QStringList());
    }

    // The window is destroyed while its set-up is inside the SDK, held on
    // StartTalk's entry before the SDK holds the call; maybe the operator
    // closed it first. Its destructor must return while the call is still
    // held: the hold is released only after it has. The SDK then places the
    // call with the window gone: the set-up ends it itself, and the media the
    // SDK hands over meanwhile reach no freed window.
    void destroyedWhileTheSdkPlacesTheCall_data()
    {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("destroyed") << false;
        QTest::newRow("closed, then destroyed") << true;
    }

    void destroyedWhileTheSdkPlacesTheCall()
    {
        QFETCH(bool, closedFirst);
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        SdkControl::holdStartTalk(true);
        TalkDialog *raw = window.get();
        bool held = false;
        bool heldWhileDestroyed = false;
        QVERIFY(!startWhileSetUpWaits(raw, [&] {
            held = SdkControl::waitForHeldStartTalk();
            if (closedFirst)
                raw->close();
            window.reset();
            heldWhileDestroyed = SdkControl::heldStartTalks() == 1;
            SdkControl::holdStartTalk(false);
        }));

        QVERIFY(held);
        QVERIFY2(heldWhileDestroyed, "the window's end waited for the SDK");
        QVERIFY(!window);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        // The SDK placed the call, and the set-up ended it on its own thread.
        const QVector<SdkCall> starts = SdkControl::calls(QStringLiteral("StartTalk"));
        QCOMPARE(starts.size(), 1);
        QCOMPARE(starts.at(0).result, 0);
        const QVector<SdkCall> stops = SdkControl::calls(QStringLiteral("StopTalk"));
        QVERIFY(!stops.isEmpty());
        QCOMPARE(stops.last().result, int(Corvex::EM_SIPRETURN_SUCCESS));
        QCOMPARE(stops.last().thread, starts.at(0).thread);
        QCOMPARE(SdkControl::standingTalks(), QStringList());
        QCOMPARE(SdkControl::talksInSetUp(), QStringList());
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
    }

    // As above, and the call the SDK places once the window has gone stays
    // up while its media flow: the set-up, back from the SDK, waits for the
    // engine's lock, which another caller holds (a look-up held under it).
    // Every frame meanwhile finds the window's sink detached; a frame that
    // reached the freed window would be a use after free. Then the set-up
    // ends the call.
    void mediaOfACallPlacedAfterTheWindowWentReachNoWindow()
    {
        Site site;
        QVERIFY(site.isReady());
        const int64_t kOther = 12; // a look-up that the engine makes under its lock
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        SdkControl::holdStartTalk(true);
        TalkDialog *raw = window.get();
        bool held = false;
        bool heldWhileDestroyed = false;
        bool engineLockTaken = false;
        bool framesCame = false;
        QFuture<void> lockHolder;
        QVERIFY(!startWhileSetUpWaits(raw, [&] {
            held = SdkControl::waitForHeldStartTalk();
            window.reset();
            heldWhileDestroyed = SdkControl::heldStartTalks() == 1;
            SdkControl::holdNumberLookUp(kOther);
            VideoIntercomManager *engine = site.engine.get();
            lockHolder = QtConcurrent::run(
                [engine, kOther] { engine->RejectTalk(kOther, Corvex::RejectReason_Busy); });
            engineLockTaken = SdkControl::waitForHeldNumberLookUp();
            const int frames = SdkControl::mediaFrameCount();
            SdkControl::holdStartTalk(false);
            framesCame = SdkControl::waitForMediaFrames(frames + 3);
            SdkControl::holdNumberLookUp(0);
        }));
        lockHolder.waitForFinished();

        QVERIFY(held);
        QVERIFY2(heldWhileDestroyed, "the window's end waited for the SDK");
        QVERIFY(engineLockTaken);
        QVERIFY(framesCame);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(SdkControl::calls(QStringLiteral("StartTalk")).value(0).result, 0);
        // Ended in the SDK, its media thread joined.
        QCOMPARE(SdkControl::standingTalks(), QStringList());
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
    }

    // The window is destroyed while its set-up has begun but not reached the
    // SDK (held at the server core's look-up of the station's number): the
    // destructor does not wait for the set-up, which then stops before the
    // SDK call; the station is never rung.
    void destroyedBeforeTheSetUpReachesTheSdk()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        SdkControl::holdNumberLookUp(kStation);
        TalkDialog *raw = window.get();
        bool held = false;
        bool heldWhileDestroyed = false;
        QVERIFY(!startWhileSetUpWaits(raw, [&] {
            held = SdkControl::waitForHeldNumberLookUp();
            window.reset();
            heldWhileDestroyed = SdkControl::heldNumberLookUps() == 1;
            SdkControl::holdNumberLookUp(0);
        }));

        QVERIFY(held);
        QVERIFY2(heldWhileDestroyed, "the window's end waited for the set-up");
        QVERIFY(!window);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(SdkControl::callCount(QStringLiteral("StartTalk")), 0);
        QVERIFY(!talkStands());
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
    }

    // The page releases its engine while the window still waits for the
    // set-up, which has already succeeded: then the window goes, from inside
    // that wait. Either the page finished the window first (its UnInit order)
    // or not; the window's end must not reach for the engine that is gone.
    void theWindowGoingAfterTheEngineLeavesItAlone_data()
    {
        QTest::addColumn<bool>("finishedFirst");
        QTest::newRow("finished, engine gone, window gone") << true;
        QTest::newRow("engine gone, window gone unfinished") << false;
    }

    void theWindowGoingAfterTheEngineLeavesItAlone()
    {
        QFETCH(bool, finishedFirst);
        Site site;
        QVERIFY(site.isReady());
        SdkControl::setStartTalkResult(0, 0);
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);

        // Queued before the set-up starts, so it runs in the window's wait
        // ahead of the set-up's own end, which it waits for.
        bool setUpDone = false;
        bool talkWasPlaced = false;
        TalkDialog *raw = window.get();
        QVERIFY(!startWhileSetUpWaits(raw, [&] {
            setUpDone = QThreadPool::globalInstance()->waitForDone(5000);
            talkWasPlaced = talkStands();
            if (finishedFirst)
                raw->finishAndClose();
            site.engine->stop();
            site.engine.reset();
            window.reset();
        }));

        QVERIFY(setUpDone);
        QVERIFY(talkWasPlaced);
        QVERIFY(!window);
        QVERIFY(!talkStands());
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
        QVERIFY(closes.isEmpty());
    }

    // The pool is busy (the host shares it), so the set-up still waits in its
    // queue when the engine goes from inside the window's wait, and maybe the
    // window after it. The set-up must never run: neither on the worker once
    // the pool frees up, nor on this thread when the window's end waits for
    // it; nothing reaches the SDK.
    void aQueuedSetUpNeverRunsOnceTheEngineIsGone_data()
    {
        QTest::addColumn<QString>("teardown");
        QTest::newRow("window finished, engine gone, window released") << "unload";
        QTest::newRow("engine gone, the pool frees up") << "engine";
        QTest::newRow("engine gone, window destroyed") << "destroy";
    }

    void aQueuedSetUpNeverRunsOnceTheEngineIsGone()
    {
        QFETCH(QString, teardown);
        Site site;
        QVERIFY(site.isReady());
        SdkControl::setStartTalkResult(0, 0);
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        BusyPool pool;
        QVERIFY(pool.isBusy());

        TalkDialog *raw = window.get();
        QVERIFY(!startWhileSetUpWaits(raw, [&] {
            if (teardown == QLatin1String("unload"))
                raw->finishAndClose();
            site.engine->stop();
            site.engine.reset();
            if (teardown == QLatin1String("unload"))
                window.release()->deleteLater();
            else if (teardown == QLatin1String("destroy"))
                window.reset();
            else
                pool.release();
        }));
        QVERIFY(pool.release());

        QCOMPARE(SdkControl::callCount(QStringLiteral("StartTalk")), 0);
        QVERIFY(!talkStands());
        if (window) {
            QCOMPARE(records.count(), 1);
            window.reset();
        }
        QCOMPARE(SdkControl::mediaFrameCount(), 0);
    }
};

QTEST_MAIN(tst_TalkCall)
#include "tst_talk_call.moc"
