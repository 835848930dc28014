// The quick-call dialog: the host's device tree in a fixed 200-pixel column,
// whose call button on a device asks for a call to that device.
#include <DataControl.h>
#include <DeviceControl.h>
#include <GuiControl.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <SystemControl.h>

#include <HostServiceTable.h>
#include <QuickVIDialog.h>

#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>

#include <QStandardItem>
#include <QTreeView>
#include <QtTest>

#include <memory>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

using TarvelModel::VideoIntercomTreeModelEx;

namespace {

constexpr int64_t kGate = 701;
constexpr int64_t kFence = 702;
constexpr int64_t kBuilding = 9001;

// Registers the device twice under one id, as a site device and then as a SIP row, so both sources
// describe the same device. QVERIFY2 returns from the enclosing function when it fails, so this
// helper must return void, and a refused device gets no SIP row.
void addDevice(int64_t id, const char *name, Corvex::EM_SIPDEV_TYPE kind)
{
    KestravaControl::SiteDevice device;
    device.id = id;
    device.name = name;
    device.ip = "10.0.0.1";
    device.hostType = 10;
    QString error;
    QVERIFY2(KestravaControl::addDevice(device, &error), qPrintable(error));
    TarvelModel::VIDevNumInfo row;
    row.nDevUniqueID = id;
    // The number follows from the id: 701 gives "8701" and 702 gives "8702", so the two devices
    // never share one.
    row.strSipNum = std::to_string(8000 + id);
    row.strDevName = name;
    row.emDevType = kind;
    QVERIFY2(KestravaControl::addSipDeviceRow(row, &error), qPrintable(error));
}

// Searches all levels, since the devices sit below their building. Returns null when nothing
// matches and the first hit when several do, so the names set up in init must differ.
QStandardItem *findItem(QStandardItemModel *model, const QString &text)
{
    const QList<QStandardItem *> found =
        model->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class tst_RecordsQuickCall : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so each run starts with a
    // new host holding one building and two devices.
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        addDevice(kGate, "Gate", Corvex::EM_SIPDEV_TYPE(0));
        addDevice(kFence, "Fence", Corvex::EM_SIPDEV_TYPE(2));
        TarvelModel::VIBuildingInfo building;
        building.nBuildingID = kBuilding;
        building.nParentID = 0;
        building.level = 0;
        building.strName = "Park";
        // Putting both devices under one root building gives the tree a node that is not a device,
        // which onlyDeviceNodesAskForACall relies on.
        building.vecDevUniqueIDs = {kGate, kFence};
        QVERIFY(KestravaControl::addBuilding(building));
        m_list = {KestravaControl::serviceDirectory()};
        // Comes last, when the devices and the building exist, and before any test builds its
        // dialog.
        QVERIFY(FillHostServiceTable(m_list, g_hostServiceTable));
    }
    void cleanup()
    {
        // Undoes init in reverse: the global table is emptied while the host still exists, then
        // the host goes.
        g_hostServiceTable = HostServiceTable();
        m_host.reset();
    }

    void formAndTree()
    {
        QuickVIDialog dialog;
        QCOMPARE(dialog.GetTitle(), QStringLiteral("Group Tree"));
        QCOMPARE(dialog.size(), QSize(200, 390));
        auto *pArea = dialog.findChild<QWidget *>(QStringLiteral("wgtDevTreeCtrl"));
        QVERIFY(pArea);
        // Searching inside the area, not the whole dialog, also proves that the tree was placed
        // there.
        auto *pTree = pArea->findChild<TarvelComponent::VideoIntercomTreeCtrl *>();
        QVERIFY(pTree);
        auto *pModel = dialog.findChild<VideoIntercomTreeModelEx *>();
        QVERIFY(pModel);
        QVERIFY(pModel->IsOnlyZelkCheck());
        QVERIFY(findItem(pModel, QStringLiteral("Gate")));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // One pixel in at the top and left of the tree area.
        QCOMPARE(pArea->size(), QSize(200, 350));
        // At the right and bottom two pixels stay free: 200 - 1 - 197 = 2 and 350 - 1 - 347 = 2.
        QCOMPARE(pTree->geometry(), QRect(1, 1, 197, 347));
    }

    void theCallButtonOfADeviceAsksForACall()
    {
        QuickVIDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *pTree = dialog.findChild<TarvelComponent::VideoIntercomTreeCtrl *>();
        auto *pModel = dialog.findChild<VideoIntercomTreeModelEx *>();
        // Fence is a child row, and a tree view gives rows under a collapsed parent no place, so
        // there would be no button to click.
        pTree->ExpandAllItem();
        QStandardItem *pFence = findItem(pModel, QStringLiteral("Fence"));
        QVERIFY(pFence);

        QSignalSpy called(&dialog, &QuickVIDialog::sgnVIClicked);
        QTreeView *pView = KestravaControl::treeView(pTree);
        const QRect button = KestravaControl::treeCallButtonRect(pTree, pFence->index());
        QVERIFY(button.isValid());
        // An item view takes its mouse input through the viewport, so the click goes there and not
        // to the view itself.
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(called.count(), 1);
        QCOMPARE(called.at(0).at(0).value<int64_t>(), kFence);
    }

    void onlyDeviceNodesAskForACall()
    {
        QuickVIDialog dialog;
        auto *pModel = dialog.findChild<VideoIntercomTreeModelEx *>();
        QStandardItem *pPark = findItem(pModel, QStringLiteral("Park"));
        QVERIFY(pPark);
        QSignalSpy called(&dialog, &QuickVIDialog::sgnVIClicked);
        dialog.OnItemVIClicked(pPark->index());
        // An invalid index stands for no node at all and must be ignored as quietly as the
        // building.
        dialog.OnItemVIClicked(QModelIndex());
        QCOMPARE(called.count(), 0);
        // The same slot does emit for a device, so the zero count above is not just a dead signal.
        dialog.OnItemVIClicked(findItem(pModel, QStringLiteral("Gate"))->index());
        QCOMPARE(called.count(), 1);
        QCOMPARE(called.at(0).at(0).value<int64_t>(), kGate);
    }

    // The second flag decides alone when set: mode 0 whatever the first is. With it clear, the
    // first flag chooses between 1 (set) and 2 (clear).
    void instanceModeFollowsTheSettings_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::addColumn<int>("mode");
        QTest::newRow("both set") << true << true << 0;
        QTest::newRow("first only") << true << false << 1;
        QTest::newRow("neither") << false << false << 2;
        QTest::newRow("second only") << false << true << 0;
    }

    void instanceModeFollowsTheSettings()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);
        QFETCH(int, mode);
        KestravaControl::writeHostSetting(QStringLiteral("System/ServerCoreFlag1"),
                                          first ? QStringLiteral("1") : QStringLiteral("0"));
        KestravaControl::writeHostSetting(QStringLiteral("System/ServerCoreFlag2"),
                                          second ? QStringLiteral("1") : QStringLiteral("0"));
        // The order matters: write both flags, reload, then build the dialog, so that it sees this
        // row's values.
        KestravaControl::reloadSystemSettings();
        QuickVIDialog dialog;
        QCOMPARE(dialog.InstanceMode(), mode);
    }

private:
    std::unique_ptr<HostSandbox> m_host;
    ResourceManagerList m_list;
};

// The generated main creates the QApplication that widgets need.
QTEST_MAIN(tst_RecordsQuickCall)
#include "tst_records_quickcall.moc"
