// The page's call switchboard over the stand-in's real SDK and host threads:
// invitations ring the page and the popup, the operator answers or declines,
// the talk runs and ends, and the calls end as call records in the database.
#include "PageTestSite.h"

#include <WarningRecorder.h>

#include <QtTest>

using namespace PageTest;
using KestravaControl::waitFor;
namespace Sdk = KestravaControl::SdkControl;

class tst_PageCalls : public QObject
{
    Q_OBJECT

private slots:
    void incomingCallEndToEnd();
    void outgoingCallEndToEnd();
    void invitationWhileBusyIsDeclined_data();
    void invitationWhileBusyIsDeclined();
    void uncallableCallerIsDeclined_data();
    void uncallableCallerIsDeclined();
    void ringingEnds_data();
    void ringingEnds();
    void ringTimeoutDeclinesAndShowsMissed();
    void ringTimeoutOutOfRangeTakesTheDefault_data();
    void ringTimeoutOutOfRangeTakesTheDefault();
    void invitationAfterUnInitDoesNotRing();
    void eventsOfAnotherDeviceLeaveTheRing();
    void answerWithoutRingDoesNothing();
    void answerOfADeviceGoneOfflineFails();
    void answerAfterTheCallerCancelledDoesNothing();
    void outgoingFailures_data();
    void outgoingFailures();
    void clickWhileInCallIsRefused();
    void pageWithoutWindow();
    void unInitWhileRingingDeclines();
    void unInitDuringATalkEndsAndStoresIt();
    void releasedWindowLeavesTheNextCall_data();
    void releasedWindowLeavesTheNextCall();
};

namespace {

bool ringing(Site &site, int64_t id)
{
    return waitFor([&] { return site.popupRings() && KestravaControl::deviceInCall(id); });
}

// Holds an object's deferred delete back, so that a test can choose when it
// is destroyed.
class DeferredDeleteHold : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete) {
            held = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    bool held = false;
};

} // namespace

void tst_PageCalls::incomingCallEndToEnd()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(!site.popupRings());

    // A device invites on an SDK thread; the page rings on the GUI thread.
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));
    QVERIFY(!site.talkWindow());

    // The operator answers from the popup.
    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_COMPARE_WITH_TIMEOUT(Sdk::callCount(QStringLiteral("AcceptTalk")), 1, 5000);
    QVERIFY(site.talkWindow());
    QCOMPARE(site.talkWindow()->windowTitle().isEmpty(), false);
    QTRY_VERIFY_WITH_TIMEOUT(site.talkWindow()->isTalkEstablished(), 5000);
    QVERIFY(Sdk::standingTalks().contains(numberOf(kGate)));
    QVERIFY(!site.popupRings());
    QVERIFY(KestravaControl::deviceInCall(kGate));
    QVERIFY(Site::rejectReasonsFor(kGate).isEmpty());

    // The device hangs up: the window closes, the call is given up, and the
    // talk's record is kept and written within a second.
    QVERIFY(Sdk::deviceHangsUp(numberOf(kGate)));
    QVERIFY(tickDelayedClose(site.talkWindow()));
    QTRY_VERIFY_WITH_TIMEOUT(!site.talkWindow(), 5000);
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QVERIFY(waitForStoredRecords(1, 5000));
    const auto records = Site::storedRecords();
    QCOMPARE(records.size(), size_t(1));
    QCOMPARE(records.front().nDevUniqueID, kGate);
    QCOMPARE(records.front().emStatus, TarvelModel::VIStatus_Success);
    QCOMPARE(QString::fromStdString(records.front().strDevName), QStringLiteral("Gate A"));
    QVERIFY(Site::notices().isEmpty());

    // The page is idle again: a new invitation rings.
    QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
    QVERIFY(ringing(site, kVilla));
}

void tst_PageCalls::outgoingCallEndToEnd()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());

    site.page->OnVIClicked(kVilla);
    QVERIFY(site.talkWindow());
    QCOMPARE(Sdk::callCount(QStringLiteral("StartTalk")), 1);
    QCOMPARE(Sdk::calls(QStringLiteral("StartTalk")).front().number, numberOf(kVilla));
    QVERIFY(KestravaControl::deviceInCall(kVilla));

    QVERIFY(Sdk::deviceHangsUp(numberOf(kVilla)));
    QVERIFY(tickDelayedClose(site.talkWindow()));
    QTRY_VERIFY_WITH_TIMEOUT(!site.talkWindow(), 5000);
    QVERIFY(!KestravaControl::deviceInCall(kVilla));
    QVERIFY(waitForStoredRecords(1, 5000));
    QCOMPARE(Site::storedRecords().front().nDevUniqueID, kVilla);
    QCOMPARE(Site::storedRecords().front().emStatus, TarvelModel::VIStatus_Success);
}

void tst_PageCalls::invitationWhileBusyIsDeclined_data()
{
    QTest::addColumn<bool>("talking");
    QTest::newRow("while ringing") << false;
    QTest::newRow("while talking") << true;
}

void tst_PageCalls::invitationWhileBusyIsDeclined()
{
    QFETCH(bool, talking);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());

    if (talking)
        site.page->OnVIClicked(kVilla);
    else
        QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
    QTRY_VERIFY_WITH_TIMEOUT(KestravaControl::deviceInCall(kVilla), 5000);

    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(Sdk::waitForCallCount(QStringLiteral("RejectTalk"), 1));
    QCOMPARE(Site::rejectReasonsFor(kGate), QVector<int>{Corvex::RejectReason_Busy});
    // The call in hand goes on untouched.
    QVERIFY(Site::rejectReasonsFor(kVilla).isEmpty());
    QVERIFY(KestravaControl::deviceInCall(kVilla));
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QCOMPARE(site.popupRings(), !talking);
    QCOMPARE(site.popup()->GetDevUniqueID(), talking ? int64_t(0) : kVilla);
}

void tst_PageCalls::uncallableCallerIsDeclined_data()
{
    QTest::addColumn<bool>("knownToHost");
    QTest::newRow("offline device") << true;
    QTest::newRow("device the host does not know") << false;
}

void tst_PageCalls::uncallableCallerIsDeclined()
{
    QFETCH(bool, knownToHost);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    int64_t caller = kFence;
    if (!knownToHost) {
        // In the server core, not in the host's device table.
        Corvex::tagSIP_NUMADNDEV_INFO entry;
        entry.strSipNum = "1099";
        entry.emDevType = Corvex::EM_SIPDEV_ZELK;
        entry.strPassword = "1";
        entry.strIP = "10.0.0.99";
        entry.iDevUniqueID = 99;
        QCOMPARE(Corvex::CVideoIntercomServerCore::Instance(0)->OperateOneSipDev(entry), 0);
        caller = 99;
    }

    QVERIFY(Sdk::deviceInvites(caller == 99 ? QStringLiteral("1099") : numberOf(caller)));
    QVERIFY(Sdk::waitForCallCount(QStringLiteral("RejectTalk"), 1));
    QCOMPARE(Sdk::calls(QStringLiteral("RejectTalk")).front().reason,
             int(Corvex::RejectReason_NotCallable));
    // The in-call mark is set and taken back at once; nothing rings.
    const auto marks = KestravaControl::callStateMarks();
    QCOMPARE(marks.size(), size_t(2));
    QCOMPARE(marks.at(0), std::make_pair(caller, true));
    QCOMPARE(marks.at(1), std::make_pair(caller, false));
    Site::settle();
    QVERIFY(!site.popupRings());
    QVERIFY(!site.talkWindow());

    // The page is idle: the next invitation rings.
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));
}

void tst_PageCalls::ringingEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("rejectReason"); // 0: nothing is sent to the caller
    QTest::newRow("operator declines in the popup") << "decline" << int(Corvex::RejectReason_Busy);
    QTest::newRow("caller cancels") << "cancel" << 0;
    QTest::newRow("device goes offline") << "offline" << int(Corvex::RejectReason_Timeout);
    QTest::newRow("device's SIP client goes offline")
        << "sip-offline" << int(Corvex::RejectReason_Timeout);
    QTest::newRow("host deletes the device") << "delete" << int(Corvex::RejectReason_Timeout);
}

void tst_PageCalls::ringingEnds()
{
    QFETCH(QString, how);
    QFETCH(int, rejectReason);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    if (how == "decline")
        QMetaObject::invokeMethod(site.popup(), "onCloseBtnClicked");
    else if (how == "cancel")
        QVERIFY(Sdk::deviceCancels(numberOf(kGate)));
    else if (how == "offline") {
        QVERIFY(KestravaControl::setDeviceOnline(kGate, false));
    } else if (how == "sip-offline")
        QVERIFY(Sdk::reportDeviceSipState(numberOf(kGate), false));
    else if (how == "delete") {
        QVERIFY(KestravaControl::deleteDevice(kGate));
    }

    QTRY_VERIFY_WITH_TIMEOUT(!KestravaControl::deviceInCall(kGate), 5000);
    Site::settle();
    const QVector<int> expected = rejectReason ? QVector<int>{rejectReason} : QVector<int>();
    QCOMPARE(Site::rejectReasonsFor(kGate), expected);
    QVERIFY(!site.popupRings());
    QVERIFY(!site.talkWindow());

    // The page's own record of an incoming call that did not get through is
    // not kept (the server's report of it is): the next kept record is the
    // only one written.
    Corvex::tagCALL_INFO info;
    info.strCallerNum = numberOf(kGate).toStdString();
    info.iDevUniqueID = kGate;
    info.iStartTime = 1700000000;
    info.iCallStatus = TarvelModel::VIStatus_Missed;
    if (how != "delete") {
        QVERIFY(Sdk::reportCallInfo(info));
        QVERIFY(waitForStoredRecords(1));
        QCOMPARE(Site::storedRecords().size(), size_t(1));
        QCOMPARE(Site::storedRecords().front().nBeginTime, int64_t(1700000000));
    }

    // A new call rings again.
    QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
    QVERIFY(ringing(site, kVilla));
}

void tst_PageCalls::ringTimeoutDeclinesAndShowsMissed()
{
    SiteSpec spec;
    spec.ringTimeoutSeconds = 1;
    Site site(spec);
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    // The ring timer runs the setting's second; its tick is made here.
    QTimer *ringTimer = site.pageTimer("ringTimer");
    QVERIFY(ringTimer);
    QVERIFY(ringTimer->isActive());
    QCOMPARE(ringTimer->interval(), 1000);
    QVERIFY(FireTimer(ringTimer));

    QVERIFY(Sdk::waitForCallCount(QStringLiteral("RejectTalk"), 1, 4000));
    QCOMPARE(Site::rejectReasonsFor(kGate), QVector<int>{Corvex::RejectReason_Timeout});
    QTRY_VERIFY_WITH_TIMEOUT(!KestravaControl::deviceInCall(kGate), 5000);
    QVERIFY(!site.popupRings());
    // The timer stopped with the ring: no second decline follows.
    QVERIFY(!ringTimer->isActive());
    Site::settle();
    QCOMPARE(Sdk::callCount(QStringLiteral("RejectTalk")), 1);
}

void tst_PageCalls::ringTimeoutOutOfRangeTakesTheDefault_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("too large to count in milliseconds") << "3000000";
    QTest::newRow("not a number") << "soon";
}

void tst_PageCalls::ringTimeoutOutOfRangeTakesTheDefault()
{
    QFETCH(QString, value);
    SiteSpec spec;
    spec.ringTimeoutText = value;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^ring timeout .* s out of range, 125 s taken$"));
    Site site(spec);
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));
    // A timer of 0 ms would decline at once; the ring goes on instead, for
    // the default's 125 s.
    QTimer *ringTimer = site.pageTimer("ringTimer");
    QVERIFY(ringTimer);
    QVERIFY(ringTimer->isActive());
    QCOMPARE(ringTimer->interval(), 125 * 1000);
    Site::settle();
    QVERIFY(site.popupRings());
    QCOMPARE(Sdk::callCount(QStringLiteral("RejectTalk")), 0);
}

void tst_PageCalls::invitationAfterUnInitDoesNotRing()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    site.page->UnInit();
    site.page->OnVIStateChanage(kGate, VideoIntercomState_Invite);
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QVERIFY(KestravaControl::callStateMarks().empty());
}

void tst_PageCalls::eventsOfAnotherDeviceLeaveTheRing()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    // Another device cancels, goes offline, loses its SIP client or is
    // deleted: the gate keeps ringing.
    site.page->OnVIStateChanage(kVilla, VideoIntercomState_Cancel);
    QVERIFY(KestravaControl::setDeviceOnline(kVilla, false));
    QVERIFY(Sdk::reportDeviceSipState(numberOf(kLobby), false));
    QVERIFY(KestravaControl::deleteDevice(kLobby));
    Site::settle();
    QVERIFY(site.popupRings());
    QVERIFY(KestravaControl::deviceInCall(kGate));
    QVERIFY(Site::rejectReasonsFor(kGate).isEmpty());
}

void tst_PageCalls::answerWithoutRingDoesNothing()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    site.page->OnAcceptVIClicked(kGate);
    QVERIFY(!site.talkWindow());
    QCOMPARE(Sdk::callCount(QStringLiteral("AcceptTalk")), 0);
    QVERIFY(KestravaControl::callStateMarks().empty());
    QVERIFY(Site::notices().isEmpty());
}

void tst_PageCalls::answerOfADeviceGoneOfflineFails()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    // The host has the device offline, but its message has not reached the
    // page yet when the operator answers.
    site.page->blockSignals(true);
    QVERIFY(KestravaControl::setDeviceOnline(kGate, false));
    QVERIFY(KestravaControl::waitDeviceDeliveries());
    site.page->OnAcceptVIClicked(kGate);
    site.page->blockSignals(false);

    QVERIFY(!site.talkWindow());
    QCOMPARE(Sdk::callCount(QStringLiteral("AcceptTalk")), 0);
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QCOMPARE(Site::notices(), QStringList{QStringLiteral("Accept video intercom failed!")});
    // The page's record of an answered call that failed is not kept: the
    // save thread's next tick writes nothing.
    Site::settle();
    QVERIFY(KestravaControl::tickThreadTimers() >= 1);
    QVERIFY(Site::storedRecords().empty());
}

void tst_PageCalls::answerAfterTheCallerCancelledDoesNothing()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    // The cancellation is on its way to the GUI thread when the operator
    // answers; it arrives while the answer lets events run.
    QVERIFY(Sdk::deviceCancels(numberOf(kGate)));
    site.page->OnAcceptVIClicked(kGate);

    QVERIFY(!site.talkWindow());
    QCOMPARE(Sdk::callCount(QStringLiteral("AcceptTalk")), 0);
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QVERIFY(Site::notices().isEmpty());
    // Idle: the next invitation rings.
    QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
    QVERIFY(ringing(site, kVilla));
}

void tst_PageCalls::outgoingFailures_data()
{
    QTest::addColumn<int64_t>("device");
    QTest::addColumn<QString>("number");   // dialled on the dial pad when set
    QTest::addColumn<int>("recordStatus"); // 0: no record
    QTest::newRow("offline device") << kFence << QString() << int(TarvelModel::VIStatus_Failed);
    QTest::newRow("device the host does not know") << int64_t(77) << QString() << 0;
    QTest::newRow("dialled number nobody has") << int64_t(0) << QStringLiteral("4242") << 0;
}

void tst_PageCalls::outgoingFailures()
{
    QFETCH(int64_t, device);
    QFETCH(QString, number);
    QFETCH(int, recordStatus);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());

    QTest::ignoreMessage(QtWarningMsg, recordStatus ? "video intercom's device not online"
                                                    : "video intercom's device not exist");
    if (number.isEmpty())
        site.page->OnVIClicked(device);
    else
        site.page->OnVIClickedForNum(number);

    QCOMPARE(Site::notices(), QStringList{QStringLiteral("Open video intercom failed!")});
    QVERIFY(!site.talkWindow());
    QCOMPARE(Sdk::callCount(QStringLiteral("StartTalk")), 0);
    for (const auto &mark : KestravaControl::callStateMarks())
        QVERIFY(!KestravaControl::deviceInCall(mark.first));
    if (recordStatus) {
        // Outgoing: the page's own record of the failure is kept.
        QVERIFY(waitForStoredRecords(1));
        QCOMPARE(Site::storedRecords().front().nDevUniqueID, device);
        QCOMPARE(int(Site::storedRecords().front().emStatus), recordStatus);
        QCOMPARE(Site::storedRecords().front().nTalkTime, int64_t(0));
    }
    // The page is idle again.
    site.page->OnVIClicked(kGate);
    QVERIFY(site.talkWindow());
}

void tst_PageCalls::clickWhileInCallIsRefused()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));
    const size_t marks = KestravaControl::callStateMarks().size();

    site.page->OnVIClicked(kVilla);
    QCOMPARE(Site::notices(), QStringList{QStringLiteral("Video Intercom opened!")});
    QCOMPARE(KestravaControl::callStateMarks().size(), marks);
    QVERIFY(site.popupRings());
    QVERIFY(!site.talkWindow());
}

void tst_PageCalls::pageWithoutWindow()
{
    SiteSpec spec;
    spec.embedPage = false;
    Site site(spec);
    QVERIFY(site.isReady());
    Site::settle();
    QVERIFY(!site.popup());

    {
        WarningRecorder recorder;
        site.page->OnVIClicked(kGate);
        // The text alone, under the module's category; file and function
        // come from the message context.
        QCOMPARE(recorder.warnings(), QStringList{QStringLiteral("Can't get parent widget")});
        QCOMPARE(recorder.categories(), QStringList{QStringLiteral("kestrava")});
        const WarningRecorder::Warning warning = recorder.records().value(0);
        QVERIFY2(warning.file.endsWith(QStringLiteral("UI/KestravaCenterWidget.cpp")),
                 qPrintable(warning.file));
        QVERIFY(warning.line > 0);
        QVERIFY2(warning.function.contains(QStringLiteral("KestravaCenterWidget::OnVIClicked")),
                 qPrintable(warning.function));
    }
    QCOMPARE(Site::notices(), QStringList{QStringLiteral("Open video intercom failed!")});
    QVERIFY(KestravaControl::callStateMarks().empty());

    // Once the host embeds the page, a new request makes the popup, once.
    site.page->setParent(&site.window);
    site.page->OnOpenQuickVIPannel();
    site.page->OnOpenQuickVIPannel();
    QCOMPARE(site.window.findChildren<QuickVIWidget *>().size(), 1);
    QVERIFY(!site.popup()->isHidden());
}

void tst_PageCalls::unInitWhileRingingDeclines()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    site.page->UnInit();
    QCOMPARE(Site::rejectReasonsFor(kGate), QVector<int>{Corvex::RejectReason_Busy});
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    // The decline went out before the user agent stopped.
    const auto calls = Sdk::calls();
    int reject = -1, stop = -1;
    for (int i = 0; i < calls.size(); ++i) {
        if (calls.at(i).operation == "RejectTalk")
            reject = i;
        if (calls.at(i).operation == "Stop" && stop < 0)
            stop = i;
    }
    QVERIFY(reject >= 0 && stop > reject);
    site.page->UnInit();
}

void tst_PageCalls::unInitDuringATalkEndsAndStoresIt()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));
    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_VERIFY_WITH_TIMEOUT(site.talkWindow() && site.talkWindow()->isTalkEstablished(), 5000);

    site.page->UnInit();
    // The talk ended with the page: the device is free, the talk stopped,
    // and its record was written before UnInit returned.
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QVERIFY(Sdk::standingTalks().isEmpty());
    QCOMPARE(Site::storedRecords().size(), size_t(1));
    QCOMPARE(Site::storedRecords().front().emStatus, TarvelModel::VIStatus_Success);
    QTRY_VERIFY_WITH_TIMEOUT(!site.talkWindow(), 5000);
}

void tst_PageCalls::releasedWindowLeavesTheNextCall_data()
{
    QTest::addColumn<bool>("nextIncoming");
    QTest::newRow("next call rings") << true;
    QTest::newRow("next call placed") << false;
}

void tst_PageCalls::releasedWindowLeavesTheNextCall()
{
    QFETCH(bool, nextIncoming);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());

    site.page->OnVIClicked(kVilla);
    QPointer<TalkDialog> finished = site.talkWindow();
    QVERIFY(finished);
    DeferredDeleteHold hold;
    finished->installEventFilter(&hold);
    QVERIFY(Sdk::deviceHangsUp(numberOf(kVilla)));
    QVERIFY(tickDelayedClose(finished));
    QTRY_VERIFY_WITH_TIMEOUT(hold.held && !KestravaControl::deviceInCall(kVilla), 5000);

    // The next call is in hand before the finished window is destroyed.
    QPointer<TalkDialog> next;
    if (nextIncoming) {
        QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
        QVERIFY(ringing(site, kGate));
    } else {
        site.page->OnVIClicked(kGate);
        for (TalkDialog *window : site.window.findChildren<TalkDialog *>()) {
            if (window != finished)
                next = window;
        }
        QVERIFY(next);
    }
    QVERIFY(finished);
    delete finished.data();
    Site::settle();

    QVERIFY(KestravaControl::deviceInCall(kGate));
    if (nextIncoming) {
        QVERIFY(site.popupRings());
    } else {
        QVERIFY(next);
        QVERIFY(next->isVisible());
    }
    // Still busy: another invitation is declined.
    QVERIFY(Sdk::deviceInvites(numberOf(kLobby)));
    QTRY_VERIFY_WITH_TIMEOUT(!Site::rejectReasonsFor(kLobby).isEmpty(), 5000);
    QCOMPARE(Site::rejectReasonsFor(kLobby), QVector<int>{Corvex::RejectReason_Busy});
}

QTEST_MAIN(tst_PageCalls)
#include "tst_page_calls.moc"
