/*
 * Exercises the device tree widget and its model together, from the stored devices and buildings
 * to clicks on the drawn rows. init fills a new sandbox with a small park and builds widget and
 * model, but each test calls SetModel itself, since filters and check box options are set before
 * that. Nodes are looked up by text through item, which sees only what the filters let through.
 * Their data is read by role number: 1057 holds the id, 1058 the node type, 1059 the device kind
 * and 1060 the online state. Clicks go to the viewport of the inner QTreeView, and spies count the
 * signals that result.
 */
#include <DataControl.h>
#include <DeviceControl.h>
#include <GuiControl.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <TimerTicks.h>

#include <Corvex/CVideoIntercomServerCore.h>
#include <KvGUI/KvSkin.h>
#include <KvPluginAPI/IOrvanManager.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

using TarvelComponent::VideoIntercomTreeCtrl;
using TarvelModel::VideoIntercomTreeModelEx;

namespace {

// Reaches the manager through a cast to the interface that offers it. dynamic_cast gives null for
// a null or unrelated object, so the result is null in that case and nothing is dereferenced.
TarvelLogic::IDeviceManager *deviceManager()
{
    auto *directory =
        dynamic_cast<KvPluginAPI::IOrvanManager *>(KestravaControl::serviceDirectory());
    return directory ? directory->GetDeviceManager() : nullptr;
}

// Stores a device and, unless kind is negative, the SIP row that gives it its kind. A device
// without that row appears in the tree as kind 8. A failing QVERIFY2 marks the test as failed but
// returns only from this helper, so the caller goes on.
void addDevice(int64_t id, const char *name, int kind, bool online = true)
{
    KestravaControl::SiteDevice device;
    device.id = id;
    device.name = name;
    device.ip = "10.0.0.1";
    device.hostType = kind == 1 ? 0 : 10;
    device.online = online;
    QString error;
    QVERIFY2(KestravaControl::addDevice(device, &error), qPrintable(error));
    if (kind >= 0) {
        TarvelModel::VIDevNumInfo row;
        row.nDevUniqueID = id;
        // The number follows from the id: device 11 gets 8011, the same number
        // serverCoreNumbersJoinTheRowsInPlace later gives to the server core.
        row.strSipNum = std::to_string(8000 + id);
        row.strDevName = name;
        row.emDevType = static_cast<Corvex::EM_SIPDEV_TYPE>(kind);
        QVERIFY2(KestravaControl::addSipDeviceRow(row, &error), qPrintable(error));
    }
}

// The levels 0, 1 and 2 used here come back from the tree as node types 256, 257 and 258. The
// devices are named by id, and init adds them before the buildings that list them.
void addBuilding(int64_t id, int64_t parent, int level, const char *name,
                 std::vector<int64_t> devices = {})
{
    TarvelModel::VIBuildingInfo building;
    building.nBuildingID = id;
    building.nParentID = parent;
    building.level = level;
    building.strName = name;
    building.vecDevUniqueIDs = std::move(devices);
    QString error;
    QVERIFY2(KestravaControl::addBuilding(building, &error), qPrintable(error));
}

// Whether the shot shows the image at the place: every opaque pixel of the
// image is there as it is.
bool showsImage(const QImage &shot, const QRect &at, const QString &file)
{
    const QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32);
    // An image that does not load counts as not shown. The equal size also means that the loops
    // below stay inside the rectangle, which itself has to lie within the shot.
    if (image.isNull() || image.size() != at.size())
        return false;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Translucent pixels are blended with the row's background, so their colour in the
            // shot is not the image's own and cannot be compared.
            if (qAlpha(pixel) < 255)
                continue;
            ++opaque;
            // The rectangle's logical coordinates are used directly as pixel positions, which
            // holds at a device pixel ratio of 1.
            if (shot.pixel(at.topLeft() + QPoint(x, y)) != pixel)
                return false;
        }
    }
    // Without a single opaque pixel nothing was compared, so such an image does not count as
    // shown.
    return opaque > 0;
}

// Keeps the order of the items, so comparing the result with a list checks order as well as
// content.
QStringList names(const QList<QStandardItem *> &items)
{
    QStringList out;
    for (const QStandardItem *item : items)
        out << item->text();
    return out;
}

} // namespace

// A park of one area with two buildings; the second has a unit. Devices:
// Gate (Zelk 0) on the area, Lobby (villa 4) and Flat 101 (indoor Brom 1) on
// building A, Fence (2) and Unknown (no SIP row: kind 8) on unit 1 of B.
class tst_GuiTree : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;
    std::unique_ptr<QWidget> m_window;
    // Both pointers are set again by init for each run. The window is passed to both constructors,
    // and cleanup drops it without deleting either pointer itself.
    VideoIntercomTreeCtrl *m_tree = nullptr;
    VideoIntercomTreeModelEx *m_model = nullptr;

    // Gives the first visible node with this text, so the names in the park have to be unique.
    // Nodes in collapsed branches are found too; a filtered or absent one gives null, which
    // several tests use as their check.
    QStandardItem *item(const QString &name)
    {
        for (QStandardItem *i : m_tree->GetAllVisibleItem())
            if (i->text() == name)
                return i;
        return nullptr;
    }

private slots:
    void init()
    {
        // Comes first, because the device manager and the stored devices used below belong to the
        // host it sets up.
        m_host = std::make_unique<HostSandbox>();
        addDevice(11, "Gate", 0);
        addDevice(12, "Lobby", 4);
        addDevice(13, "Flat 101", 1);
        addDevice(14, "Fence", 2, false);
        // -1 leaves out the SIP row, which makes this the device of unknown kind.
        addDevice(15, "Unknown", -1);
        addBuilding(1, 0, 0, "Park", {11});
        addBuilding(2, 1, 1, "Building A", {12, 13});
        addBuilding(3, 1, 1, "Building B");
        addBuilding(4, 3, 2, "Unit 1", {14, 15});

        m_window = std::make_unique<QWidget>();
        m_window->resize(260, 400);
        m_tree = new VideoIntercomTreeCtrl(m_window.get());
        m_tree->setGeometry(0, 0, 260, 400);
        m_tree->SetDeviceManager(deviceManager());
        m_model = new VideoIntercomTreeModelEx(
            deviceManager(), TarvelModel::VIParkDataManagerEx::GetInstance(0), 0, m_window.get());
        m_window->show();
        // visualRect, grab and the mouse clicks need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window goes before the host, because the tree and the model were given the host's
        // device manager and must not outlive it.
        m_window.reset();
        m_host.reset();
    }

    void nodesCarryTheirRoles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind"); // -1: no kind role

        // For areas, buildings and units the type is 256 plus the level: Building A has level 1
        // and gives 257. Each device has type 2, whatever its kind.
        QTest::newRow("area") << "Park" << qint64(1) << 256 << -1;
        QTest::newRow("building") << "Building A" << qint64(2) << 257 << -1;
        QTest::newRow("unit") << "Unit 1" << qint64(4) << 258 << -1;
        QTest::newRow("door station") << "Gate" << qint64(11) << 2 << 0;
        QTest::newRow("villa") << "Lobby" << qint64(12) << 2 << 4;
        QTest::newRow("indoor") << "Flat 101" << qint64(13) << 2 << 1;
        QTest::newRow("no SIP row") << "Unknown" << qint64(15) << 2 << 8;
    }

    void nodesCarryTheirRoles()
    {
        QFETCH(QString, name);
        QFETCH(qint64, id);
        QFETCH(int, type);
        QFETCH(int, kind);
        m_tree->SetModel(m_model);
        QStandardItem *node = item(name);
        QVERIFY(node);
        QCOMPARE(node->data(1057).toLongLong(), id);
        QCOMPARE(node->data(1058).toInt(), type);
        // A role that was never set would read as 0 through toInt, and 0 is a real kind, the one
        // Gate has. Only isValid tells the two apart.
        if (kind < 0)
            QVERIFY(!node->data(1059).isValid());
        else
            QCOMPARE(node->data(1059).toInt(), kind);
        QCOMPARE(m_tree->GetItem(node->index()), node);
    }

    void getItemOfNoIndexIsNull()
    {
        m_tree->SetModel(m_model);
        QVERIFY(!m_tree->GetItem(QModelIndex()));
        // An index of row 0, column 0 in another model. If only the position were looked at, it
        // would give Park.
        QStandardItemModel other;
        other.appendRow(new QStandardItem(QStringLiteral("x")));
        QVERIFY(!m_tree->GetItem(other.index(0, 0)));
    }

    void visibleOrder_data()
    {
        QTest::addColumn<QList<int>>("whiteList");
        QTest::addColumn<bool>("filterUnknown");
        QTest::addColumn<QStringList>("expected");

        // With no white list and no filter all nodes appear. A node's own devices come before its
        // child buildings, so Gate stands before Building A.
        QTest::newRow("everything")
            << QList<int>{} << false
            << QStringList{"Park",       "Gate",   "Building A", "Lobby",  "Flat 101",
                           "Building B", "Unit 1", "Fence",      "Unknown"};
        QTest::newRow("unknown kinds hidden")
            << QList<int>{} << true << QStringList{"Park",     "Gate",       "Building A", "Lobby",
                                                   "Flat 101", "Building B", "Unit 1",     "Fence"};
        // Lobby (kind 4) and Flat 101 (kind 1) drop out. Building A stays although none of its
        // devices is left, so the list applies to devices only.
        QTest::newRow("kinds 0 and 2 only")
            << QList<int>{0, 2} << true
            << QStringList{"Park", "Gate", "Building A", "Building B", "Unit 1", "Fence"};
    }

    // Tree order, collapsed branches included, with the filters applied.
    void visibleOrder()
    {
        QFETCH(QList<int>, whiteList);
        QFETCH(bool, filterUnknown);
        QFETCH(QStringList, expected);
        for (int kind : whiteList)
            m_tree->AddDeviceWhiteList(kind);
        m_tree->SetFilterUnknownDevice(filterUnknown);
        m_tree->SetModel(m_model);
        // Collapsing a branch must not change the list: Unit 1 and its devices are still expected
        // below.
        m_tree->CollapseItem(item(QStringLiteral("Building B")));
        QCOMPARE(names(m_tree->GetAllVisibleItem()), expected);
        QTreeView *view = KestravaControl::treeView(m_tree);
        // Searches the model directly, since item cannot see a filtered node. Filtering hides rows
        // in the view and leaves them in the model, so the node is found in each case; value(0)
        // would give null if it were not.
        QStandardItem *unknown =
            m_model->findItems(QStringLiteral("Unknown"), Qt::MatchRecursive).value(0);
        QVERIFY(unknown);
        // The view's own hidden flag has to agree with the list from GetAllVisibleItem.
        QCOMPARE(view->isRowHidden(unknown->row(), unknown->parent()->index()),
                 !expected.contains(QStringLiteral("Unknown")));
    }

    void checksFollowTheBranchAndOnlyDoorStationsHaveThem()
    {
        m_tree->EnableCheckBox(true);
        // The restriction is switched on in the widget and in the model, both before SetModel.
        m_tree->EnableOnlyZelkCheck(true);
        m_model->EnableOnlyZelkCheck(true);
        m_tree->SetModel(m_model);
        // Kinds 0 and 2 get a check box, kinds 1 and 8 do not. Lobby, of kind 4, has one too, as
        // the checked list below shows.
        QVERIFY(item(QStringLiteral("Gate"))->isCheckable());
        QVERIFY(item(QStringLiteral("Fence"))->isCheckable());
        QVERIFY(!item(QStringLiteral("Flat 101"))->isCheckable());
        QVERIFY(!item(QStringLiteral("Unknown"))->isCheckable());
        QVERIFY(item(QStringLiteral("Building A"))->isCheckable());

        QSignalSpy checked(m_tree, &VideoIntercomTreeCtrl::SignalChecked);
        // The operator ticks building A: what a click on its box does to the model.
        QStandardItem *a = item(QStringLiteral("Building A"));
        QVERIFY(m_model->setData(a->index(), Qt::Checked, Qt::CheckStateRole));
        // The tick also checks Lobby beneath the building, yet only the node that was ticked is
        // reported.
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checked.at(0).at(0).toModelIndex(), a->index());
        QCOMPARE(checked.at(0).at(1).toBool(), true);
        // Flat 101 is missing because it has no check box. Park is only partly checked, as Gate
        // and Building B are still unticked.
        QCOMPARE(names(m_tree->GetAllCheckedItem()), (QStringList{"Building A", "Lobby"}));
        QCOMPARE(item(QStringLiteral("Park"))->checkState(), Qt::PartiallyChecked);

        m_tree->UpdateSelectedState(item(QStringLiteral("Park")), true);
        QCOMPARE(
            names(m_tree->GetAllCheckedItem()),
            (QStringList{"Park", "Gate", "Building A", "Lobby", "Building B", "Unit 1", "Fence"}));
        QCOMPARE(checked.count(), 1); // the owner's update is not the operator's click

        // Fence is the only device in Unit 1 with a check box, so unticking it empties Unit 1 and
        // then Building B; Unknown does not count. Gate and Building A stay checked, which leaves
        // Park partly checked.
        QVERIFY(m_model->setData(item(QStringLiteral("Fence"))->index(), Qt::Unchecked,
                                 Qt::CheckStateRole));
        QCOMPARE(item(QStringLiteral("Unit 1"))->checkState(), Qt::Unchecked);
        QCOMPARE(item(QStringLiteral("Building B"))->checkState(), Qt::Unchecked);
        QCOMPARE(item(QStringLiteral("Park"))->checkState(), Qt::PartiallyChecked);
        QCOMPARE(names(m_tree->GetAllCheckedItem()), (QStringList{"Gate", "Building A", "Lobby"}));
    }

    void clicksReportTheButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("onCallButton");
        QTest::addColumn<int>("reported"); // Qt::MouseButton, 0 for a call

        // The last value is the Qt::MouseButton number, 1 for left and 2 for right.
        QTest::newRow("left on a building") << "Building A" << int(Qt::LeftButton) << false << 1;
        QTest::newRow("right on a device") << "Lobby" << int(Qt::RightButton) << false << 2;
        QTest::newRow("left on a device") << "Gate" << int(Qt::LeftButton) << false << 1;
        QTest::newRow("call button") << "Gate" << int(Qt::LeftButton) << true << 0;
        // A device of no known kind has no call button: the click is an ordinary one.
        QTest::newRow("no call button") << "Unknown" << int(Qt::LeftButton) << true << 1;
    }

    void clicksReportTheButton()
    {
        QFETCH(QString, name);
        QFETCH(int, button);
        QFETCH(bool, onCallButton);
        QFETCH(int, reported);
        m_tree->SetModel(m_model);
        // A row in a collapsed branch has an empty visualRect, and then there would be nowhere to
        // click.
        m_tree->ExpandAllItem();
        QSignalSpy clicked(m_tree, &VideoIntercomTreeCtrl::SignalClicked);
        // The spy is itself a receiver of this signal. That matters, because a call button works
        // only while something is connected, as callButtonsShowWhereTheyWork checks.
        QSignalSpy call(m_tree, &VideoIntercomTreeCtrl::SignalVIButtonClicked);
        QStandardItem *node = item(name);
        QTreeView *view = KestravaControl::treeView(m_tree);
        const QRect row = view->visualRect(node->index());
        QVERIFY(row.isValid());
        const QPoint at = onCallButton
                              ? KestravaControl::treeCallButtonRect(m_tree, node->index()).center()
                              : QPoint(row.left() + 30, row.center().y());
        QTest::mouseClick(view->viewport(), Qt::MouseButton(button), {}, at);
        // Both conditions are needed: the row for Unknown also aims at the button's place but
        // expects an ordinary click, reported as 1. In either case the other signal must stay
        // silent, so one click never counts twice.
        if (onCallButton && reported == 0) {
            QCOMPARE(call.count(), 1);
            QCOMPARE(call.at(0).at(0).toModelIndex(), node->index());
            QCOMPARE(clicked.count(), 0);
        } else {
            QCOMPARE(clicked.count(), 1);
            QCOMPARE(clicked.at(0).at(0).toModelIndex(), node->index());
            QCOMPARE(clicked.at(0).at(1).toInt(), reported);
            QCOMPARE(call.count(), 0);
        }
    }

    void callButtonsShowWhereTheyWork_data()
    {
        QTest::addColumn<bool>("listened");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("image"); // empty: no button
        QTest::addColumn<bool>("calls");
        QTest::newRow("nobody listens") << false << "Gate" << QString() << false;
        // Without a modifier the expected image is the one for an online device; of the three
        // images tried below only this one may match.
        QTest::newRow("online") << true << "Gate"
                                << "Call_n" << true;
        QTest::newRow("offline") << true << "Fence"
                                 << "Call_d" << false;
        QTest::newRow("no known kind") << true << "Unknown" << QString() << false;
    }

    // A call button is drawn only while its signal has a receiver, since it
    // does nothing otherwise; an offline device's button is drawn disabled
    // and asks for no call.
    void callButtonsShowWhereTheyWork()
    {
        QFETCH(bool, listened);
        QFETCH(QString, name);
        QFETCH(QString, image);
        QFETCH(bool, calls);
        m_tree->SetModel(m_model);
        m_tree->ExpandAllItem();
        int called = 0;
        // Declared after the counter and so destroyed before it, which means the lambda can never
        // add to a dead variable.
        QObject listener; // ends the connection on every way out
        if (listened)
            connect(m_tree, &VideoIntercomTreeCtrl::SignalVIButtonClicked, &listener,
                    [&called] { ++called; });
        QStandardItem *node = item(name);
        QVERIFY(node);
        QTreeView *view = KestravaControl::treeView(m_tree);
        const QRect button = KestravaControl::treeCallButtonRect(m_tree, node->index());
        const QImage shot =
            view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString folder = QStringLiteral("./Skin/%1/TreeIcon/").arg(KvGUI::GetSkinVersion());
        // Tries all three images, so a wrong one fails as surely as a missing one. For Fence,
        // Call_d must be there and Call_n and Call_h must not; an empty name means that none may
        // match.
        for (const QString &file :
             {QStringLiteral("Call_n"), QStringLiteral("Call_h"), QStringLiteral("Call_d")})
            QCOMPARE(showsImage(shot, button, folder + file + ".png"), file == image);

        // Clicks even where no button is drawn or the device is offline; the counter must then
        // stay at 0.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(called, calls ? 1 : 0);
    }

    void selectExpandAndCollapse()
    {
        m_tree->ExpandAllItem(); // before the model, as the page asks for it
        m_tree->SetModel(m_model);
        QTreeView *view = KestravaControl::treeView(m_tree);
        // Holds before ExpandAllItem is called again, so the request made without a model must
        // have been remembered until SetModel.
        QVERIFY(view->isExpanded(item(QStringLiteral("Unit 1"))->index()));
        QVERIFY(view->isExpanded(item(QStringLiteral("Park"))->index()));
        m_tree->ExpandAllItem();
        QVERIFY(view->isExpanded(item(QStringLiteral("Unit 1"))->index()));
        m_tree->CollapseItem(item(QStringLiteral("Unit 1")));
        QVERIFY(!view->isExpanded(item(QStringLiteral("Unit 1"))->index()));
        m_tree->CollapseItem(item(QStringLiteral("Park")));
        m_tree->ExpandAllItem(item(QStringLiteral("Building B")));
        // isExpanded gives the node's own state, so this does not depend on whether Park,
        // collapsed just before, is open.
        QVERIFY(view->isExpanded(item(QStringLiteral("Unit 1"))->index()));
        m_tree->SelectItem(item(QStringLiteral("Fence")));
        QCOMPARE(view->currentIndex(), item(QStringLiteral("Fence"))->index());
        // A null item is accepted and changes nothing: the current row is still Fence afterwards.
        m_tree->SelectItem(nullptr);
        m_tree->CollapseItem(nullptr);
        QCOMPARE(view->currentIndex(), item(QStringLiteral("Fence"))->index());
    }

    void onlineStateFollowsTheDevice()
    {
        m_tree->SetModel(m_model);
        QCOMPARE(item(QStringLiteral("Fence"))->data(1060).toBool(), false);
        QCOMPARE(item(QStringLiteral("Gate"))->data(1060).toBool(), true);
        // Gate (11) goes offline and Fence (14) comes online, so the update is tested in both
        // directions.
        QVERIFY(KestravaControl::setDeviceOnline(11, false));
        QVERIFY(KestravaControl::setDeviceOnline(14, true));
        // The model looks at the online states every two seconds: its tick
        // is made here.
        QTimer *onlineTimer = m_model->findChild<QTimer *>(QStringLiteral("onlineTimer"));
        QVERIFY(onlineTimer);
        QCOMPARE(onlineTimer->interval(), 2000);
        // Fires the timer by hand, which saves the two seconds of waiting. The timer is found by
        // its object name, so that name is something this test depends on.
        QVERIFY(FireTimer(onlineTimer));
        // QTRY_VERIFY keeps the event loop running and repeats the check for up to five seconds,
        // so the new state may arrive some time after the tick.
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("Gate"))->data(1060).toBool(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("Fence"))->data(1060).toBool(), 5000);
        QVERIFY(item(QStringLiteral("Gate"))->toolTip().contains(QStringLiteral("Offline")));
    }

    // The server core's SIP numbers reach the device rows' tooltips in
    // place: the tree is not built a second time.
    void serverCoreNumbersJoinTheRowsInPlace()
    {
        m_tree->SetModel(m_model);
        Corvex::CVideoIntercomServerCore *core = Corvex::CVideoIntercomServerCore::Instance(0);
        QVERIFY(core);
        QCOMPARE(core->Start(), 0);
        // Stops the core on each way out from here, including the early return of a failing check.
        // It is placed after Start, so a core that did not start is not stopped.
        const auto stop = qScopeGuard([core] { core->Stop(); });
        Corvex::tagSIP_NUMADNDEV_INFO entry;
        entry.strSipNum = "8011";
        entry.emDevType = Corvex::EM_SIPDEV_ZELK;
        // The id ties the number to Gate's row in the tree.
        entry.iDevUniqueID = 11;
        entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
        QCOMPARE(core->OperateOneSipDev(entry), 0);
        QStandardItem *gate = item(QStringLiteral("Gate"));
        QStandardItem *fence = item(QStringLiteral("Fence"));
        QVERIFY(gate && fence);
        // The SIP row from init already holds 8011, but the tooltip does not show it yet. So when
        // it appears below, it comes from the server core.
        QVERIFY(!gate->toolTip().contains(QStringLiteral("8011")));
        // Both spies are made after SetModel, so they count only what SetVideoIntercomServerCore
        // causes.
        QSignalSpy reset(m_model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);

        m_model->SetVideoIntercomServerCore(core);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(inserted.count(), 0);
        // The same pointer as before: the row was updated, not replaced by a new one with the same
        // text.
        QCOMPARE(item(QStringLiteral("Gate")), gate);
        QVERIFY2(gate->toolTip().contains(QStringLiteral("8011")), qPrintable(gate->toolTip()));
        QVERIFY(fence->toolTip().contains(QStringLiteral("Offline")));
        QCOMPARE(fence->toolTip().count(QLatin1Char('\n')), 1); // no number known
    }

    void newDevicesAreAnnounced()
    {
        m_tree->SetModel(m_model);
        QSignalSpy inserted(m_model, &VideoIntercomTreeModelEx::SignalInsertNewData);
        // The string form looks the signal up by name at run time. A misspelt name would not stop
        // the build, but the spy would then count nothing.
        QSignalSpy changed(m_model, SIGNAL(SignalFilterChanged()));
        KestravaControl::refreshDeviceTrees();
        // A refresh that finds no difference must stay silent.
        QCOMPARE(inserted.count(), 0); // nothing new
        QCOMPARE(changed.count(), 0);

        addDevice(16, "Side door", 0);
        addBuilding(5, 1, 1, "Building C", {16});
        KestravaControl::refreshDeviceTrees();
        // The refresh brings in a building and a device at once, yet each signal is sent only
        // once.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(changed.count(), 1);
        QStandardItem *door = item(QStringLiteral("Side door"));
        QVERIFY(door);
        QCOMPARE(door->data(1057).toLongLong(), qint64(16));
        QCOMPARE(door->parent()->text(), QStringLiteral("Building C"));

        QVERIFY(KestravaControl::deleteDevice(13));
        KestravaControl::refreshDeviceTrees();
        // A removal inserts nothing, so this count stays at 1 while the filter signal goes from 1
        // to 2.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!item(QStringLiteral("Flat 101")));
    }
};

// The class with Q_OBJECT is defined in this source, so the moc output has to be included after
// it.
QTEST_MAIN(tst_GuiTree)
#include "tst_gui_tree.moc"
