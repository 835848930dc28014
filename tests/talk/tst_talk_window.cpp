/*
 * Brings talk windows into a given state, with or without a call, and reads back what they show,
 * emit and save. The toggles are stored outside the window, so savedToggles() or the settings file
 * can tell what a closed or destroyed window has written. Ending has two routes, close() and the
 * destructor run by window.reset(), and several cases take both to see which effects come once and
 * which come again. Spies are attached before either, and their counts can still be read when the
 * window is gone.
 */
#include "TalkTestSite.h"

#include <PluginHostControl.h>
#include <ShownText.h>

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <system/HostFolders.h>

#include "VIConfig.h"

using namespace KestravaControl;
using namespace TalkTest;

// The talk window as the page sees it: its door buttons, its frame colour,
// its end and destruction, and the toggles it keeps in the settings file.
class tst_TalkWindow : public QObject
{
    Q_OBJECT

private:
    static QPushButton *button(TalkDialog &window, const char *name)
    {
        return window.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    struct Toggles
    {
        // Kept in the order in which GetTalkConfig() takes them; four flags of one type would be
        // swapped without a word from the compiler.
        bool capture, record, microphoneMute, mute;
    };

    static Toggles savedToggles()
    {
        // Starts with every flag false, so none is ever read uninitialised.
        Toggles t{};
        GetTalkConfig(t.capture, t.record, t.microphoneMute, t.mute);
        return t;
    }

private slots:
    void initTestCase() { registerMetaTypes(); }

    void showsOneButtonPerDoor_data()
    {
        QTest::addColumn<int>("doors");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::newRow("no door") << 0 << false << false;
        QTest::newRow("one door") << 1 << true << false;
        QTest::newRow("two doors") << 2 << true << true;
        // More than two doors show the same two buttons as exactly two.
        QTest::newRow("four doors") << 4 << true << true;
    }

    void showsOneButtonPerDoor()
    {
        QFETCH(int, doors);
        QFETCH(bool, first);
        QFETCH(bool, second);
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow(doors);
        // isVisible() is true only if the parents are shown as well, so these rows also need a
        // window that is on screen.
        QCOMPARE(button(*window, "btnOpenDoor1")->isVisible(), first);
        QCOMPARE(button(*window, "btnOpenDoor2")->isVisible(), second);
    }

    void doorButtonsAskForTheirDoor()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow(2);
        QSignalSpy doors(window.get(), &TalkDialog::sgnOpenDoor);
        button(*window, "btnOpenDoor1")->click();
        button(*window, "btnOpenDoor2")->click();
        QCOMPARE(doors.count(), 2);
        QCOMPARE(doors.at(0).at(0).value<int64_t>(), kStation);
        // The buttons count from 1, the signal from 0: btnOpenDoor1 asks for door 0 and
        // btnOpenDoor2 for door 1, each with the station first.
        QCOMPARE(doors.at(0).at(1).value<int64_t>(), int64_t(0));
        QCOMPARE(doors.at(1).at(0).value<int64_t>(), kStation);
        QCOMPARE(doors.at(1).at(1).value<int64_t>(), int64_t(1));
    }

    void framesTheVideoInTheSkinsGrey_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("grey");
        QTest::newRow("White") << "White" << 212;
        // Differs in case from the usual spelling, so it passes only if the skin's name is
        // compared without regard to case.
        QTest::newRow("whiteblue, any case") << "whiteblue" << 212;
        QTest::newRow("DustyBlue") << "DustyBlue" << 69;
        QTest::newRow("Black") << "Black" << 69;
    }

    void framesTheVideoInTheSkinsGrey()
    {
        QFETCH(QString, skin);
        QFETCH(int, grey);
        Site site;
        QVERIFY(site.isReady());
        // Set before the window is made, so the window meets the skin from the start.
        setSkinVersion(skin);
        auto window = site.makeWindow();
        // One number serves red, green and blue: 212 gives the opaque colour (212, 212, 212).
        QCOMPARE(videoStateOf(*window).frameColor, QColor(grey, grey, grey, 255));
        QCOMPARE(videoStateOf(*window).splitCount, 1);
        QVERIFY(videoStateOf(*window).splitInfoRead);
    }

    void isTitledWithTheDeviceAndShowsTheClockOnlyWhileTalking()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QCOMPARE(window->GetTitle(), QStringLiteral("Talking to: Gate A"));
        // Hidden while no call has been accepted, although the window is already open and titled.
        QVERIFY(!clockOf(*window)->isVisible());
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());
        QVERIFY(clockOf(*window)->isVisible());
        // Over the video's top-left corner.
        const QPoint corner = clockOf(*window)->mapTo(videoOf(*window), QPoint(0, 0));
        // mapTo() needs the video to be an ancestor of the clock and gives the clock's corner in
        // the video's coordinates. A corner at (10, 10) passes; one at (0, 0) or (60, 10) fails,
        // as both bounds are exclusive.
        QVERIFY2(corner.x() > 0 && corner.x() < 60 && corner.y() > 0 && corner.y() < 60,
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    }

    // The device's name is outside text: the title shows it as written.
    void theTitleShowsAMarkupNameAsWritten()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        // Tags that a label left to detect its text format could take for rich text, hiding the
        // tags and trying to load the image.
        window->setDevName(QStringLiteral("<b>Exit</b> <img src=\"/etc/hostname\">"));
        const auto *title = window->findChild<QLabel *>(QStringLiteral("kvDialogTitle"));
        QVERIFY(title);
        // Compares the text as shown: the label's own text() would return the tags even if they
        // had been rendered as markup.
        QCOMPARE(shownText(title),
                 QStringLiteral("Talking to: <b>Exit</b> <img src=\"/etc/hostname\">"));
    }

    // Destroying a window that has finished ends nothing more, but writes
    // the toggles again and, unless its owner closed it, says so again.
    void destroyingAfterTheEndEmitsNoSecondRecord_data()
    {
        QTest::addColumn<bool>("closedByOwner");
        QTest::newRow("closed by the operator") << false;
        QTest::newRow("closed by its owner") << true;
    }

    void destroyingAfterTheEndEmitsNoSecondRecord()
    {
        QFETCH(bool, closedByOwner);
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QSignalSpy closes(window.get(), &TalkDialog::sgnClose);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());

        // Has to come before close(), which otherwise emits sgnClose.
        if (closedByOwner)
            window->setClosedByOwner();
        window->close();
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Success);
        QCOMPARE(closes.count(), closedByOwner ? 0 : 1);
        QVERIFY(SdkControl::standingTalks().isEmpty());
        const Toggles written = savedToggles();
        QCOMPARE(written.capture, true);

        // Saves the opposite of the window's capture and record states, so that a second write by
        // the destructor shows: capture must go back to true and record to false.
        SetTalkConfig(false, true, true, true);
        window.reset();
        QCOMPARE(records.count(), 1);
        // One from close() and one from the destructor make 2; a window closed by its owner stays
        // silent both times.
        QCOMPARE(closes.count(), closedByOwner ? 0 : 2);
        QCOMPARE(savedToggles().capture, true);
        QCOMPARE(savedToggles().record, false);
        // The talk was stopped by close() alone; the destructor must not stop it a second time.
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 1);
    }

    void aWindowDestroyedWithoutEndingEndsItsCall()
    {
        Site site;
        QVERIFY(site.isReady());
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());
        // Belongs to the window, so the pointer is of use only until the reset below.
        QRealPlayCtrl *video = videoOf(*window);
        QVERIFY(realPlayState(video).microphoneRunning);

        // No close() came before, so the destructor alone has to emit the record, stop the talk
        // and take the video widget with it.
        window.reset();
        QCOMPARE(records.count(), 1);
        QVERIFY(SdkControl::standingTalks().isEmpty());
        QVERIFY(realPlayWidgets().isEmpty());
    }

    // The page closes a window whose call never started (the host lost the
    // device): the operator's saved switches stay as they were.
    void aWindowWithoutACallLeavesTheSavedToggles()
    {
        Site site;
        QVERIFY(site.isReady());
        // Each flag is the opposite of its default, so a window that wrote its own button states
        // would be noticed.
        SetTalkConfig(false, true, true, true);
        auto window = site.makeWindow();
        QSignalSpy records(window.get(), &TalkDialog::sgnSaveVIRec);
        window->close();
        window.reset();
        // Closing and destroying together give one record, and it says failed because no call was
        // ever answered.
        QCOMPARE(records.count(), 1);
        QCOMPARE(recordAt(records, 0).emStatus, TarvelModel::VIStatus_Failed);
        const Toggles kept = savedToggles();
        QCOMPARE(kept.capture, false);
        QCOMPARE(kept.record, true);
        QCOMPARE(kept.microphoneMute, true);
        QCOMPARE(kept.mute, true);
    }

    void togglesOutliveTheWindow()
    {
        Site site;
        QVERIFY(site.isReady());
        // With no settings file yet, the button states checked below are the defaults.
        QVERIFY(!QFile::exists(QGetUserConfDirPath() + QStringLiteral("VIConfig.ini")));
        {
            auto window = site.makeWindow();
            QVERIFY(site.stationCalls());
            QVERIFY(window->acceptVideoIntercom());
            QVERIFY(button(*window, "btnCapture")->isChecked());
            QVERIFY(!button(*window, "btnRecord")->isChecked());
            // Three toggles are turned over: capture goes off, both mutes go on. Record is left
            // alone and must be saved as off.
            button(*window, "btnCapture")->click();
            button(*window, "btnMicrophoneMute")->click();
            button(*window, "btnMute")->click();
            window->close();
        }
        // Opened only after the block above has destroyed the window, so it sees the final state,
        // and read by key to hold the file's layout fixed.
        QSettings file(QGetUserConfDirPath() + QStringLiteral("VIConfig.ini"),
                       QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("VIConfig/CaptureEnable")).toBool(), false);
        QCOMPARE(file.value(QStringLiteral("VIConfig/RecordVideoEnable")).toBool(), false);
        QCOMPARE(file.value(QStringLiteral("VIConfig/MicrophoneMuteEnable")).toBool(), true);
        QCOMPARE(file.value(QStringLiteral("VIConfig/MuteEnable")).toBool(), true);

        // A second window on the same site has only the saved settings to learn from, and its
        // buttons must match what the first one left.
        auto next = site.makeWindow();
        QVERIFY(site.stationCalls());
        QVERIFY(next->acceptVideoIntercom());
        QVERIFY(!button(*next, "btnCapture")->isChecked());
        QVERIFY(!button(*next, "btnRecord")->isChecked());
        QVERIFY(button(*next, "btnMicrophoneMute")->isChecked());
        QVERIFY(button(*next, "btnMute")->isChecked());
    }
};

QTEST_MAIN(tst_TalkWindow)
#include "tst_talk_window.moc"
