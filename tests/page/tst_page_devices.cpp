// The page's device list: the tree node, the type and status filters, the
// pages of the device panel, and the device records kept current by the
// host's and the SDK's reports.
#include "PageTestSite.h"

#include <QLineEdit>
#include <QPushButton>

#include "KestravaPannelView.h"
#include "VIGraphicsScene.h"
#include "VIPannelWidget.h"

#include <DoorControl.h>
#include <GuiControl.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>
#include <UICommonMdl/CCheckComboBox.h>
#include <system/QPageComponent.h>

#include <KvGUI/KvComboBox.h>
#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QGraphicsTextItem>
#include <QThread>
#include <QTreeView>
#include <QtTest>

#include <atomic>

using namespace PageTest;
using KestravaControl::waitFor;
namespace Sdk = KestravaControl::SdkControl;
using Ids = QVector<int64_t>;

class tst_PageDevices : public QObject
{
    Q_OBJECT

private slots:
    void firstShowPicksTheFirstBuilding();
    void treeClick_data();
    void treeClick();
    void statusFilter_data();
    void statusFilter();
    void typeFilter_data();
    void typeFilter();
    void selectAllOnlyResetsTheText();
    void pagesFollowTheNumbersCaseInsensitively();
    void paging_data();
    void paging();
    void pageSizeGoesBackToPageOne();
    void pageChosenWhileARefreshWaits_data();
    void pageChosenWhileARefreshWaits();
    void deviceStates();
    void sipNumberRemovedLeavesThePanel();
    void deletedDeviceIsForgotten();
    void renamedDevice();
    void hostReportsReachThePage();
    void addedSipNumberAddsTheDevice();
    void burstOfReportsRefreshesOnce();
    void doorPollAsksThePageShown_data();
    void doorPollAsksThePageShown();
    void everyDeviceObjectIsGivenBack();
};

namespace {

KestravaPannelView *panelOf(Site &site)
{
    return site.page->findChild<KestravaPannelView *>(QStringLiteral("deviceDisplayWidget"));
}

Ids shown(Site &site)
{
    Ids ids;
    for (VIPannelWidget *cell : panelOf(site)->GetScene()->Pannels())
        ids << cell->GetDevUniqueID();
    return ids;
}

VIPannelWidget *cellOf(Site &site, int64_t id)
{
    for (VIPannelWidget *cell : panelOf(site)->GetScene()->Pannels()) {
        if (cell->GetDevUniqueID() == id)
            return cell;
    }
    return nullptr;
}

QPageComponent *pagerOf(Site &site)
{
    return site.page->findChild<QPageComponent *>(QStringLiteral("wgtPageManager"));
}

QModelIndex treeIndexOf(int64_t nodeId)
{
    const auto models = KestravaControl::treeModels();
    for (TarvelModel::VideoIntercomTreeModelEx *model : models) {
        const QModelIndexList found = model->match(
            model->index(0, 0), TarvelModel::VideoIntercomTreeModelEx::NodeIdRole,
            QVariant::fromValue<qlonglong>(nodeId), 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            return found.front();
    }
    return QModelIndex();
}

void showPage(Site &site)
{
    site.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site.window));
}

SiteSpec pagedSpec()
{
    // 45 stations: pages of 20, 20 and 5. The extras 200 .. 240 have the
    // numbers 2000 .. 2040 and one door each.
    SiteSpec spec;
    for (int i = 0; i < 41; ++i)
        spec.extraNumbers.push_back(
            QStringLiteral("2%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    return spec;
}

// What the page shows: the pager, and each cell as its texts and door buttons.
QStringList shownState(Site &site)
{
    QStringList state{QStringLiteral("pager %1 on %2")
                          .arg(pagerOf(site)->GetCount())
                          .arg(pagerOf(site)->GetCurPage())};
    for (VIPannelWidget *cell : panelOf(site)->GetScene()->Pannels()) {
        QStringList item{QString::number(cell->GetDevUniqueID())};
        for (QGraphicsItem *child : cell->childItems()) {
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(child))
                item << text->toPlainText();
            else if (child->isVisible())
                item << QStringLiteral("%1,%2").arg(child->pos().x()).arg(child->pos().y());
        }
        state << item.join(QLatin1Char('|'));
    }
    return state;
}

// Door queries the door manager was given, as "device:channel".
QStringList doorQueries()
{
    QStringList asked;
    for (const KestravaControl::DoorCommand &command : KestravaControl::doorCommands()) {
        if (command.kind == KestravaControl::DoorCommand::QueryState)
            asked << QStringLiteral("%1:%2").arg(command.device).arg(command.channel);
    }
    return asked;
}

void clickTypeRow(UICommonMdl::CCheckComboBox *box, int row)
{
    box->showPopup();
    QAbstractItemView *view = KestravaControl::checkComboPopupView(box);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 2000);
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

void tst_PageDevices::firstShowPicksTheFirstBuilding()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    QCOMPARE(shown(site), (Ids{kGate, kVilla, kFence, kLobby}));
    QCOMPARE(pagerOf(site)->GetCount(), 4);
    QCOMPARE(pagerOf(site)->GetCurPage(), 1);
    // The tree shows the chosen building selected.
    auto *tree = site.page->findChild<TarvelComponent::VideoIntercomTreeCtrl *>();
    QVERIFY(tree);
    const QModelIndex current = KestravaControl::treeView(tree)->currentIndex();
    QCOMPARE(current.data(TarvelModel::VideoIntercomTreeModelEx::NodeIdRole).toLongLong(),
             kBuilding);
}

void tst_PageDevices::treeClick_data()
{
    QTest::addColumn<int64_t>("node");
    QTest::addColumn<int>("button");
    QTest::addColumn<Ids>("expected");
    QTest::newRow("unit") << kUnit << int(Qt::LeftButton) << Ids{kGate, kVilla};
    QTest::newRow("device") << kVilla << int(Qt::LeftButton) << Ids{kVilla};
    QTest::newRow("right click") << kUnit << int(Qt::RightButton)
                                 << Ids{kGate, kVilla, kFence, kLobby};
}

void tst_PageDevices::treeClick()
{
    QFETCH(int64_t, node);
    QFETCH(int, button);
    QFETCH(Ids, expected);
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    const QModelIndex index = treeIndexOf(node);
    QVERIFY(index.isValid());
    site.page->OnGroupTreeClick(index, button);
    QCOMPARE(shown(site), expected);
    QCOMPARE(pagerOf(site)->GetCount(), expected.size());
    // A later full refresh stays on the chosen node.
    site.page->OnFilterChanged();
    QCOMPARE(shown(site), expected);
}

void tst_PageDevices::statusFilter_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Ids>("expected");
    QTest::newRow("All") << 0 << Ids{kGate, kVilla, kFence, kLobby};
    QTest::newRow("Call Ready") << 1 << Ids{kGate};
    QTest::newRow("Unregistered") << 2 << Ids{kVilla, kLobby};
    QTest::newRow("Device Offline") << 3 << Ids{kFence};
}

void tst_PageDevices::statusFilter()
{
    QFETCH(int, index);
    QFETCH(Ids, expected);
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    // The gate registers with the server: ready for calls.
    QVERIFY(Sdk::reportDeviceSipState(numberOf(kGate), true));
    Site::settle();

    auto *box = site.page->findChild<KvGUI::KvComboBox *>(QStringLiteral("cmDevStatus"));
    QCOMPARE(box->count(), 4);
    box->setCurrentIndex(index);
    QCOMPARE(shown(site), expected);
    QCOMPARE(pagerOf(site)->GetCount(), expected.size());
}

void tst_PageDevices::typeFilter_data()
{
    QTest::addColumn<QVector<int>>("clickedRows"); // rows toggled, starting from all checked
    QTest::addColumn<Ids>("expected");
    // Rows: 0 All, 1 Zelk, 2 Brom, 3 Qelt, 4 FENCE, 5 VILLA, 6 2nd Confirm, 7 Apartment Zelk.
    QTest::newRow("all checked") << QVector<int>{} << Ids{kGate, kVilla, kFence, kLobby};
    QTest::newRow("villa off") << QVector<int>{5} << Ids{kGate, kFence, kLobby};
    QTest::newRow("only Qelt") << QVector<int>{0, 3} << Ids{kLobby};
    QTest::newRow("nothing checked") << QVector<int>{0} << Ids{kGate, kVilla, kFence, kLobby};
}

void tst_PageDevices::typeFilter()
{
    QFETCH(QVector<int>, clickedRows);
    QFETCH(Ids, expected);
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    auto *box = site.page->findChild<UICommonMdl::CCheckComboBox *>(QStringLiteral("cmDevType"));
    QCOMPARE(box->GetAllCheckedData(), (QList<QVariant>{-1, 0, 1, 3, 2, 4, 5, 6}));
    for (int row : clickedRows)
        clickTypeRow(box, row);
    box->hidePopup();
    QCOMPARE(shown(site), expected);
}

void tst_PageDevices::selectAllOnlyResetsTheText()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    site.page->OnGroupTreeClick(treeIndexOf(kUnit), Qt::LeftButton);
    auto *box = site.page->findChild<UICommonMdl::CCheckComboBox *>(QStringLiteral("cmDevType"));
    site.page->OnDevTypeSelectAll();
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), QStringLiteral("All"));
    QVERIFY(!box->itemData(0).isValid());
    QCOMPARE(shown(site), (Ids{kGate, kVilla}));
}

void tst_PageDevices::pagesFollowTheNumbersCaseInsensitively()
{
    SiteSpec spec;
    spec.extraNumbers = {"B1", "a2", "c0"};
    Site site(spec);
    QVERIFY(site.isReady());
    showPage(site);
    // 1001 .. 1004, then a2, B1, c0 (the map alone would put B1 first).
    QCOMPARE(shown(site), (Ids{kGate, kVilla, kFence, kLobby, 201, 200, 202}));
}

void tst_PageDevices::paging_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::newRow("first page") << 1 << 20;
    QTest::newRow("last page") << 3 << 5;
    QTest::newRow("beyond the last") << 4 << 0;
    QTest::newRow("page 0") << 0 << 0;
    QTest::newRow("negative page") << -3 << 0;
}

void tst_PageDevices::paging()
{
    QFETCH(int, page);
    QFETCH(int, count);
    SiteSpec spec;
    for (int i = 0; i < 41; ++i)
        spec.extraNumbers.push_back(
            QStringLiteral("2%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    Site site(spec);
    QVERIFY(site.isReady());
    showPage(site);
    QCOMPARE(pagerOf(site)->GetCount(), 45);
    site.page->OnPage(page);
    QCOMPARE(shown(site).size(), count);
    if (page == 3)
        QCOMPARE(shown(site).back(), int64_t(240)); // number 2040, the last
}

void tst_PageDevices::pageChosenWhileARefreshWaits_data()
{
    QTest::addColumn<QString>("click"); // the pager's button
    QTest::addColumn<QString>("goTo");  // the go-to field's text
    QTest::addColumn<int>("page");
    QTest::addColumn<int64_t>("first"); // the first station of that page
    QTest::newRow("next") << "btnNext" << QString() << 2 << int64_t(216);
    QTest::newRow("last") << "btnLast" << QString() << 3 << int64_t(236);
    QTest::newRow("go to 2") << "btnGo"
                             << "2" << 2 << int64_t(216);
}

// A station's report has asked for a refresh, and in the same event pass the
// operator chooses a page: the refresh runs first, and the operator's choice
// wins; the pager and the panel agree on the page.
void tst_PageDevices::pageChosenWhileARefreshWaits()
{
    QFETCH(QString, click);
    QFETCH(QString, goTo);
    QFETCH(int, page);
    QFETCH(int64_t, first);
    Site site(pagedSpec());
    QVERIFY(site.isReady());
    showPage(site);
    QPageComponent *pager = pagerOf(site);
    QCOMPARE(pager->GetCurPage(), 1);

    site.page->OnDealWithUpdateDevFinishResponse(kGate, Corvex::EM_SIPDEV_ZELK);
    if (!goTo.isEmpty())
        pager->findChild<QLineEdit *>(QStringLiteral("editGoTo"))->setText(goTo);
    QTest::mouseClick(pager->findChild<QPushButton *>(click), Qt::LeftButton);

    QCOMPARE(pager->GetCurPage(), page);
    QCOMPARE(shown(site).value(0), first);
    QVERIFY(pager->findChild<QPushButton *>(QStringLiteral("btnPrev"))->isEnabled());
    Site::settle();
    QCOMPARE(pager->GetCurPage(), page);
    QCOMPARE(shown(site).value(0), first);
}

void tst_PageDevices::pageSizeGoesBackToPageOne()
{
    SiteSpec spec;
    for (int i = 0; i < 41; ++i)
        spec.extraNumbers.push_back(
            QStringLiteral("2%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    Site site(spec);
    QVERIFY(site.isReady());
    showPage(site);
    site.page->OnPage(2);
    QCOMPARE(shown(site).front(), int64_t(216)); // the 21st number, 2016
    site.page->OnPerPage(40);
    QCOMPARE(shown(site).size(), 40);
    QCOMPARE(shown(site).front(), kGate);
    QCOMPARE(pagerOf(site)->GetCurPage(), 1);
    site.page->OnPerPage(0);
    QVERIFY(shown(site).isEmpty());
}

void tst_PageDevices::deviceStates()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    auto *statusBox = site.page->findChild<KvGUI::KvComboBox *>(QStringLiteral("cmDevStatus"));

    // The SIP client registers, then the host reports the device offline.
    QVERIFY(Sdk::reportDeviceSipState(numberOf(kVilla), true));
    Site::settle();
    statusBox->setCurrentIndex(1);
    QCOMPARE(shown(site), Ids{kVilla});

    site.page->OnDeviceStatusChanged(kVilla, false);
    statusBox->setCurrentIndex(3);
    QCOMPARE(shown(site), (Ids{kVilla, kFence}));

    // Back online and registered: a registration query answers.
    site.page->OnDeviceStatusChanged(kVilla, true);
    statusBox->setCurrentIndex(1);
    QCOMPARE(shown(site), Ids{kVilla});
}

void tst_PageDevices::sipNumberRemovedLeavesThePanel()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    // The server core forgets the lobby's number: its operation reaches the
    // page from the SDK's thread.
    Corvex::tagSIP_NUMADNDEV_INFO entry;
    entry.iDevUniqueID = kLobby;
    entry.iOperateType = Corvex::EM_SIPOPERATE_DELETE;
    QCOMPARE(Corvex::CVideoIntercomServerCore::Instance(0)->OperateOneSipDev(entry), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!shown(site).contains(kLobby), 5000);
    site.page->OnFilterChanged();
    QCOMPARE(shown(site), (Ids{kGate, kVilla, kFence}));
}

void tst_PageDevices::deletedDeviceIsForgotten()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    site.page->OnDealWithDelDevResponse(-1, kVilla, 1, true);
    QCOMPARE(shown(site), (Ids{kGate, kVilla, kFence, kLobby}));
    site.page->OnDealWithDelDevResponse(0, kVilla, 1, true);
    QVERIFY(!shown(site).contains(kVilla));
    // The SDK and the host data forget it as well.
    QVERIFY(KestravaControl::deletedSipRows() == std::vector<int64_t>{kVilla});
    std::string number;
    QVERIFY(!Corvex::CVideoIntercomServerCore::Instance(0)->GetNumForDevId(kVilla, number));
    site.page->OnFilterChanged();
    QCOMPARE(shown(site), (Ids{kGate, kFence, kLobby}));
}

void tst_PageDevices::renamedDevice()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    const int queries = int(Sdk::entryOperations().size());
    // Same address and port: only the cell is renamed.
    site.page->OnModifyDevice(kGate, "Gate North", "10.0.0.11", 8000);
    QVERIFY(cellOf(site, kGate));
    QCOMPARE(int(Sdk::entryOperations().size()), queries);
    // A new address: the SIP entry follows it.
    site.page->OnModifyDevice(kGate, "Gate North", "10.0.0.111", 8000);
    const auto operations = Sdk::entryOperations();
    QVERIFY(int(operations.size()) > queries);
    QCOMPARE(operations.back().request.iOperateType, int(Corvex::EM_SIPOPERATE_MODIFY_IP));
    QCOMPARE(QString::fromStdString(operations.back().request.strIP), QStringLiteral("10.0.0.111"));
}

void tst_PageDevices::hostReportsReachThePage()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    // Each report comes on a host thread and reaches the page queued.
    QVERIFY(KestravaControl::modifyDevice(kLobby, "Lobby East", "10.0.0.140", 8000));
    const auto lastOperation = [] {
        const auto operations = Sdk::entryOperations();
        return operations.isEmpty() ? -1 : int(operations.back().request.iOperateType);
    };
    QTRY_COMPARE_WITH_TIMEOUT(lastOperation(), int(Corvex::EM_SIPOPERATE_MODIFY_IP), 5000);
    QVERIFY(KestravaControl::deleteDevice(kVilla));
    QTRY_VERIFY_WITH_TIMEOUT(!shown(site).contains(kVilla), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(KestravaControl::deletedSipRows() == std::vector<int64_t>{kVilla},
                             5000);
    QVERIFY(KestravaControl::setDeviceOnline(kGate, false));
    auto *statusBox = site.page->findChild<KvGUI::KvComboBox *>(QStringLiteral("cmDevStatus"));
    const auto shownOffline = [&] {
        statusBox->setCurrentIndex(0);
        statusBox->setCurrentIndex(3);
        return shown(site);
    };
    QTRY_COMPARE_WITH_TIMEOUT(shownOffline(), (Ids{kGate, kFence}), 5000);
}

void tst_PageDevices::addedSipNumberAddsTheDevice()
{
    Site site;
    QVERIFY(site.isReady());
    showPage(site);
    // A new station: in the host's table and on the building, then given a
    // SIP number by the server core.
    KestravaControl::SiteDevice device;
    device.id = 15;
    device.name = "Annex E";
    device.ip = "10.0.0.15";
    device.port = 8001;
    device.channels.push_back({0, 3, 6, "Door 3"});
    QVERIFY(KestravaControl::addDevice(device));
    TarvelModel::VIBuildingInfo annex;
    annex.nBuildingID = kBuilding + 1;
    annex.nParentID = kBuilding;
    annex.level = 1;
    annex.vecDevUniqueIDs = {15};
    QVERIFY(KestravaControl::addBuilding(annex));

    Corvex::tagSIP_NUMADNDEV_INFO entry;
    entry.strSipNum = "1005";
    entry.emDevType = Corvex::EM_SIPDEV_VILLA;
    entry.strPassword = "1";
    entry.strIP = device.ip;
    entry.iDevUniqueID = 15;
    entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
    QCOMPARE(Corvex::CVideoIntercomServerCore::Instance(0)->OperateOneSipDev(entry), 0);
    QTRY_VERIFY_WITH_TIMEOUT(shown(site).contains(15), 5000);
    QCOMPARE(shown(site), (Ids{kGate, kVilla, kFence, kLobby, 15}));
    // Online but not yet registered.
    auto *statusBox = site.page->findChild<KvGUI::KvComboBox *>(QStringLiteral("cmDevStatus"));
    statusBox->setCurrentIndex(2);
    QVERIFY(shown(site).contains(15));
}

// SIP numbers the server core reports together (as it does for every station
// at start-up) are handled together: one refresh of the page, ending where a
// refresh after each report would, with the stations never listed before now
// listed.
void tst_PageDevices::burstOfReportsRefreshesOnce()
{
    Site site(pagedSpec());
    QVERIFY(site.isReady());
    showPage(site);
    site.page->OnPage(2);
    QCOMPARE(shown(site).front(), int64_t(216));

    // Five new stations on a new unit of the building.
    TarvelModel::VIBuildingInfo annex;
    annex.nBuildingID = kBuilding + 2;
    annex.nParentID = kBuilding;
    annex.level = 1;
    for (int64_t id = 300; id < 305; ++id) {
        KestravaControl::SiteDevice device;
        device.id = id;
        device.name = "Annex " + std::to_string(id);
        device.ip = "10.0.3." + std::to_string(id - 300);
        device.channels.push_back({0, 1, 6, "Door 1"});
        QVERIFY(KestravaControl::addDevice(device));
        annex.vecDevUniqueIDs.push_back(id);
    }
    QVERIFY(KestravaControl::addBuilding(annex));

    auto *engine = site.page->findChild<VideoIntercomManager *>();
    QVERIFY(engine);
    std::atomic<int> reported{0};
    QObject context; // ends the connection before the counter goes, on every way out
    connect(
        engine, &VideoIntercomManager::sgnOperateNumChanage, &context,
        [&reported](const Corvex::tagSIP_NUMADNDEV_INFO &) { ++reported; }, Qt::DirectConnection);
    QSignalSpy layouts(panelOf(site)->GetScene(), &VIGraphicsScene::sgnRefreshScene);
    for (int64_t id = 300; id < 305; ++id) {
        Corvex::tagSIP_NUMADNDEV_INFO entry;
        entry.strSipNum = std::to_string(1005 + id - 300);
        entry.emDevType = Corvex::EM_SIPDEV_VILLA;
        entry.strPassword = "1";
        entry.iDevUniqueID = id;
        entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
        QCOMPARE(Corvex::CVideoIntercomServerCore::Instance(0)->OperateOneSipDev(entry), 0);
    }
    // Every report is on its way to the page before the page sees the first.
    QDeadlineTimer deadline(5000);
    while (reported < 5 && !deadline.hasExpired())
        QThread::msleep(1);
    QCOMPARE(reported.load(), 5);
    QVERIFY(layouts.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(pagerOf(site)->GetCount(), 50, 5000);
    Site::settle();
    const int burstLayouts = layouts.count();
    const QStringList afterBurst = shownState(site);
    // The new numbers 1005 .. 1009 come right after the first four.
    Ids firstPage{kGate, kVilla, kFence, kLobby, 300, 301, 302, 303, 304};
    for (int64_t id = 200; id <= 210; ++id)
        firstPage << id;
    QCOMPARE(shown(site), firstPage);

    // The refresh each report used to run, once more: nothing changes, and
    // it costs what the whole burst cost.
    layouts.clear();
    site.page->OnFilterChanged();
    QCOMPARE(shownState(site), afterBurst);
    QCOMPARE(burstLayouts, layouts.count());
}

void tst_PageDevices::doorPollAsksThePageShown_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("asked");
    // The fence station is offline and the lobby has no doors.
    QStringList first{"11:1", "11:2", "12:1"};
    for (int id = 200; id < 216; ++id)
        first << QStringLiteral("%1:1").arg(id);
    QTest::newRow("page 1") << 1 << first;
    QTest::newRow("page 3") << 3 << QStringList{"236:1", "237:1", "238:1", "239:1", "240:1"};
    QTest::newRow("beyond the last") << 4 << QStringList();
}

// The poll asks for the doors of the cells on the page shown, not of every
// device the filters keep: only those cells draw door states.
void tst_PageDevices::doorPollAsksThePageShown()
{
    QFETCH(int, page);
    QFETCH(QStringList, asked);
    Site site(pagedSpec());
    QVERIFY(site.isReady());
    showPage(site);
    site.page->OnPage(page);
    const int before = doorQueries().size();
    site.page->OnGetDoorStatus();
    QCOMPARE(doorQueries().mid(before), asked);
}

// Each path of the page that takes a host device object gives it back,
// whatever way it leaves: a station added later, a SIP state report, the
// door poll over an online and an offline door station, a server report of
// a call, a talk window for its doors, and a device the host does not know.
void tst_PageDevices::everyDeviceObjectIsGivenBack()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    showPage(site);
    const int acquiredBefore = KestravaControl::deviceObjectsAcquired();

    KestravaControl::SiteDevice device;
    device.id = 15;
    device.name = "Annex E";
    device.ip = "10.0.0.15";
    device.channels.push_back({0, 3, 6, "Door 3"});
    QVERIFY(KestravaControl::addDevice(device));
    site.page->OnDealWithUpdateDevFinishResponse(15, Corvex::EM_SIPDEV_VILLA);
    site.page->OnDealWithUpdateDevFinishResponse(99, Corvex::EM_SIPDEV_VILLA); // unknown
    site.page->OnVIClientStateChanage(kGate, true);
    site.page->OnVIClientStateChanage(kFence, false);
    site.page->OnGetDoorStatus();
    site.page->OnAddCallInfo(kVilla, false, 1700000000, 0, TarvelModel::VIStatus_Failed);
    site.page->OnAddCallInfo(99, false, 1700000000, 0, TarvelModel::VIStatus_Failed);
    site.page->OnVIClicked(kGate);
    QVERIFY(site.talkWindow());
    site.talkWindow()->close();
    QTRY_VERIFY_WITH_TIMEOUT(!site.talkWindow(), 5000);
    Site::settle();

    // The station, the two SIP states, the door poll's four cells, the
    // report and the talk window took one each at least.
    QVERIFY2(
        KestravaControl::deviceObjectsAcquired() - acquiredBefore >= 9,
        qPrintable(QString::number(KestravaControl::deviceObjectsAcquired() - acquiredBefore)));
    QCOMPARE(KestravaControl::deviceObjectsReleased(), KestravaControl::deviceObjectsAcquired());
}

QTEST_MAIN(tst_PageDevices)
#include "tst_page_devices.moc"
