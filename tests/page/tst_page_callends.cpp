// How calls end, over the stand-in's real SDK and host threads: an answer
// reaches only the ring it was given for, a refused answer or a second
// invitation leaves no caller hanging, and every call ends as exactly one
// call record, whatever order the server's report and the next call come in.
#include "PageTestSite.h"

#include <QRandomGenerator>
#include <QtTest>
#include <WarningRecorder.h>

#include <algorithm>
#include <map>

using namespace PageTest;
using KestravaControl::waitFor;
namespace Sdk = KestravaControl::SdkControl;

class tst_PageCallEnds : public QObject
{
    Q_OBJECT

private slots:
    void answerReachesOnlyTheClickedRing_data();
    void answerReachesOnlyTheClickedRing();
    void refusedAnswerDeclinesTheInvitation();
    void failedAnswerDeclinesIt_data();
    void failedAnswerDeclinesIt();
    void shutDownWhileItRingsLeavesItsRecord();
    void ringingDeviceInvitingAgainKeepsItsRing();
    void serverReportAndNextCall_data();
    void serverReportAndNextCall();
    void mixedCallsEndAsOneRecordEach();
};

namespace {

bool ringing(Site &site, int64_t id)
{
    return waitFor([&] {
        return site.popupRings() && site.popup()->GetDevUniqueID() == id &&
               KestravaControl::deviceInCall(id);
    });
}

// The talk window of the call in hand; released ones may wait for their
// deferred delete.
TalkDialog *openTalkWindow(Site &site)
{
    for (TalkDialog *window : site.window.findChildren<TalkDialog *>()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

bool idle(Site &site)
{
    return waitFor([&] {
        for (const auto &mark : KestravaControl::callStateMarks()) {
            if (KestravaControl::deviceInCall(mark.first))
                return false;
        }
        return !openTalkWindow(site) && !site.popupRings();
    });
}

Corvex::tagCALL_INFO handledCall(int64_t device, int status, bool withPc = true)
{
    Corvex::tagCALL_INFO info;
    info.strCallerNum = numberOf(device).toStdString();
    info.iDevUniqueID = device;
    info.strPeerNum = withPc ? "251359514" : "1009";
    info.iStartTime = 1700000000;
    info.iTalkTime = status == TarvelModel::VIStatus_Success ? 12 : 0;
    info.iCallStatus = status;
    return info;
}

using RecordCounts = std::map<std::pair<int64_t, int>, int>;

// Records stored so far, by device and result.
RecordCounts storedCounts()
{
    RecordCounts counts;
    for (const TarvelModel::VIRecordInfo &record : Site::storedRecords())
        ++counts[std::make_pair(record.nDevUniqueID, int(record.emStatus))];
    return counts;
}

// "device/result x count" lines, for a readable comparison.
QStringList describe(const RecordCounts &counts)
{
    QStringList lines;
    for (const auto &entry : counts)
        lines << QStringLiteral("%1/%2 x%3")
                     .arg(entry.first.first)
                     .arg(entry.first.second)
                     .arg(entry.second);
    return lines;
}

// Every record kept before it has been stored once a server report that
// every filter keeps (the lobby, failed, between stations) is stored: the
// SDK's server thread delivers in order, and records are written in order.
bool storeMarker()
{
    const size_t before = Site::storedRecords().size();
    if (!Sdk::reportCallInfo(handledCall(kLobby, TarvelModel::VIStatus_Failed, false)))
        return false;
    return waitFor(
        [&] {
            // The record-save thread's tick, made here instead of waiting
            // for its second.
            KestravaControl::tickThreadTimers();
            const auto records = Site::storedRecords();
            return records.size() > before && records.back().nDevUniqueID == kLobby &&
                   records.back().emStatus == TarvelModel::VIStatus_Failed;
        },
        5000);
}

} // namespace

void tst_PageCallEnds::answerReachesOnlyTheClickedRing_data()
{
    QTest::addColumn<int64_t>("nextCaller"); // invites after the gate cancels
    QTest::newRow("another device rings by then") << kVilla;
    QTest::newRow("the same device rings anew") << kGate;
}

// The operator answers the gate; before the click is handled the gate
// cancels and a device invites. Only a ring of the gate is answered; any
// other keeps ringing and stays answerable.
void tst_PageCallEnds::answerReachesOnlyTheClickedRing()
{
    QFETCH(int64_t, nextCaller);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    QVERIFY(Sdk::deviceCancels(numberOf(kGate)));
    QVERIFY(Sdk::deviceInvites(numberOf(nextCaller)));
    site.page->OnAcceptVIClicked(kGate);

    if (nextCaller == kGate) {
        QCOMPARE(Sdk::callCount(QStringLiteral("AcceptTalk")), 1);
        QTRY_VERIFY_WITH_TIMEOUT(site.talkWindow() && site.talkWindow()->isTalkEstablished(), 5000);
        return;
    }
    QCOMPARE(Sdk::callCount(QStringLiteral("AcceptTalk")), 0);
    QVERIFY(Site::notices().isEmpty());
    QVERIFY(!openTalkWindow(site));
    QVERIFY(site.popupRings());
    QCOMPARE(site.popup()->GetDevUniqueID(), nextCaller);
    QVERIFY(KestravaControl::deviceInCall(nextCaller));
    QVERIFY(Sdk::pendingInvitations().contains(numberOf(nextCaller)));
    QVERIFY(Site::rejectReasonsFor(nextCaller).isEmpty());

    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_VERIFY_WITH_TIMEOUT(site.talkWindow() && site.talkWindow()->isTalkEstablished(), 5000);
    const auto accepts = Sdk::calls(QStringLiteral("AcceptTalk"));
    QCOMPARE(accepts.size(), 1);
    QCOMPARE(accepts.front().number, numberOf(nextCaller));
    QCOMPARE(accepts.front().result, 0);
}

// The SDK refuses the answer: the page gives the call up and declines the
// invitation as busy, so the station stops calling; the call is one record.
void tst_PageCallEnds::refusedAnswerDeclinesTheInvitation()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    Sdk::setReportHandledCalls(true);
    Sdk::setAcceptTalkResult(Corvex::EM_SIPRETURN_FAILED);
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_VERIFY_WITH_TIMEOUT(!Site::rejectReasonsFor(kGate).isEmpty(), 5000);
    QCOMPARE(Site::rejectReasonsFor(kGate), QVector<int>{Corvex::RejectReason_Busy});
    // The decline follows the refused answer.
    const auto calls = Sdk::calls();
    int accept = -1, reject = -1;
    for (int i = 0; i < calls.size(); ++i) {
        if (calls.at(i).operation == "AcceptTalk")
            accept = i;
        if (calls.at(i).operation == "RejectTalk")
            reject = i;
    }
    QVERIFY(accept >= 0 && reject > accept);
    QVERIFY(Sdk::pendingInvitations().isEmpty());
    QCOMPARE(Site::notices(), QStringList{QStringLiteral("Accept video intercom failed!")});
    QVERIFY(idle(site));

    QVERIFY(storeMarker());
    const auto records = Site::storedRecords();
    QCOMPARE(records.size(), size_t(2));
    QCOMPARE(records.front().nDevUniqueID, kGate);
    QCOMPARE(records.front().emStatus, TarvelModel::VIStatus_Reject);

    // Idle: the next invitation rings and can be answered.
    Sdk::setAcceptTalkResult(0);
    QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
    QVERIFY(ringing(site, kVilla));
    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_VERIFY_WITH_TIMEOUT(site.talkWindow() && site.talkWindow()->isTalkEstablished(), 5000);
}

// Answers that fail before the talk window accepts the call. Like a refused
// answer, each declines the invitation as busy, so the station stops calling
// a PC that has gone idle; the call is one record (the server's report of the
// decline, which comes in a later event pass), and neither a talk window nor
// an open invitation is left.
//   offline: the station goes offline while the answer is handled (its state
//     reaches the page once the ring has stopped);
//   no device object: the host lists the station as online but gives no
//     device object for it, so the talk window cannot be made;
//   outside the window: the host has taken the page out of its window, so the
//     talk window has no parent to be made in.
void tst_PageCallEnds::failedAnswerDeclinesIt_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("warning");
    QTest::newRow("station gone offline") << "offline"
                                          << "video intercom's device not online";
    QTest::newRow("no device object") << "no device object" << QString();
    QTest::newRow("page outside the host window") << "outside the window"
                                                  << "Can't get parent widget";
}

void tst_PageCallEnds::failedAnswerDeclinesIt()
{
    QFETCH(QString, cause);
    QFETCH(QString, warning);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    Sdk::setReportHandledCalls(true);
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    if (cause == QLatin1String("offline")) {
        // Runs in the answer's first event pass; the state it sends comes in
        // a later one.
        QMetaObject::invokeMethod(
            site.page, [] { KestravaControl::setDeviceOnline(kGate, false); },
            Qt::QueuedConnection);
    } else if (cause == QLatin1String("no device object")) {
        KestravaControl::refuseDeviceObject(kGate);
    } else {
        site.page->setParent(nullptr);
    }
    {
        WarningRecorder recorder;
        // The answer runs to its end inside the click.
        QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
        if (!warning.isEmpty())
            QVERIFY2(recorder.warnings().contains(warning),
                     qPrintable(recorder.warnings().join(QLatin1Char('|'))));
    }
    KestravaControl::refuseDeviceObject(0);
    QCOMPARE(Sdk::callCount(QStringLiteral("AcceptTalk")), 0);
    QCOMPARE(Site::rejectReasonsFor(kGate), QVector<int>{Corvex::RejectReason_Busy});
    QCOMPARE(Sdk::pendingInvitations(), QStringList());
    QCOMPARE(Sdk::standingTalks(), QStringList());
    QCOMPARE(Site::notices(), QStringList{QStringLiteral("Accept video intercom failed!")});
    QVERIFY(idle(site));
    // A window made for the answer is gone once its deferred delete ran.
    QTRY_COMPARE_WITH_TIMEOUT(site.window.findChildren<TalkDialog *>().size(), 0, 5000);

    QVERIFY(storeMarker());
    const auto records = Site::storedRecords();
    QCOMPARE(records.size(), size_t(2));
    QCOMPARE(records.front().nDevUniqueID, kGate);
    QCOMPARE(records.front().emStatus, TarvelModel::VIStatus_Reject);
}

// The host unloads the page while a station rings: the ring is given up
// (declined as busy), and the call leaves its one missed record, stored by
// the shut-down's last write, though the server's report can no longer
// reach the page.
void tst_PageCallEnds::shutDownWhileItRingsLeavesItsRecord()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    Sdk::setReportHandledCalls(true);
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    site.page->UnInit();
    QCOMPARE(Site::rejectReasonsFor(kGate), QVector<int>{Corvex::RejectReason_Busy});
    QVERIFY(Sdk::pendingInvitations().isEmpty());
    Site::settle();
    const auto records = Site::storedRecords();
    QCOMPARE(records.size(), size_t(1));
    QCOMPARE(records.front().nDevUniqueID, kGate);
    QCOMPARE(records.front().emStatus, TarvelModel::VIStatus_Missed);
    QCOMPARE(QString::fromStdString(records.front().strDevName), QStringLiteral("Gate A"));
}

// A second invitation of the device that rings leaves its ring alone (the
// page warns); other devices are still declined as busy.
void tst_PageCallEnds::ringingDeviceInvitingAgainKeepsItsRing()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));

    QTest::ignoreMessage(QtWarningMsg, "ringing device invites again, its ring goes on");
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    Site::settle();
    QVERIFY(Site::rejectReasonsFor(kGate).isEmpty());
    QVERIFY(Sdk::pendingInvitations().contains(numberOf(kGate)));
    QVERIFY(site.popupRings());
    QCOMPARE(site.popup()->GetDevUniqueID(), kGate);
    QVERIFY(KestravaControl::deviceInCall(kGate));

    QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
    QTRY_VERIFY_WITH_TIMEOUT(!Site::rejectReasonsFor(kVilla).isEmpty(), 5000);
    QCOMPARE(Site::rejectReasonsFor(kVilla), QVector<int>{Corvex::RejectReason_Busy});

    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_VERIFY_WITH_TIMEOUT(site.talkWindow() && site.talkWindow()->isTalkEstablished(), 5000);
    QCOMPARE(Sdk::calls(QStringLiteral("AcceptTalk")).front().number, numberOf(kGate));
    QCOMPARE(Sdk::calls(QStringLiteral("AcceptTalk")).front().result, 0);
}

void tst_PageCallEnds::serverReportAndNextCall_data()
{
    QTest::addColumn<QString>("next"); // the call that follows the talk
    QTest::newRow("report before the next call") << "none";
    QTest::newRow("report during a call placed next") << "outgoing";
    QTest::newRow("report while the next call rings") << "incoming";
}

// An answered call is one record, the talk window's: the server's report of
// it is dropped whether it comes before or after the next call is set up.
void tst_PageCallEnds::serverReportAndNextCall()
{
    QFETCH(QString, next);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));
    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_VERIFY_WITH_TIMEOUT(site.talkWindow() && site.talkWindow()->isTalkEstablished(), 5000);
    openTalkWindow(site)->close();
    QVERIFY(idle(site));

    if (next == "outgoing") {
        site.page->OnVIClicked(kVilla);
        QVERIFY(openTalkWindow(site) && openTalkWindow(site)->isTalkEstablished());
    } else if (next == "incoming") {
        QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
        QVERIFY(ringing(site, kVilla));
    }
    QVERIFY(Sdk::reportCallInfo(handledCall(kGate, TarvelModel::VIStatus_Success)));
    QVERIFY(storeMarker());

    const auto counts = storedCounts();
    QCOMPARE(counts.at({kGate, TarvelModel::VIStatus_Success}), 1);
    int gateRecords = 0;
    for (const auto &entry : counts)
        gateRecords += entry.first.first == kGate ? entry.second : 0;
    QCOMPARE(gateRecords, 1);
    const auto records = Site::storedRecords();
    const auto gate = std::find_if(records.begin(), records.end(),
                                   [](const auto &r) { return r.nDevUniqueID == kGate; });
    // The talk window's record, not the server's.
    QCOMPARE(QString::fromStdString(gate->strDevName), QStringLiteral("Gate A"));
    QVERIFY(gate->nBeginTime != 1700000000);
}

// Rounds of every kind of call, with the SDK's server reporting each call
// that a device placed to the PC, as it does on a site: each call leaves
// exactly one record, with its result. The operator's hang-ups of a call
// being placed land at moments of the set-up chosen at random (a fixed
// seed), each forced by a hold in the stand-in; the last call still rings
// when the host unloads the page. No talk stays up in the SDK.
// KESTRAVA_SOAK_ROUNDS gives more rounds (ten calls each) than the few of CI.
void tst_PageCallEnds::mixedCallsEndAsOneRecordEach()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    Sdk::setReportHandledCalls(true);
    RecordCounts expected;
    auto expect = [&expected](int64_t device, TarvelModel::VIStatus status) {
        ++expected[std::make_pair(device, int(status))];
    };
    auto answer = [&site] { QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked"); };
    // The operator closes the window of a call being placed to the villa.
    enum HangUpMoment { BeforeTheEngine, BeforeTheSdkHoldsIt, WhileItRings, AnyMoment };
    auto hangUpDuringTheSetUp = [&site](HangUpMoment moment) {
        bool closed = false;
        if (moment == BeforeTheEngine)
            Sdk::holdNumberLookUp(kVilla);
        else if (moment == BeforeTheSdkHoldsIt)
            Sdk::holdStartTalk(true);
        else if (moment == WhileItRings)
            Sdk::setStartTalkResult(0, 20000);
        QMetaObject::invokeMethod(
            site.page,
            [&site, &closed, moment] {
                bool reached = true;
                if (moment == BeforeTheEngine)
                    reached = Sdk::waitForHeldNumberLookUp();
                else if (moment == BeforeTheSdkHoldsIt)
                    reached = Sdk::waitForHeldStartTalk();
                else if (moment == WhileItRings)
                    reached = waitFor([] { return !Sdk::talksInSetUp().isEmpty(); });
                if (TalkDialog *window = openTalkWindow(site))
                    window->close();
                closed = reached;
                Sdk::holdNumberLookUp(0);
                Sdk::holdStartTalk(false);
            },
            Qt::QueuedConnection);
        site.page->OnVIClicked(kVilla);
        Sdk::setStartTalkResult(0, 0);
        return closed;
    };
    QRandomGenerator random(18);

    const int kRounds = qMax(10, qEnvironmentVariableIntValue("KESTRAVA_SOAK_ROUNDS"));
    for (int round = 0; round < kRounds; ++round) {
        // Answered; a device that calls meanwhile is declined as busy; the
        // operator hangs up.
        QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
        QVERIFY(ringing(site, kGate));
        answer();
        QTRY_VERIFY_WITH_TIMEOUT(openTalkWindow(site) && openTalkWindow(site)->isTalkEstablished(),
                                 5000);
        QVERIFY(Sdk::deviceInvites(numberOf(kLobby)));
        QTRY_COMPARE_WITH_TIMEOUT(Site::rejectReasonsFor(kLobby).size(), round + 1, 5000);
        openTalkWindow(site)->close();
        QVERIFY(idle(site));
        expect(kGate, TarvelModel::VIStatus_Success);
        expect(kLobby, TarvelModel::VIStatus_Reject);

        // Placed at once, while the server's report of the last call may
        // still be on its way; hung up by the operator.
        site.page->OnVIClicked(kVilla);
        QVERIFY(openTalkWindow(site) && openTalkWindow(site)->isTalkEstablished());
        openTalkWindow(site)->close();
        QVERIFY(idle(site));
        expect(kVilla, TarvelModel::VIStatus_Success);

        // Declined by the operator.
        QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
        QVERIFY(ringing(site, kVilla));
        QMetaObject::invokeMethod(site.popup(), "onCloseBtnClicked");
        QVERIFY(idle(site));
        expect(kVilla, TarvelModel::VIStatus_Reject);

        // Timed out (the ring timer's step, taken at once).
        QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
        QVERIFY(ringing(site, kGate));
        site.page->OnRingTimeout();
        QVERIFY(idle(site));
        expect(kGate, TarvelModel::VIStatus_Missed);

        // Cancelled by the caller.
        QVERIFY(Sdk::deviceInvites(numberOf(kLobby)));
        QVERIFY(ringing(site, kLobby));
        QVERIFY(Sdk::deviceCancels(numberOf(kLobby)));
        QVERIFY(idle(site));
        expect(kLobby, TarvelModel::VIStatus_Missed);

        // Not callable: the device is offline.
        QVERIFY(Sdk::deviceInvites(numberOf(kFence)));
        QTRY_COMPARE_WITH_TIMEOUT(Site::rejectReasonsFor(kFence).size(), round + 1, 5000);
        QVERIFY(idle(site));
        expect(kFence, TarvelModel::VIStatus_Failed);

        // Refused by the SDK when answered.
        Sdk::setAcceptTalkResult(Corvex::EM_SIPRETURN_FAILED);
        QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
        QVERIFY(ringing(site, kGate));
        answer();
        QVERIFY(idle(site));
        Sdk::setAcceptTalkResult(0);
        expect(kGate, TarvelModel::VIStatus_Reject);

        // Placed, and hung up by the operator while it is being set up.
        const auto moment = HangUpMoment(random.bounded(4));
        QVERIFY2(hangUpDuringTheSetUp(moment), qPrintable(QString::number(int(moment))));
        QVERIFY(idle(site));
        QVERIFY(Sdk::standingTalks().isEmpty() && Sdk::talksInSetUp().isEmpty());
        expect(kVilla, TarvelModel::VIStatus_Failed);

        // Answered while the station goes offline: declined as busy.
        QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
        QVERIFY(ringing(site, kGate));
        QMetaObject::invokeMethod(
            site.page, [] { KestravaControl::setDeviceOnline(kGate, false); },
            Qt::QueuedConnection);
        site.page->OnAcceptVIClicked(kGate);
        QVERIFY(idle(site));
        QVERIFY(KestravaControl::setDeviceOnline(kGate, true));
        Site::settle();
        expect(kGate, TarvelModel::VIStatus_Reject);
    }

    QVERIFY(storeMarker());
    expect(kLobby, TarvelModel::VIStatus_Failed);
    QVERIFY(Sdk::pendingInvitations().isEmpty());
    QCOMPARE(describe(storedCounts()), describe(expected));

    // Shut down while a call rings: its record is the page's own.
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QVERIFY(ringing(site, kGate));
    site.page->UnInit();
    Site::settle();
    expect(kGate, TarvelModel::VIStatus_Missed);
    QCOMPARE(describe(storedCounts()), describe(expected));
    QVERIFY(Sdk::pendingInvitations().isEmpty());
    QVERIFY(Sdk::standingTalks().isEmpty() && Sdk::talksInSetUp().isEmpty());
}

QTEST_MAIN(tst_PageCallEnds)
#include "tst_page_callends.moc"
