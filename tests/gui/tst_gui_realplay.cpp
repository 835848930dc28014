#include <DeviceControl.h>
#include <HostSandbox.h>
#include <MediaControl.h>
#include <Wait.h>

#include <Pelm/PelmComponent.h>
#include <media/QMiniLocalRecordPlayer.h>
#include <media/QRealPlayCtrl.h>
#include <media/QRealPlayFunction.h>

#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

const char *kCamera = "4711$1$0$0";

// What the microphone callback saw: frames, sizes, and the threads it ran on.
struct MicProbe
{
    std::atomic<int> frames{0};
    std::atomic<int> badSize{0};
    std::atomic<int> onGuiThread{0};
    std::atomic<int> afterStop{0};
    std::atomic<bool> stopped{false};
    Qt::HANDLE guiThread = nullptr;
};

void micCallback(char *data, unsigned long len, void *user)
{
    auto *probe = static_cast<MicProbe *>(user);
    if (!data || len != 320)
        ++probe->badSize;
    if (QThread::currentThreadId() == probe->guiThread)
        ++probe->onGuiThread;
    if (probe->stopped.load())
        ++probe->afterStop;
    // A slow consumer: the stop must still wait for this call to end.
    QThread::msleep(3);
    ++probe->frames;
}

} // namespace

class tst_GuiRealPlay : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;
    std::unique_ptr<QRealPlayCtrl> m_video;

    void openVideo()
    {
        QSignalSpy first(m_video.get(), &QRealPlayCtrl::sgnFirstIFrameOccur);
        QCOMPARE(m_video->OpenVideo(1, kCamera, 1, -1, true, false, true, -1, -1, true), 0);
        QVERIFY(first.wait(3000));
    }

private slots:
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        // Pictures at a fast pace: the cases wait on picture counts, not on time.
        KestravaControl::setFirstFrameDelay(1);
        KestravaControl::setFrameInterval(10);
        m_video = std::make_unique<QRealPlayCtrl>(nullptr, false, false);
        m_video->resize(640, 360);
        m_video->show();
    }

    void cleanup()
    {
        m_video.reset();
        m_host.reset();
    }

    void firstFrameIsAnnouncedOnceAndReplacesTheWaitingText()
    {
        KestravaControl::SiteDevice gate;
        gate.id = 4711;
        gate.name = "Main Gate";
        gate.hostType = 10;
        QVERIFY(KestravaControl::addDevice(gate));
        m_video->SplitVideoClient(1);
        m_video->m_pRealPlayFunction->ReadSplitInfoFromXML();
        m_video->setWndText(-1, QStringLiteral("Call waiting..."));
        QCOMPARE(KestravaControl::realPlayState(m_video.get()).wndText,
                 QStringLiteral("Call waiting..."));
        QSignalSpy first(m_video.get(), &QRealPlayCtrl::sgnFirstIFrameOccur);
        QCOMPARE(m_video->OpenVideo(1, kCamera, 1, -1, true, false, true, -1, -1, true), 0);
        QCOMPARE(first.count(), 0); // never inside the open call
        QVERIFY(first.wait(3000));
        QTRY_VERIFY_WITH_TIMEOUT(KestravaControl::realPlayState(m_video.get()).framesShown > 3,
                                 5000);
        QCOMPARE(first.count(), 1); // once, however many pictures follow
        const KestravaControl::RealPlayState state = KestravaControl::realPlayState(m_video.get());
        QVERIFY(state.open);
        QCOMPARE(state.cameraId, QString::fromLatin1(kCamera));
        QCOMPARE(state.deviceName, QStringLiteral("Main Gate"));
        QVERIFY(state.framesShown > 1);
        QVERIFY(state.wndText.isEmpty());
        QVERIFY(state.splitInfoRead);

        QCOMPARE(m_video->CloseAllWnd(), 0);
        QVERIFY(!KestravaControl::realPlayState(m_video.get()).open);
        m_video->setWndText(-1, QStringLiteral("Will close after 1 second!"));
        QCOMPARE(KestravaControl::realPlayState(m_video.get()).wndText,
                 QStringLiteral("Will close after 1 second!"));
    }

    void badCameraIdsOpenNothing_data()
    {
        QTest::addColumn<QByteArray>("cameraId");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("no channel") << QByteArray("4711$1");
        QTest::newRow("not a number") << QByteArray("abc$1$0$0");
    }

    void badCameraIdsOpenNothing()
    {
        QFETCH(QByteArray, cameraId);
        QVERIFY(m_video->OpenVideo(1, cameraId.constData(), 1, -1, true, false, true, -1, -1,
                                   true) != 0);
        QVERIFY(m_video->OpenVideo(1, nullptr, 1, -1, true, false, true, -1, -1, true) != 0);
        QVERIFY(!KestravaControl::realPlayState(m_video.get()).open);
    }

    void captureGivesTheCurrentPicture()
    {
        QPixmap picture;
        QVERIFY(!m_video->Capture(-1, 1, picture)); // nothing open
        QVERIFY(picture.isNull());
        openVideo();
        QVERIFY(m_video->Capture(-1, 1, picture));
        QCOMPARE(picture.size(), QSize(960, 540));
        KestravaControl::setMediaFailure(QStringLiteral("Capture"), 1);
        QPixmap refused;
        QVERIFY(!m_video->Capture(-1, 1, refused));
        QVERIFY(refused.isNull());
    }

    void scriptedFailures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("open") << "OpenVideo";
        QTest::newRow("start record") << "StartRecordVideo";
        QTest::newRow("stop record") << "StopRecordVideo";
        QTest::newRow("start microphone") << "StartAudioCodec";
        QTest::newRow("stop microphone") << "StopAudioCodec";
        QTest::newRow("close") << "CloseAllWnd";
        QTest::newRow("decode") << "DecodeAudioData";
    }

    // Each operation answers the scripted code, and a stop that reports a
    // failure still stops.
    void scriptedFailures()
    {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        const QByteArray path = (dir.path() + QStringLiteral("/VI_Record_1.brx")).toLocal8Bit();
        MicProbe probe;
        probe.guiThread = QThread::currentThreadId();
        if (operation != QLatin1String("OpenVideo"))
            openVideo();
        if (operation == QLatin1String("StopRecordVideo"))
            QCOMPARE(m_video->StartRecordVideo(-1, path.constData()), 0);
        if (operation == QLatin1String("StopAudioCodec"))
            QCOMPARE(m_video->StartAudioCodec(-1, micCallback, &probe), 0);

        KestravaControl::setMediaFailure(operation, 77);
        char audio[160] = {};
        int result = 0;
        if (operation == QLatin1String("OpenVideo"))
            result = m_video->OpenVideo(1, kCamera, 1, -1, true, false, true, -1, -1, true);
        else if (operation == QLatin1String("StartRecordVideo"))
            result = m_video->StartRecordVideo(-1, path.constData());
        else if (operation == QLatin1String("StopRecordVideo"))
            result = m_video->StopRecordVideo(-1);
        else if (operation == QLatin1String("StartAudioCodec"))
            result = m_video->StartAudioCodec(-1, micCallback, &probe);
        else if (operation == QLatin1String("StopAudioCodec"))
            result = m_video->StopAudioCodec(-1);
        else if (operation == QLatin1String("CloseAllWnd"))
            result = m_video->CloseAllWnd();
        else
            result = m_video->DecodeAudioData(-1, audio, sizeof audio);
        QCOMPARE(result, 77);

        const KestravaControl::RealPlayState state = KestravaControl::realPlayState(m_video.get());
        QVERIFY(!state.microphoneRunning);
        QVERIFY(!state.recording);
        QCOMPARE(state.framesDecoded, qint64(0));
        if (operation == QLatin1String("OpenVideo"))
            QVERIFY(!state.open);

        KestravaControl::setMediaFailure(operation, 0);
        if (operation == QLatin1String("DecodeAudioData")) {
            QCOMPARE(m_video->DecodeAudioData(-1, audio, sizeof audio), 0);
            QCOMPARE(KestravaControl::realPlayState(m_video.get()).framesDecoded, qint64(1));
        }
    }

    void serviceSettersTakeTheServiceEvenWhenTheyReportAFailure()
    {
        Pelm::IRenderComponent render;
        KestravaControl::setMediaFailure(QStringLiteral("SetRenderModule"), 5);
        QCOMPARE(m_video->SetRenderModule(&render), 5);
        QVERIFY(KestravaControl::realPlayState(m_video.get()).componentsAttached);
        m_video->DetachComponent();
        QVERIFY(!KestravaControl::realPlayState(m_video.get()).componentsAttached);
        QCOMPARE(m_video->SetRenderModule(nullptr), 5);
        KestravaControl::setMediaFailure(QStringLiteral("SetRenderModule"), 0);
        QCOMPARE(m_video->SetRenderModule(&render), 0);
    }

    void playerFailuresStillClose()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/VI_Record_3.brx");
        openVideo();
        QCOMPARE(m_video->StartRecordVideo(-1, path.toLocal8Bit().constData()), 0);
        const int shownAtStart = KestravaControl::realPlayState(m_video.get()).framesShown;
        QTRY_VERIFY_WITH_TIMEOUT(
            KestravaControl::realPlayState(m_video.get()).framesShown > shownAtStart, 5000);
        QCOMPARE(m_video->StopRecordVideo(-1), 0);
        QMiniLocalRecordPlayer player;
        KestravaControl::setMediaFailure(QStringLiteral("PlayRecord"), 9);
        QCOMPARE(player.PlayRecord(path, QString()), 9);
        QVERIFY(!KestravaControl::recordPlayerState(&player).playing);
        KestravaControl::setMediaFailure(QStringLiteral("PlayRecord"), 0);
        QCOMPARE(player.PlayRecord(path, QString()), 0);
        KestravaControl::setMediaFailure(QStringLiteral("OpenSound"), 3);
        QCOMPARE(player.OpenSound(), 3);
        QVERIFY(!KestravaControl::recordPlayerState(&player).sound);
        KestravaControl::setMediaFailure(QStringLiteral("CloseRecord"), 4);
        QCOMPARE(player.CloseRecord(), 4);
        QVERIFY(!KestravaControl::recordPlayerState(&player).playing);
    }

    void microphoneStopsBeforeStopReturns()
    {
        // Frames one after the other, paced only by the slow consumer.
        KestravaControl::setMicrophoneFrameInterval(0);
        openVideo();
        // A second capture is the clock: once it has delivered six more frames,
        // a capture left running behind a stop would have delivered some too.
        QRealPlayCtrl clockWidget(nullptr, false, false);
        MicProbe clock;
        clock.guiThread = QThread::currentThreadId();
        QCOMPARE(clockWidget.StartAudioCodec(-1, micCallback, &clock), 0);
        const auto sixClockFrames = [&clock] {
            const int from = clock.frames.load();
            QTRY_VERIFY_WITH_TIMEOUT(clock.frames.load() >= from + 6, 3000);
        };
        MicProbe probe;
        probe.guiThread = QThread::currentThreadId();
        QCOMPARE(m_video->StartAudioCodec(-1, micCallback, &probe), 0);
        QVERIFY(m_video->StartAudioCodec(-1, micCallback, &probe) != 0); // already running
        QTRY_VERIFY_WITH_TIMEOUT(probe.frames.load() >= 10, 3000);
        QCOMPARE(m_video->StopAudioCodec(-1), 0);
        probe.stopped = true;
        const int atStop = probe.frames.load();
        sixClockFrames();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(probe.frames.load(), atStop);
        QCOMPARE(probe.afterStop.load(), 0);
        QCOMPARE(probe.badSize.load(), 0);
        QCOMPARE(probe.onGuiThread.load(), 0);
        QVERIFY(!KestravaControl::realPlayState(m_video.get()).microphoneRunning);
        QVERIFY(m_video->StopAudioCodec(-1) != 0); // nothing left to stop

        // Started again, and ended by the widget's destruction.
        probe.stopped = false;
        QCOMPARE(m_video->StartAudioCodec(-1, micCallback, &probe), 0);
        QTRY_VERIFY_WITH_TIMEOUT(probe.frames.load() > atStop, 3000);
        m_video.reset();
        probe.stopped = true;
        const int atDestruction = probe.frames.load();
        sixClockFrames();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(probe.frames.load(), atDestruction);
        QCOMPARE(clockWidget.StopAudioCodec(-1), 0);
        QCOMPARE(clock.badSize.load(), 0);
        QCOMPARE(clock.onGuiThread.load(), 0);
    }

    void decodingIsCountedFromManyThreads()
    {
        openVideo();
        constexpr int kThreads = 4;
        constexpr int kFrames = 500;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([this] {
                char frame[160] = {};
                for (int i = 0; i < kFrames; ++i)
                    m_video->DecodeAudioData(-1, frame, sizeof frame);
            });
        for (std::thread &t : threads)
            t.join();
        const KestravaControl::RealPlayState state = KestravaControl::realPlayState(m_video.get());
        QCOMPARE(state.framesDecoded, qint64(kThreads * kFrames));
        QCOMPARE(state.bytesDecoded, qint64(kThreads * kFrames * 160));
        char frame[4] = {};
        QVERIFY(m_video->DecodeAudioData(-1, nullptr, 4) != 0);
        QVERIFY(m_video->DecodeAudioData(-1, frame, 0) != 0);
        QCOMPARE(KestravaControl::realPlayState(m_video.get()).framesDecoded,
                 qint64(kThreads * kFrames));
    }

    void recordingPlaysInTheLocalPlayer()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/VI_Record_2027.brx");
        QVERIFY(m_video->StartRecordVideo(-1, path.toLocal8Bit().constData()) != 0); // not open
        // The player shows every picture only when none comes sooner than a
        // late tick of the busy test process could catch it: 20 a second.
        KestravaControl::setFrameInterval(50);
        openVideo();
        QCOMPARE(m_video->StartRecordVideo(-1, path.toLocal8Bit().constData()), 0);
        QVERIFY(m_video->StartRecordVideo(-1, path.toLocal8Bit().constData()) != 0); // already
        QVERIFY(KestravaControl::realPlayState(m_video.get()).recording);
        const int shownAtStart = KestravaControl::realPlayState(m_video.get()).framesShown;
        QTRY_VERIFY_WITH_TIMEOUT(
            KestravaControl::realPlayState(m_video.get()).framesShown >= shownAtStart + 4, 5000);
        QCOMPARE(m_video->StopRecordVideo(-1), 0);
        QVERIFY(m_video->StopRecordVideo(-1) != 0);
        QVERIFY(!KestravaControl::realPlayState(m_video.get()).recording);

        QMiniLocalRecordPlayer player;
        player.resize(400, 300);
        player.show();
        QCOMPARE(player.PlayRecord(path, QStringLiteral("4711$0$0$0")), 0);
        player.OpenSound();
        player.SetVolume(62);
        KestravaControl::RecordPlayerState state = KestravaControl::recordPlayerState(&player);
        QVERIFY(state.playing);
        QVERIFY(state.frameCount >= 4);
        QVERIFY(state.sound);
        QCOMPARE(state.volume, 62u);
        QCOMPARE(state.param, QStringLiteral("4711$0$0$0"));
        const int frames = state.frameCount;
        QTRY_VERIFY_WITH_TIMEOUT(KestravaControl::recordPlayerState(&player).finished, 5000);
        QCOMPARE(KestravaControl::recordPlayerState(&player).framesShown, frames);
        player.CloseSound();
        player.CloseRecord();
        QVERIFY(!KestravaControl::recordPlayerState(&player).playing);
    }

    void recordingCutOffStillPlaysItsWholeFrames()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/cut.brx");
        openVideo();
        QCOMPARE(m_video->StartRecordVideo(-1, path.toLocal8Bit().constData()), 0);
        const int shownAtStart = KestravaControl::realPlayState(m_video.get()).framesShown;
        QTRY_VERIFY_WITH_TIMEOUT(
            KestravaControl::realPlayState(m_video.get()).framesShown >= shownAtStart + 3, 5000);
        QCOMPARE(m_video->StopRecordVideo(-1), 0);
        QFile file(path);
        const qint64 size = file.size();
        QVERIFY(file.resize(size - 1000)); // the end chunk and part of the last picture go
        QMiniLocalRecordPlayer player;
        QCOMPARE(player.PlayRecord(path, QStringLiteral("4711$0$0$0")), 0);
        QVERIFY(KestravaControl::recordPlayerState(&player).frameCount >= 1);
    }

    void playerRefusesWhatIsNoRecording()
    {
        QTemporaryDir dir;
        QMiniLocalRecordPlayer player;
        QVERIFY(player.PlayRecord(dir.path() + QStringLiteral("/missing.brx"), QString()) != 0);
        const QString other = dir.path() + QStringLiteral("/picture.jpg");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xff\xd8\xff\xe0 not a recording");
        file.close();
        QVERIFY(player.PlayRecord(other, QString()) != 0);
        QVERIFY(!KestravaControl::recordPlayerState(&player).playing);
    }
};

QTEST_MAIN(tst_GuiRealPlay)
#include "tst_gui_realplay.moc"
