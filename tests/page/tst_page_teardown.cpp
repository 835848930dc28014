// The page when the host takes it away in the middle of a call: the host's
// unload (UnInit) or its delete of the page from inside a slot that lets
// events run (the outgoing set-up's wait, the answer's event passes), with
// the global thread pool held busy, and the page's slots after UnInit.
#include "PageTestSite.h"

#include <BusyPool.h>

#include "CQuickDialPadDialog.h"
#include "VIRecResourceView.h"

#include <DoorControl.h>
#include <GuiControl.h>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace PageTest;
using KestravaControl::waitFor;
namespace Sdk = KestravaControl::SdkControl;

class tst_PageTeardown : public QObject
{
    Q_OBJECT

private slots:
    void unloadWhileTheSetUpWaitsForAWorker_data();
    void unloadWhileTheSetUpWaitsForAWorker();
    void hostDeletesThePageInsideTheSetUp_data();
    void hostDeletesThePageInsideTheSetUp();
    void hostDeletesThePageInsideTheAnswer_data();
    void hostDeletesThePageInsideTheAnswer();
    void unInitLeavesNothingUnderTheHostWindow_data();
    void unInitLeavesNothingUnderTheHostWindow();
    void hostDestroysTheModuleWindowsItself_data();
    void hostDestroysTheModuleWindowsItself();
    void slotsAfterUnInitDoNothing_data();
    void slotsAfterUnInitDoNothing();
    void reportQueuedAtUnInitChangesNothing_data();
    void reportQueuedAtUnInitChangesNothing();
};

namespace {

// The module's windows under the host window: talk windows, the popup and
// its dial pad.
QStringList moduleWindows(const QWidget &window)
{
    QStringList names;
    const auto note = [&names](int count, const char *name) {
        for (int i = 0; i < count; ++i)
            names << QLatin1String(name);
    };
    note(window.findChildren<TalkDialog *>().size(), "TalkDialog");
    note(window.findChildren<QuickVIWidget *>().size(), "QuickVIWidget");
    note(window.findChildren<CQuickDialPadDialog *>().size(), "CQuickDialPadDialog");
    return names;
}

// How the host takes the page away: its unload, or its delete right away or
// later, or both.
enum Teardown { Unload, Delete, DeleteLater, UnloadAndDelete };

void takeAway(QPointer<KestravaCenterWidget> &page, Teardown how)
{
    if (!page)
        return;
    switch (how) {
    case Unload:
        page->UnInit();
        break;
    case Delete:
        delete page.data();
        break;
    case DeleteLater:
        page->deleteLater();
        break;
    case UnloadAndDelete:
        page->UnInit();
        delete page.data();
        break;
    }
}

// Runs once the slot under test lets events run, unless the context has
// gone by then.
template <typename Fn> void whenEventsRun(QObject *context, Fn fn)
{
    QMetaObject::invokeMethod(context, fn, Qt::QueuedConnection);
}

} // namespace

// The set-up waits in the pool's queue (the host's own work holds the
// workers) when the host unloads the module from inside the set-up's wait:
// the talk window finishes and goes, the engine goes. The set-up must never
// run afterwards, on a worker or on this thread, and the page, shut down or
// gone, does nothing more for the call: no notice, no mark, no window.
void tst_PageTeardown::unloadWhileTheSetUpWaitsForAWorker_data()
{
    QTest::addColumn<int>("teardown");
    QTest::newRow("unloaded") << int(Unload);
    QTest::newRow("unloaded, then deleted") << int(UnloadAndDelete);
}

void tst_PageTeardown::unloadWhileTheSetUpWaitsForAWorker()
{
    QFETCH(int, teardown);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    BusyPool pool;
    QVERIFY(pool.isBusy());

    bool waited = false;
    QObject context;
    whenEventsRun(&context, [&] {
        waited = site.talkWindow() != nullptr;
        takeAway(site.page, Teardown(teardown));
    });
    site.page->OnVIClicked(kGate);
    QVERIFY(waited);
    QVERIFY(pool.release());

    QCOMPARE(Sdk::callCount(QStringLiteral("StartTalk")), 0);
    QCOMPARE(moduleWindows(site.window), QStringList());
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QVERIFY(!Site::notices().contains(QStringLiteral("Open video intercom failed!")));
    QCOMPARE(site.page.isNull(), teardown == UnloadAndDelete);
}

// The host deletes the page while the call is being set up, the set-up
// already inside the engine: through the page's slot, or through the dial
// pad's OK (the popup passes the number to the page). The slot must not go
// on in the page that is gone; the talk ends with the page, and nothing of
// the module is left under the host window.
void tst_PageTeardown::hostDeletesThePageInsideTheSetUp_data()
{
    QTest::addColumn<bool>("fromDialPad");
    QTest::addColumn<int>("teardown");
    QTest::newRow("slot, deleted") << false << int(Delete);
    QTest::newRow("slot, deleted later") << false << int(DeleteLater);
    QTest::newRow("slot, unloaded, then deleted") << false << int(UnloadAndDelete);
    QTest::newRow("dial pad, deleted") << true << int(Delete);
    QTest::newRow("dial pad, deleted later") << true << int(DeleteLater);
}

void tst_PageTeardown::hostDeletesThePageInsideTheSetUp()
{
    QFETCH(bool, fromDialPad);
    QFETCH(int, teardown);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    Sdk::setStartTalkResult(0, 3000);

    // Once the set-up is inside the SDK's StartTalk.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (Sdk::talksInSetUp().isEmpty())
            return;
        watch.stop();
        takeAway(site.page, Teardown(teardown));
    });
    watch.start(5);
    if (fromDialPad) {
        auto *pad = site.window.findChild<CQuickDialPadDialog *>();
        QVERIFY(pad);
        pad->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(numberOf(kGate));
        pad->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
    } else {
        site.page->OnVIClicked(kGate);
    }
    watch.stop();
    if (teardown == DeleteLater)
        QTRY_VERIFY_WITH_TIMEOUT(!site.page, 5000);

    QVERIFY(!site.page);
    QCOMPARE(Sdk::callCount(QStringLiteral("StartTalk")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(Sdk::talksInSetUp().isEmpty(), 5000);
    QCOMPARE(Sdk::standingTalks(), QStringList());
    QCOMPARE(moduleWindows(site.window), QStringList());
    QVERIFY(!KestravaControl::deviceInCall(kGate));
}

// The host deletes the page while the answer lets events run: in its first
// pass (before the ring stops) or in its last one (the talk window exists,
// the call is not yet accepted). The answer must stop there; the call is
// declined or never accepted, and nothing is left under the host window.
// The answer comes from a click on the ringing popup, which goes with the
// page inside its own click.
void tst_PageTeardown::hostDeletesThePageInsideTheAnswer_data()
{
    QTest::addColumn<bool>("lastPass");
    QTest::addColumn<int>("teardown");
    QTest::newRow("first pass, deleted") << false << int(Delete);
    QTest::newRow("first pass, unloaded, then deleted") << false << int(UnloadAndDelete);
    QTest::newRow("last pass, deleted") << true << int(Delete);
    QTest::newRow("last pass, unloaded, then deleted") << true << int(UnloadAndDelete);
}

namespace {

// Posts the teardown when a talk window joins the host window (checked on
// the next pass: while the child is being added it is not a talk window yet).
class TalkWindowWatch : public QObject
{
public:
    TalkWindowWatch(QWidget &window, std::function<void()> onTalkWindow)
        : m_window(window), m_onTalkWindow(std::move(onTalkWindow))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            const QPointer<TalkWindowWatch> self(this);
            whenEventsRun(this, [self] {
                if (self && self->m_onTalkWindow && self->m_window.findChild<TalkDialog *>()) {
                    const std::function<void()> run = self->m_onTalkWindow;
                    self->m_onTalkWindow = nullptr;
                    run();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    std::function<void()> m_onTalkWindow;
};

} // namespace

void tst_PageTeardown::hostDeletesThePageInsideTheAnswer()
{
    QFETCH(bool, lastPass);
    QFETCH(int, teardown);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    site.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site.window));
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QTRY_VERIFY_WITH_TIMEOUT(site.popupRings() && KestravaControl::deviceInCall(kGate), 5000);

    auto teardownNow = [&] { takeAway(site.page, Teardown(teardown)); };
    TalkWindowWatch watch(site.window, teardownNow);
    if (lastPass)
        site.window.installEventFilter(&watch);
    else
        whenEventsRun(&watch, teardownNow);
    QuickVIWidget *popup = site.popup();
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    site.window.removeEventFilter(&watch);

    QVERIFY(!site.page);
    QCOMPARE(Sdk::callCount(QStringLiteral("AcceptTalk")), 0);
    QCOMPARE(moduleWindows(site.window), QStringList());
    QVERIFY(!KestravaControl::deviceInCall(kGate));
}

// UnInit releases the module's windows under the host window before it
// returns, not on a later pass: the host may unload the library right after
// it. Idle (the popup and its dial pad), ringing, talking, and with talk
// windows of earlier calls still waiting for their deferred delete.
void tst_PageTeardown::unInitLeavesNothingUnderTheHostWindow_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("idle") << "idle";
    QTest::newRow("ringing") << "ringing";
    QTest::newRow("talking") << "talking";
    QTest::newRow("earlier call's window released") << "released";
}

void tst_PageTeardown::unInitLeavesNothingUnderTheHostWindow()
{
    QFETCH(QString, state);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(site.window.findChild<CQuickDialPadDialog *>());
    if (state != QLatin1String("idle")) {
        QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
        QTRY_VERIFY_WITH_TIMEOUT(site.popupRings(), 5000);
    }
    if (state == QLatin1String("talking") || state == QLatin1String("released")) {
        site.page->OnAcceptVIClicked(kGate);
        QVERIFY(site.talkWindow() && site.talkWindow()->isTalkEstablished());
    }
    if (state == QLatin1String("released")) {
        // The device hangs up; the window is released, but no event pass
        // destroys it before the host unloads.
        site.talkWindow()->close();
        QVERIFY(site.talkWindow());
    }

    site.page->UnInit();
    QCOMPARE(moduleWindows(site.window), QStringList());
    QVERIFY(!KestravaControl::deviceInCall(kGate));
    QVERIFY(Sdk::standingTalks().isEmpty());
}

// The module's windows are children of the host window, which may destroy
// them itself (before the page, or while the page waits for a set-up): the
// page must not reach for them afterwards.
void tst_PageTeardown::hostDestroysTheModuleWindowsItself_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("the popup, then the unload") << "popup";
    QTest::newRow("the talk window during its set-up") << "talk";
}

void tst_PageTeardown::hostDestroysTheModuleWindowsItself()
{
    QFETCH(QString, window);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    if (window == QLatin1String("popup")) {
        delete site.popup();
    } else {
        Sdk::setStartTalkResult(0, 3000);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            if (Sdk::talksInSetUp().isEmpty())
                return;
            watch.stop();
            delete site.talkWindow();
        });
        watch.start(5);
        site.page->OnVIClicked(kGate);
        QVERIFY(!site.talkWindow());
        QVERIFY(!KestravaControl::deviceInCall(kGate));
        QCOMPARE(Site::notices(), QStringList{QStringLiteral("Open video intercom failed!")});
    }
    site.page->UnInit();
    QCOMPARE(moduleWindows(site.window), QStringList());
    QVERIFY(Sdk::standingTalks().isEmpty());
}

// After UnInit (the host unloads, the page lives on for a while) a slot
// that would start something does nothing: it says so in the log, opens no
// window, sets no in-call mark and sends no command.
void tst_PageTeardown::slotsAfterUnInitDoNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("call a device") << "OnVIClicked";
    QTest::newRow("call a number") << "OnVIClickedForNum";
    QTest::newRow("answer") << "OnAcceptVIClicked";
    QTest::newRow("make the popup") << "OnOpenQuickVIPannel";
    QTest::newRow("view a record") << "OnRealTimeVIRecTB_ViewClick";
    QTest::newRow("open a door") << "OnOpenDoorClicked";
    QTest::newRow("doors always open") << "OnAlwaysOpen";
    QTest::newRow("doors back to normal") << "OnDoorReset";
}

void tst_PageTeardown::slotsAfterUnInitDoNothing()
{
    QFETCH(QString, slot);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    site.page->UnInit();
    const int boxes = KestravaControl::messageBoxesShown().size();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("shut down"));
    KestravaCenterWidget *page = site.page;
    if (slot == QLatin1String("OnVIClicked")) {
        page->OnVIClicked(kGate);
    } else if (slot == QLatin1String("OnVIClickedForNum")) {
        page->OnVIClickedForNum(numberOf(kGate));
    } else if (slot == QLatin1String("OnAcceptVIClicked")) {
        page->OnAcceptVIClicked(kGate);
    } else if (slot == QLatin1String("OnOpenQuickVIPannel")) {
        page->OnOpenQuickVIPannel();
    } else if (slot == QLatin1String("OnRealTimeVIRecTB_ViewClick")) {
        TarvelModel::VIRecordInfo record;
        record.nDevUniqueID = kGate;
        record.strPicturePath = "picture.jpg";
        page->OnRealTimeVIRecTB_ViewClick(record);
    } else if (slot == QLatin1String("OnOpenDoorClicked")) {
        page->OnOpenDoorClicked(kGate, 1);
    } else if (slot == QLatin1String("OnAlwaysOpen")) {
        page->OnAlwaysOpen();
    } else {
        page->OnDoorReset();
    }
    Site::settle();

    QCOMPARE(moduleWindows(site.window), QStringList());
    QVERIFY(!page->findChild<VIRecResourceView *>());
    QVERIFY(KestravaControl::callStateMarks().empty());
    QCOMPARE(KestravaControl::messageBoxesShown().size(), boxes);
    QVERIFY(KestravaControl::doorCommands().empty());
    QVERIFY(Site::notices().isEmpty());
}

void tst_PageTeardown::reportQueuedAtUnInitChangesNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("operation");
    QTest::newRow("number added") << "OnOperateNumChanage" << int(Corvex::EM_SIPOPERATE_ADD);
    QTest::newRow("address changed")
        << "OnOperateNumChanage" << int(Corvex::EM_SIPOPERATE_MODIFY_IP);
    QTest::newRow("device update finished")
        << "OnDealWithUpdateDevFinishResponse" << int(Corvex::EM_SIPOPERATE_ADD);
}

// A report of the server core or the device manager is still queued for the
// page when the host unloads it, and arrives after UnInit: it adds no device,
// starts no refresh, and takes none of the data UnInit released.
void tst_PageTeardown::reportQueuedAtUnInitChangesNothing()
{
    QFETCH(QString, slot);
    QFETCH(int, operation);
    Site site;
    QVERIFY(site.isReady());
    site.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site.window));
    Site::settle();
    QPointer<KestravaCenterWidget> page = site.page;
    Corvex::tagSIP_NUMADNDEV_INFO entry;
    entry.strSipNum = numberOf(kGate).toStdString();
    entry.emDevType = Corvex::EM_SIPDEV_ZELK;
    entry.iDevUniqueID = kGate;
    entry.iOperateType = Corvex::EM_SIPOPERATE_TYPE(operation);
    QObject context;
    whenEventsRun(&context, [page, slot, entry] {
        if (!page)
            return;
        if (slot == QLatin1String("OnOperateNumChanage"))
            page->OnOperateNumChanage(entry);
        else
            page->OnDealWithUpdateDevFinishResponse(entry.iDevUniqueID, entry.emDevType);
    });
    page->UnInit();
    const KestravaControl::InstanceBalance park = KestravaControl::parkInstances();
    QVERIFY(park.released);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("shut down"));
    Site::settle();
    QVERIFY(!site.pageTimer("refreshTimer")->isActive());
    QCOMPARE(KestravaControl::parkInstances().gets, park.gets);
    QVERIFY(KestravaControl::parkInstances().released);
}

QTEST_MAIN(tst_PageTeardown)
#include "tst_page_teardown.moc"
