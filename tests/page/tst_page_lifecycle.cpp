// The page's own life: construction with the companion executable, Init and
// UnInit, the window-recovery event, the first pass of the event loop that
// makes the popup, and the hand-placed children of the form.
#include "PageTestSite.h"

#include <AlarmControl.h>
#include <DoorControl.h>
#include <OsControl.h>
#include <SystemControl.h>
#include <TimerTicks.h>

#include <KvGUI/KvComboBox.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <UICommonMdl/CCheckComboBox.h>
#include <system/QRecoverSubWndBase.h>
#include <system/QSystem.h>

#include "KestravaPannelView.h"
#include "VIGraphicsScene.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

using namespace PageTest;
using KestravaControl::waitFor;

class tst_PageLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void companionCheckComparesWholeNames_data();
    void companionCheckComparesWholeNames();
    void companionStartsOnlyWhenNoneRuns();
    void unreadableProcessListIsLoggedAndTakenAsNone();
    void destructorStopsOnlyTheCompanion();
    void destructorStopsTheCompanionItStarted_data();
    void destructorStopsTheCompanionItStarted();
    void initFillsTheFilters();
    void initWithoutListDoesNothing();
    void popupComesOnTheNextPass();
    void unInitReleasesAndLeavesTheHost();
    void unInitWritesEventsStillOnTheirWay();
    void recoveryEvent_data();
    void recoveryEvent();
    void showingTwicePollsOncePerTick();
    void resizePlacesTreeAndPanel();
    void leftColumnStaysNarrow();
    void objectName();
    void reportsOfListedDevicesRebuildNothing();
};

void tst_PageLifecycle::companionCheckComparesWholeNames_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<bool>("running");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("the companion") << QStringList{"/opt/host/xferd.exe"} << true;
    QTest::newRow("a longer name") << QStringList{"/opt/host/oldxferd.exe"} << false;
    QTest::newRow("another case") << QStringList{"/opt/host/XFERD.EXE"} << false;
    QTest::newRow("among others") << QStringList{"/usr/bin/bash", "/opt/host/xferd.exe.bak",
                                                 "/opt/host/xferd.exe"}
                                  << true;
}

void tst_PageLifecycle::companionCheckComparesWholeNames()
{
    QFETCH(QStringList, images);
    QFETCH(bool, running);
    HostSandbox host;
    KestravaCenterWidget page;
    for (int i = 0; i < images.size(); ++i)
        KestravaControl::fakeOs().addProcess(100 + i, images.at(i));
    QCOMPARE(page.checkFtpProcess(), running);
}

void tst_PageLifecycle::companionStartsOnlyWhenNoneRuns()
{
    // The start goes through the operating-system services, which the fake
    // records: no program runs.
    {
        HostSandbox host;
        KestravaControl::fakeOs().addProcess(100, "/opt/host/xferd.exe");
        KestravaCenterWidget running;
        Q_UNUSED(running);
        QVERIFY(KestravaControl::fakeOs().startedPrograms().isEmpty());
    }
    {
        HostSandbox host;
        KestravaControl::fakeOs().addProcess(100, "/opt/host/axferd.exe");
        KestravaCenterWidget notRunning;
        Q_UNUSED(notRunning);
        const QList<KestravaControl::StartedProgram> started =
            KestravaControl::fakeOs().startedPrograms();
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().program, QStringLiteral("./xferd.exe"));
        QVERIFY(started.first().arguments.isEmpty());
    }
}

// A process list that cannot be read is logged where the check is made and
// taken as no companion running: a start is tried.
void tst_PageLifecycle::unreadableProcessListIsLoggedAndTakenAsNone()
{
    HostSandbox host;
    KestravaControl::fakeOs().addProcess(100, "/opt/host/xferd.exe");
    KestravaControl::fakeOs().setProcessListReadable(false);
    KestravaCenterWidget page;
    QCOMPARE(KestravaControl::fakeOs().startedPrograms().size(), 1);
    QVERIFY(!page.checkFtpProcess());

    QList<KestravaControl::PrintLogLine> lines;
    for (const KestravaControl::PrintLogLine &line : KestravaControl::printLogLines()) {
        if (line.text == QLatin1String("CreateToolhelp32Snapshot error"))
            lines << line;
    }
    QCOMPARE(lines.size(), 2); // the constructor's check and this one
    for (const KestravaControl::PrintLogLine &line : lines) {
        QCOMPARE(line.level, int(trel::LOG_ERROR));
        QVERIFY2(line.source.endsWith(QLatin1String("UI/KestravaCenterWidget.cpp")),
                 qPrintable(line.source));
        QCOMPARE(line.function, QStringLiteral("KestravaCenterWidget::checkFtpProcess"));
        QVERIFY(line.tag.isEmpty());
    }
}

// Only a process of exactly the companion's image name ends with the page;
// look-alike names are other programs.
void tst_PageLifecycle::destructorStopsOnlyTheCompanion()
{
    HostSandbox host;
    auto page = std::make_unique<KestravaCenterWidget>();
    KestravaControl::fakeOs().addProcess(100, "/opt/host/xferd.exe");
    KestravaControl::fakeOs().addProcess(101, "/opt/host/oldxferd.exe.1");
    KestravaControl::fakeOs().addProcess(102, "/usr/bin/bash");
    KestravaControl::fakeOs().addProcess(103, "/opt/host/xferd.exe");
    KestravaControl::fakeOs().setTerminable(103, false);
    KestravaControl::fakeOs().addProcess(104, "/opt/other/notxferd.exe");
    KestravaControl::fakeOs().addProcess(105, "/opt/host/xferd.exe.watchdog");
    KestravaControl::fakeOs().addProcess(106, "/opt/host/XFERD.EXE");
    KestravaControl::fakeOs().addProcess(107, "/opt/host/xferd");
    page.reset();
    QCOMPARE(KestravaControl::fakeOs().terminatedPids(), (QList<int64_t>{100}));
}

// The pid the page's start gave is ended only while the companion's image
// runs under it: once the companion has ended, the system may have given the
// pid to another program, which is not the page's to end.
void tst_PageLifecycle::destructorStopsTheCompanionItStarted_data()
{
    QTest::addColumn<QString>("image"); // what runs under the started pid; empty: nothing
    QTest::addColumn<bool>("ended");
    QTest::newRow("still the companion") << "/opt/host/xferd.exe" << true;
    QTest::newRow("pid given to another program") << "/usr/bin/editor" << false;
    QTest::newRow("pid given to a shell") << "/bin/sh" << false;
    QTest::newRow("companion gone") << "" << false;
}

void tst_PageLifecycle::destructorStopsTheCompanionItStarted()
{
    QFETCH(QString, image);
    QFETCH(bool, ended);
    HostSandbox host;
    auto page = std::make_unique<KestravaCenterWidget>();
    const QList<KestravaControl::StartedProgram> started =
        KestravaControl::fakeOs().startedPrograms();
    QCOMPARE(started.size(), 1);
    const int64_t pid = started.first().pid;
    if (!image.isEmpty())
        KestravaControl::fakeOs().addProcess(pid, image);
    KestravaControl::fakeOs().addProcess(pid + 1, "/bin/sh");
    page.reset();
    QCOMPARE(KestravaControl::fakeOs().terminatedPids(),
             ended ? QList<int64_t>{pid} : QList<int64_t>{});
}

void tst_PageLifecycle::initFillsTheFilters()
{
    Site site;
    QVERIFY(site.isReady());
    auto *status = site.page->findChild<KvGUI::KvComboBox *>(QStringLiteral("cmDevStatus"));
    QCOMPARE(status->count(), 4);
    const QStringList texts{"All", "Call Ready", "Unregistered", "Device Offline"};
    const QList<int> data{0, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(status->itemText(i), texts.at(i));
        QCOMPARE(status->itemData(i).toInt(), data.at(i));
    }
    QCOMPARE(status->currentIndex(), 0);

    auto *types = site.page->findChild<UICommonMdl::CCheckComboBox *>(QStringLiteral("cmDevType"));
    QCOMPARE(types->GetAllCheckedData(), (QList<QVariant>{-1, 0, 1, 3, 2, 4, 5, 6}));
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), QStringLiteral("All"));

    // The event tabs: the call records first.
    auto *callTab = site.page->findChild<QPushButton *>(QStringLiteral("pushButtonCallEvent"));
    QVERIFY(callTab->isCheckable() && callTab->isChecked());
    QCOMPARE(callTab->text(), QStringLiteral("Intercom Records"));
    QCOMPARE(site.page->findChild<QPushButton *>(QStringLiteral("pushButtonACSEvent"))->text(),
             QStringLiteral("Murl RecordEX"));
    QVERIFY(site.page->findChild<QWidget *>(QStringLiteral("treeViewACSEvent"))->isHidden());
    QVERIFY(site.page->findChild<QWidget *>(QStringLiteral("treeViewAlarmEvent"))->isHidden());
    QCOMPARE(site.page->findChild<QWidget *>(QStringLiteral("btnShow"))->toolTip(),
             QStringLiteral("Hide"));

    // The start-up queries ran and the PC's own client registered.
    const auto queries = KestravaControl::dataQueries();
    QVERIFY(std::find(queries.begin(), queries.end(), "SELECT * from VideoTalkDevNum") !=
            queries.end());
    QVERIFY(std::find(queries.begin(), queries.end(), "SELECT * from VideoTalkPriority") !=
            queries.end());
    QCOMPARE(KestravaControl::SdkControl::callCount(QStringLiteral("Register")), 1);
}

void tst_PageLifecycle::initWithoutListDoesNothing()
{
    HostSandbox host;
    QWidget window;
    auto *page = new KestravaCenterWidget(&window);
    page->Init(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(KestravaControl::deviceObserverCount(), 0);
    QVERIFY(!window.findChild<QuickVIWidget *>());
    QVERIFY(!page->findChild<TarvelComponent::VideoIntercomTreeCtrl *>());
    QCOMPARE(KestravaControl::SdkControl::userAgentCount(), 0);
}

void tst_PageLifecycle::popupComesOnTheNextPass()
{
    HostSandbox host;
    ResourceManagerList list{KestravaControl::serviceDirectory()};
    FillHostServiceTable(list, g_hostServiceTable);
    QWidget window;
    auto *page = new KestravaCenterWidget(&window);
    page->Init(&list);
    QVERIFY(!window.findChild<QuickVIWidget *>());
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QuickVIWidget *>() != nullptr, 5000);
    QCOMPARE(window.findChildren<QuickVIWidget *>().size(), 1);
    delete page;
    g_hostServiceTable = HostServiceTable();
}

void tst_PageLifecycle::unInitReleasesAndLeavesTheHost()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QCOMPARE(KestravaControl::deviceObserverCount(), 1);
    QPointer<QuickVIWidget> popup = site.popup();

    site.page->UnInit();
    QCOMPARE(KestravaControl::deviceObserverCount(), 0);
    QVERIFY(!site.page->findChild<TarvelComponent::VideoIntercomTreeCtrl *>());
    QVERIFY(!site.page->findChild<VideoIntercomManager *>());
    QCOMPARE(KestravaControl::SdkControl::userAgentCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!popup, 5000);
    QVERIFY(KestravaControl::recordDbInstances().released);
    QVERIFY(KestravaControl::videoTalkInstances().released);
    QVERIFY(KestravaControl::parkInstances().released);

    // The second run, as from the destructor, finds everything released.
    const int writes = KestravaControl::callRecordWrites();
    site.page->UnInit();
    QCOMPARE(KestravaControl::callRecordWrites(), writes);
    QCOMPARE(KestravaControl::eventBatches(), 0);
}

void tst_PageLifecycle::unInitWritesEventsStillOnTheirWay()
{
    SiteSpec spec;
    spec.stationHostType = 10;
    Site site(spec);
    QVERIFY(site.isReady());
    Site::settle();

    // Two host threads report access events; their rows wait in the GUI
    // thread's queue when the host unloads the module.
    KestravaControl::deliverAcsEvent(KestravaControl::makeAcsEvent(104, kGate, 1), 0);
    KestravaControl::deliverAcsEvent(KestravaControl::makeAcsEvent(104, kVilla, 1), 1);
    QVERIFY(KestravaControl::waitAlarmDeliveries());
    QCOMPARE(KestravaControl::eventBatches(), 0);

    site.page->UnInit();
    QCOMPARE(KestravaControl::acsListenerCount(), 0);
    QCOMPARE(KestravaControl::alarmListenerCount(), 0);
    QCOMPARE(KestravaControl::eventBatches(), 1);
    const auto stored = KestravaControl::storedEvents();
    QCOMPARE(stored.size(), size_t(2));
    QSet<int64_t> devices;
    for (const TarvelLogic::_EventInfo &row : stored)
        devices.insert(row.iDeviceID);
    QCOMPARE(devices, (QSet<int64_t>{kGate, kVilla}));

    site.page->UnInit();
    QCOMPARE(KestravaControl::eventBatches(), 1);
}

void tst_PageLifecycle::recoveryEvent_data()
{
    QTest::addColumn<int>("clientMode");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("withAnswer");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("shown");
    QTest::newRow("recovery, hidden page") << 4 << 106 << true << true << false;
    QTest::newRow("recovery, shown page") << 4 << 106 << true << true << true;
    QTest::newRow("other client mode") << 3 << 106 << true << false << true;
    QTest::newRow("other command") << 4 << 105 << true << false << true;
    QTest::newRow("nowhere to answer") << 4 << 106 << false << false << true;
}

void tst_PageLifecycle::recoveryEvent()
{
    QFETCH(int, clientMode);
    QFETCH(int, command);
    QFETCH(bool, withAnswer);
    QFETCH(bool, answered);
    QFETCH(bool, shown);
    HostSandbox host;
    KestravaCenterWidget page;
    if (shown)
        page.show();
    QSystem::GetInstance()->m_iClientMode = clientMode;
    QRecoverSubWndBase *answer = nullptr;
    RecoverSubWndEvent event(command, 77, withAnswer ? &answer : nullptr);
    QCoreApplication::sendEvent(&page, &event);
    std::unique_ptr<QRecoverSubWndBase> owned(answer);
    QCOMPARE(answer != nullptr, answered);
    if (answered) {
        QCOMPARE(answer->GetWndValue(), 77);
        QCOMPARE(answer->GetModuleIndex(), 49);
        QCOMPARE(answer->GetName(), QByteArray("QRecoverSubWndBase"));
        QCOMPARE(answer->IsVisible(), shown);
    }
}

void tst_PageLifecycle::showingTwicePollsOncePerTick()
{
    Site site;
    QVERIFY(site.isReady());
    site.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site.window));
    site.window.hide();
    site.window.show();
    const auto queries = [] {
        int count = 0;
        for (const KestravaControl::DoorCommand &command : KestravaControl::doorCommands())
            count += command.kind == KestravaControl::DoorCommand::QueryState;
        return count;
    };
    // The poll runs every 3000 ms; one tick, made here, asks each door of
    // the online door stations shown once: the gate's two and the villa's
    // one.
    QTimer *poll = site.pageTimer("doorStateTimer");
    QVERIFY(poll);
    QVERIFY(poll->isActive());
    QCOMPARE(poll->interval(), 3000);
    const int before = queries();
    QVERIFY(FireTimer(poll));
    QCOMPARE(queries() - before, 3);
}

void tst_PageLifecycle::resizePlacesTreeAndPanel()
{
    Site site;
    QVERIFY(site.isReady());
    site.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site.window));
    for (const QSize &size : {QSize(1100, 860), QSize(900, 700), QSize(1400, 1000)}) {
        site.page->resize(size);
        QCoreApplication::processEvents();
        auto *tree = site.page->findChild<TarvelComponent::VideoIntercomTreeCtrl *>();
        QWidget *treeArea = site.page->findChild<QWidget *>(QStringLiteral("wgtDevTreeCtrl"));
        QCOMPARE(tree->geometry(), treeArea->rect().adjusted(1, 1, -1, -1));
        QWidget *showBtn = site.page->findChild<QWidget *>(QStringLiteral("wgtShowBtn"));
        QWidget *panel = site.page->findChild<QWidget *>(QStringLiteral("deviceDisplayWidget"));
        QCOMPARE(panel->geometry().x(), showBtn->geometry().x());
        QCOMPARE(panel->geometry().width(), showBtn->geometry().width());
    }
}

void tst_PageLifecycle::leftColumnStaysNarrow()
{
    Site site;
    QVERIFY(site.isReady());
    site.window.show();
    site.page->resize(1600, 900);
    QCoreApplication::processEvents();
    for (const char *name : {"widgetTreeChange", "wgtDevTreeCtrl", "widget_2"})
        QVERIFY2(site.page->findChild<QWidget *>(name)->width() <= 200, name);
    QVERIFY(site.page->findChild<QWidget *>("wgtContainer")->x() <= 202);
}

void tst_PageLifecycle::objectName()
{
    HostSandbox host;
    KestravaCenterWidget page;
    QCOMPARE(page.objectName(), QStringLiteral("KestravaCenterWidget"));
}

// The server core reports each number that start-up adds, before the page
// is shown or after: a report of a device the page lists already changes
// nothing shown and rebuilds no panel; a device not listed yet gets its
// record and one refresh.
void tst_PageLifecycle::reportsOfListedDevicesRebuildNothing()
{
    Site site;
    QVERIFY(site.isReady());
    site.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site.window));
    Site::settle();
    auto *panel = site.page->findChild<KestravaPannelView *>(QStringLiteral("deviceDisplayWidget"));
    QVERIFY(panel);
    const QVector<VIPannelWidget *> cells = panel->GetScene()->Pannels();
    QVERIFY(!cells.isEmpty());
    QSignalSpy laidOut(panel->GetScene(), &VIGraphicsScene::sgnRefreshScene);

    for (int64_t id : {kGate, kVilla, kFence, kLobby})
        emit site.page->sgnUpdateFinishEvent(id, Corvex::EM_SIPDEV_ZELK);
    Site::settle();
    QCOMPARE(laidOut.count(), 0);
    QCOMPARE(panel->GetScene()->Pannels(), cells);

    KestravaControl::SiteDevice device;
    device.id = 15;
    device.name = "Side Door";
    device.ip = "10.0.0.15";
    device.hostType = 1;
    QVERIFY(KestravaControl::addDevice(device));
    emit site.page->sgnUpdateFinishEvent(15, Corvex::EM_SIPDEV_ZELK);
    QTRY_VERIFY_WITH_TIMEOUT(laidOut.count() > 0, 2000);
}

QTEST_MAIN(tst_PageLifecycle)
#include "tst_page_lifecycle.moc"
