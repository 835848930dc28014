/*
 * Takes calls with a talk window, or in one case with a bare media sink, and checks what becomes
 * of their pictures, recordings and audio frames. A typical case builds a MediaSite, saves the
 * toggles it needs, lets the station call, accepts, then clicks toggles and compares files on
 * disk, frame counters or the record carried by sgnSaveVIRec. Order matters: toggles are saved
 * before the window is made, and spies are attached before the step whose signal they count. Media
 * frames arrive on a thread other than the test's, so the cases wait on counters instead of
 * sleeping for a fixed time.
 */
#include "TalkTestSite.h"

#include <MediaControl.h>
#include <PluginHostControl.h>
#include <SystemControl.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <system/QSystem.h>

#include "TalkMediaSink.h"
#include "VIConfig.h"

#include <atomic>

using namespace KestravaControl;
using namespace TalkTest;

namespace {

// The talk site with its media at a fast pace: the cases wait on picture and
// frame counts, so none of them needs the real pace.
class MediaSite : public Site
{
public:
    MediaSite()
    {
        // Set in the constructor so that the pace holds before a case makes its window; a case can
        // still change it afterwards, as the one that sets the microphone interval to 0 does.
        setFirstFrameDelay(20);
        setFrameInterval(10);
        setMicrophoneFrameInterval(2);
    }
};

} // namespace

// What a talk carries and keeps: audio both ways under the mute toggles, the
// capture picture and the local recording (one file of each per call), and
// their refusal on a full disk.
class tst_TalkMedia : public QObject
{
    Q_OBJECT

private:
    static QPushButton *button(TalkDialog &window, const char *name)
    {
        // findChild() gives null when no button has this object name, and the callers use the
        // result at once, so the names here must follow those in the window.
        return window.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    static QStringList filesIn(const QString &hostFolder, const char *subFolder)
    {
        // A folder that does not exist lists as empty, so "nothing written" needs no folder to be
        // there.
        QDir dir(hostFolder + QLatin1Char('/') + QLatin1String(subFolder));
        QStringList paths;
        // Sorted by name and cleaned with cleanPath(), so that two listings, or a listing and a
        // cleaned path from a call record, can be compared as plain strings.
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        for (const QString &name : names)
            paths << QDir::cleanPath(dir.filePath(name));
        return paths;
    }
    static QStringList pictures()
    {
        // The folder is read from the singleton on each call, so the listing follows the setting
        // of the moment.
        return filesIn(QSystem::GetInstance()->m_strPicturePath, "VICapture");
    }
    static QStringList recordings()
    {
        return filesIn(QSystem::GetInstance()->m_strRecordPath, "VIRecord");
    }

    // File names carry the time in milliseconds: let it move on.
    static void nextMillisecond() { QTest::qWait(5); }

    // The disk-full line of the window's function: level 6, the source name
    // "UI\TalkDialog" and a line in it, the function by its bare name, no tag.
    static bool diskFullLogged(const QString &function)
    {
        const QList<PrintLogLine> lines = printLogLines();
        for (const PrintLogLine &line : lines) {
            // All the conditions have to hold for one and the same line. For "TalkDialog::capture"
            // the text must read "TalkDialog::capture InsertResource() failed, disk is full!".
            if (line.level == 6 && line.source == QLatin1String("UI\\TalkDialog") &&
                line.line > 0 && line.function == function && line.tag.isEmpty() &&
                line.text == function + QStringLiteral(" InsertResource() failed, disk is full!"))
                return true;
        }
        return false;
    }

    static bool notified(const QString &text)
    {
        // Matches the whole text, so a notice with anything added to it does not count.
        const QList<Notification> shown = notifications();
        for (const Notification &n : shown)
            if (n.text == text)
                return true;
        return false;
    }

    // Makes the window and takes the station's call in one go. It reports failure as null because
    // QVERIFY can only be used in a function returning void; callers therefore check the pointer
    // first. SetTalkConfig() has to come before it, and a spy attached to the returned window
    // misses whatever was emitted while the call was being answered.
    std::unique_ptr<TalkDialog> answeredCall(Site &site)
    {
        auto window = site.makeWindow();
        if (!site.stationCalls() || !window->acceptVideoIntercom())
            return nullptr;
        return window;
    }

private slots:
    void initTestCase() { registerMetaTypes(); }

    void autoCaptureTakesThePictureOfTheFirstKeyFrame_data()
    {
        QTest::addColumn<bool>("autoCapture");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void autoCaptureTakesThePictureOfTheFirstKeyFrame()
    {
        QFETCH(bool, autoCapture);
        MediaSite site;
        QVERIFY(site.isReady());
        // The flags are capture, record, microphone mute and mute, in that order.
        SetTalkConfig(autoCapture, false, false, false);
        auto window = site.makeWindow();
        // Attached before the call because wait() only notices a signal emitted while it is
        // running or spying has begun; a spy made after the accept could come too late for the
        // first key frame.
        QSignalSpy firstFrame(videoOf(*window), &QRealPlayCtrl::sgnFirstIFrameOccur);
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());
        QVERIFY(firstFrame.wait(3000));

        // Listed without any further wait: the picture has to be on disk by the time the wait for
        // the first key frame returns.
        const QStringList taken = pictures();
        QCOMPARE(taken.size(), autoCapture ? 1 : 0);
        // Closing ends the call and emits the record, so the record is read only after this.
        window->close();
        const QString named = QString::fromStdString(recordAt(records, 0).strPicturePath);
        if (autoCapture) {
            QVERIFY(taken.first().startsWith(QSystem::GetInstance()->m_strPicturePath));
            QVERIFY(QFileInfo(taken.first()).fileName().startsWith(QStringLiteral("VI_Capture_")));
            QVERIFY(taken.first().endsWith(QStringLiteral(".jpg")));
            QCOMPARE(QDir::cleanPath(named), taken.first());
            // Decodes the file, so an empty or broken picture under the right name still fails the
            // case.
            QVERIFY(!QImage(taken.first()).isNull());
        } else {
            QVERIFY(named.isEmpty());
        }
    }

    void aFailedAutoCaptureIsShown()
    {
        MediaSite site;
        QVERIFY(site.isReady());
        // Set before the call, because the automatic capture comes with the first key frame. The
        // case saves no toggles and relies on capture being on by default.
        setMediaFailure(QStringLiteral("Capture"), 1);
        auto window = site.makeWindow();
        QSignalSpy firstFrame(videoOf(*window), &QRealPlayCtrl::sgnFirstIFrameOccur);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());
        QVERIFY(firstFrame.wait(3000));
        QVERIFY(notified(QStringLiteral("Capture picture failed!")));
        QVERIFY(pictures().isEmpty());
    }

    void aCallKeepsOnlyItsLastPicture()
    {
        MediaSite site;
        QVERIFY(site.isReady());
        auto window = answeredCall(site);
        QVERIFY(window);
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        // The picture comes with the first key frame, some time after the accept, hence the
        // polling.
        QTRY_COMPARE_WITH_TIMEOUT(pictures().size(), 1, 3000);
        const QString first = pictures().first();

        // Without the pause both pictures could fall into the same millisecond and share a name,
        // and the comparison of second with first would fail.
        nextMillisecond();
        button(*window, "btnCapture")->click(); // off: nothing taken
        QCOMPARE(pictures(), QStringList{first});
        button(*window, "btnCapture")->click(); // on: taken at once
        // Still one file: the new picture has taken the place of the first, which is gone from the
        // folder.
        QCOMPARE(pictures().size(), 1);
        const QString second = pictures().first();
        QVERIFY(second != first);

        window->close();
        QCOMPARE(QDir::cleanPath(QString::fromStdString(recordAt(records, 0).strPicturePath)),
                 second);
    }

    void aCallKeepsOnlyItsLastRecording()
    {
        MediaSite site;
        QVERIFY(site.isReady());
        SetTalkConfig(false, true, false, false);
        auto window = answeredCall(site);
        QVERIFY(window);
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        // No wait here: unlike the picture, the recording must already run when the accept
        // returns.
        QVERIFY(videoStateOf(*window).recording);
        QCOMPARE(recordings().size(), 1);
        const QString first = recordings().first();
        QVERIFY(QFileInfo(first).fileName().startsWith(QStringLiteral("VI_Record_")));
        QVERIFY(first.endsWith(QStringLiteral(".brx")));

        nextMillisecond();
        button(*window, "btnRecord")->click(); // off: the recording stops, the file stays
        QVERIFY(!videoStateOf(*window).recording);
        QCOMPARE(recordings(), QStringList{first});
        button(*window, "btnRecord")->click(); // on: a new recording replaces it
        QVERIFY(videoStateOf(*window).recording);
        // Checked right after the click, so the earlier recording must be gone as soon as the new
        // one has started.
        QCOMPARE(recordings().size(), 1);
        const QString second = recordings().first();
        QVERIFY(second != first);

        window->close();
        QVERIFY(!videoStateOf(*window).recording);
        QCOMPARE(QDir::cleanPath(QString::fromStdString(recordAt(records, 0).strRecordPath)),
                 second);
        // Looked at after close() has stopped the recording, not while it is still being written.
        QVERIFY(QFileInfo(second).size() > 0);
    }

    void aFullDiskKeepsTheEarlierFile_data()
    {
        // The number serves twice: it picks the toggle and folder to test, and it is the resource
        // kind that setResourceRefused() is given.
        QTest::addColumn<int>("kind");
        QTest::newRow("picture") << 0;
        QTest::newRow("recording") << 1;
    }

    void aFullDiskKeepsTheEarlierFile()
    {
        QFETCH(int, kind);
        MediaSite site;
        QVERIFY(site.isReady());
        // Capture is on in both rows, but the recording row lists only recordings, so its extra
        // picture does not disturb the count.
        SetTalkConfig(true, kind == 1, false, false);
        auto window = answeredCall(site);
        QVERIFY(window);
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        const char *toggle = kind == 0 ? "btnCapture" : "btnRecord";
        // Both are static members of the same signature, so either fits one plain function pointer
        // and files() needs no object.
        const auto files = kind == 0 ? &tst_TalkMedia::pictures : &tst_TalkMedia::recordings;
        QTRY_COMPARE_WITH_TIMEOUT(files().size(), 1, 3000);
        const QString earlier = files().first();

        // Refused only now, since the earlier file has to exist before the disk counts as full.
        setResourceRefused(kind, true);
        nextMillisecond();
        // The toggle is on, so the first click switches it off and the second switches it on
        // again; it is the second that asks for a new file and is refused. The earlier file may be
        // removed only once a new one has been granted.
        button(*window, toggle)->click();
        button(*window, toggle)->click();
        QCOMPARE(files(), QStringList{earlier});
        const QString function = kind == 0 ? QStringLiteral("TalkDialog::capture")
                                           : QStringLiteral("TalkDialog::startRecordVideo");
        QVERIFY(diskFullLogged(function));
        if (kind == 1) {
            QVERIFY(notified(QStringLiteral("Local record failed.")));
            QVERIFY(!videoStateOf(*window).recording);
        }

        window->close();
        const TarvelModel::VIRecordInfo record = recordAt(records, 0);
        const std::string &named = kind == 0 ? record.strPicturePath : record.strRecordPath;
        // The record goes on naming the earlier file, not the refused one, and a full disk does
        // not turn the call into a failed one.
        QCOMPARE(QDir::cleanPath(QString::fromStdString(named)), earlier);
        QCOMPARE(record.emStatus, TarvelModel::VIStatus_Success);
    }

    void anEmptyFolderSettingWritesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("picture") << 0;
        QTest::newRow("recording") << 1;
    }

    // Without a folder setting nothing goes to the file system's root: the
    // automatic capture and recording fail with their notices.
    void anEmptyFolderSettingWritesNothing()
    {
        QFETCH(int, kind);
        MediaSite site;
        QVERIFY(site.isReady());
        // Cleared before the window is made and the call taken, so the automatic start already
        // meets the empty setting.
        if (kind == 0)
            QSystem::GetInstance()->m_strPicturePath.clear();
        else
            QSystem::GetInstance()->m_strRecordPath.clear();
        // Only the function under test is on, which is why both paths in the record must be empty
        // at the end.
        SetTalkConfig(kind == 0, kind == 1, false, false);
        auto window = site.makeWindow();
        QSignalSpy firstFrame(videoOf(*window), &QRealPlayCtrl::sgnFirstIFrameOccur);
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());
        QVERIFY(firstFrame.wait(3000));

        QVERIFY(notified(kind == 0 ? QStringLiteral("Capture picture failed!")
                                   : QStringLiteral("Local record failed.")));
        // Not even a request for a file of this kind may have been made: the empty setting has to
        // be noticed before a path is built and asked for.
        for (const ResourceRequest &request : resourceRequests())
            QVERIFY2(request.kind != kind, qPrintable(request.path));
        QVERIFY(!videoStateOf(*window).recording);
        window->close();
        const TarvelModel::VIRecordInfo record = recordAt(records, 0);
        QVERIFY(record.strPicturePath.empty());
        QVERIFY(record.strRecordPath.empty());
        QCOMPARE(record.emStatus, TarvelModel::VIStatus_Success);
    }

    void speakerMuteStopsTheReceivedAudio()
    {
        MediaSite site;
        QVERIFY(site.isReady());
        auto window = answeredCall(site);
        QVERIFY(window);
        // Waits until sound is flowing; otherwise a count that stands still after the mute would
        // prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(videoStateOf(*window).framesDecoded >= 3, 3000);
        // Frames come on a thread of their own, so the click below cannot stop them at an exact
        // frame.
        QVERIFY(SdkControl::mediaThread() != QThread::currentThreadId());

        button(*window, "btnMute")->click();
        // A frame already in the callback may still get through.
        QVERIFY(SdkControl::waitForMediaFrames(SdkControl::mediaFrameCount() + 2));
        // The baseline is read after two more frames have been handed over. If it is 6, it must
        // still be 6 once five further frames have come.
        const qint64 decoded = videoStateOf(*window).framesDecoded;
        QVERIFY(SdkControl::waitForMediaFrames(SdkControl::mediaFrameCount() + 5));
        QCOMPARE(videoStateOf(*window).framesDecoded, decoded);

        button(*window, "btnMute")->click();
        QTRY_VERIFY_WITH_TIMEOUT(videoStateOf(*window).framesDecoded > decoded + 2, 3000);
    }

    // The media sink that the window lends its call: frames of a standing
    // talk reach its receiver on the SDK's media thread until it is
    // detached, and none once detach() has returned, while the SDK goes on
    // handing frames over.
    void aDetachedMediaSinkLetsNoFrameThrough()
    {
        MediaSite site;
        QVERIFY(site.isReady());
        // Written on the media thread and read on the test's, hence atomic. Both are declared
        // before the sink because its receiver holds references to them.
        std::atomic<int> received{0};
        std::atomic<Qt::HANDLE> receivedOn{nullptr};
        const auto sink = std::make_shared<TalkMediaSink>(
            [&received, &receivedOn](Corvex::MediaDataType, char *, int) {
                // Stored before the count goes up, so a reader that sees the count has a thread to
                // compare.
                receivedOn = QThread::currentThreadId();
                ++received;
            });
        QVERIFY(site.stationCalls());
        // The engine gets a bare pointer, so the shared pointer here has to keep the sink alive
        // until the talk is stopped.
        QVERIFY(site.engine->AcceptTalk(kStation, &TalkDialog::mediaDataCallback, sink.get()));
        QTRY_VERIFY_WITH_TIMEOUT(received.load() >= 2, 3000);
        QVERIFY(receivedOn.load() != QThread::currentThreadId());

        sink->detach();
        // Read after detach() has returned, when no receiver may still be running; a frame let
        // through later would raise the count above it.
        const int atDetach = received.load();
        QVERIFY(SdkControl::waitForMediaFrames(SdkControl::mediaFrameCount() + 5));
        QCOMPARE(received.load(), atDetach);

        site.engine->stopTalk(kStation);
        QCOMPARE(SdkControl::standingTalks(), QStringList());
    }

    void microphoneMuteStopsTheSentAudio()
    {
        MediaSite site;
        QVERIFY(site.isReady());
        auto window = answeredCall(site);
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(SdkControl::sendTalkCount() >= 3, 3000);

        button(*window, "btnMicrophoneMute")->click();
        // Muting stops the sending, not the capture, so the microphone's own counter serves as the
        // clock. With 10 captured here, the sent count is read at 12 or later, leaving room for a
        // frame under way, and compared again at 17 or later.
        const qint64 captured = videoStateOf(*window).microphoneFrames;
        QTRY_VERIFY_WITH_TIMEOUT(videoStateOf(*window).microphoneFrames >= captured + 2, 3000);
        const int sent = SdkControl::sendTalkCount();
        QTRY_VERIFY_WITH_TIMEOUT(videoStateOf(*window).microphoneFrames >= captured + 7, 3000);
        QCOMPARE(SdkControl::sendTalkCount(), sent);

        button(*window, "btnMicrophoneMute")->click();
        QTRY_VERIFY_WITH_TIMEOUT(SdkControl::sendTalkCount() > sent + 2, 3000);
    }

    // The engine goes while a talk's microphone runs, its frames coming one
    // after the other: the microphone's thread reaches the engine only
    // while it exists (not in the middle of its destruction), sends nothing
    // once it has gone, and the window ends the call without it.
    void theEngineGoingWhileTheMicrophoneRuns()
    {
        MediaSite site;
        QVERIFY(site.isReady());
        // Replaces the site's interval of 2, so that the microphone thread is nearly always busy
        // with a frame when the engine goes.
        setMicrophoneFrameInterval(0);
        auto window = answeredCall(site);
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(SdkControl::sendTalkCount() >= 100, 3000);

        // Must exist before the engine is destroyed, as the warning looked for would come during
        // the destruction.
        WarningRecorder recorder;
        site.engine.reset();
        // Read once the destruction has finished: from here on the count must stand still while
        // over 100 more frames are captured.
        const int sent = SdkControl::sendTalkCount();
        const qint64 captured = videoStateOf(*window).microphoneFrames;
        QTRY_VERIFY_WITH_TIMEOUT(videoStateOf(*window).microphoneFrames > captured + 100, 3000);
        QCOMPARE(SdkControl::sendTalkCount(), sent);
        QVERIFY2(!recorder.warnings().contains(QStringLiteral("Q_NULLPTR == m_pSipTalkCore")),
                 "a frame reached the engine while it was being destroyed");

        // With no engine left to stop the talk, closing must still stop the microphone.
        window->close();
        QVERIFY(!videoStateOf(*window).microphoneRunning);
        QVERIFY(SdkControl::standingTalks().isEmpty());
    }
};

QTEST_MAIN(tst_TalkMedia)
#include "tst_talk_media.moc"
