/*
 * Builds a tree of areas, buildings, units and their intercom devices from the park data, the
 * device manager and the device kinds in the host database. Reload rebuilds all the rows under one
 * model reset and then signals what changed. Between reloads a timer updates the rows whose online
 * state differs from the one stored in them. The item roles carry id, node type, kind and online
 * state, and the later walks work from these alone. The cached icons and the model registry have
 * no locks, so the code belongs on the GUI thread.
 */
#include <TarvelModel/VideoIntercomTreeModelEx.h>

#include <Corvex/CVideoIntercomServerCore.h>
#include <KvGUI/KvSkin.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/VIParkDataManagerEx.h>

#include "TarvelModel/HostDatabase.h"
#include "TarvelModel/TreeModelRegistry.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace TarvelModel {

namespace {

// The SIP device kind of every intercom device, from the host's table of SIP
// numbers (the kind the module's start-up also reads there).
QHash<qint64, int> deviceKinds()
{
    // Stays empty when the database or the query fails. Reload then falls back to kind 8 for each
    // device, so the tree still appears.
    QHash<qint64, int> kinds;
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isValid() || !db.isOpen())
        return kinds;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT DevUniqueID, DevType FROM VideoTalkDevNum")))
        return kinds;
    while (query.next())
        kinds.insert(query.value(0).toLongLong(),
                     query.value(1).isNull() ? 8 : query.value(1).toInt());
    return kinds;
}

bool isDoorKind(int kind)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6;
}

// Each icon file is read once: a site has thousands of device rows.
QIcon treeIcon(const QString &name)
{
    // The key is the full path including the skin version, so after a skin change the new files
    // are loaded instead of the old icons being returned.
    static QHash<QString, QIcon> icons;
    const QString path =
        QStringLiteral("./Skin/%1/TreeIcon/%2.png").arg(KvGUI::GetSkinVersion(), name);
    auto found = icons.constFind(path);
    if (found == icons.constEnd())
        found = icons.insert(path, QIcon(path));
    return *found;
}

QString deviceIconName(int kind, bool online)
{
    // Kind 7 has its own family; the door kinds and 8 share one, and the rest, such as 1 and 3,
    // get the last. Kind 5 online gives "ZelkOnline", kind 3 offline "LuskOffline".
    const char *family = kind == 7 ? "Fenn" : isDoorKind(kind) || kind == 8 ? "Zelk" : "Lusk";
    return QLatin1String(family) + (online ? QLatin1String("Online") : QLatin1String("Offline"));
}

} // namespace

// Icon, text colour and tooltip of a device row for its online state.
void VideoIntercomTreeModelEx::showOnline(QStandardItem *device, bool online)
{
    // Stored so that the next refresh compares against the state now shown.
    device->setData(online, OnlineRole);
    device->setIcon(treeIcon(deviceIconName(device->data(DeviceKindRole).toInt(), online)));
    // The empty brush replaces the grey when a device comes back online.
    device->setForeground(online ? QBrush() : QBrush(QColor(0x8a, 0x94, 0xa3)));
    device->setToolTip(deviceToolTip(device, online));
}

// The device's name, its SIP number when the server core knows it, and
// whether it is offline.
QString VideoIntercomTreeModelEx::deviceToolTip(const QStandardItem *device, bool online) const
{
    // An offline device named Gate with number 1001 gives three lines in the untranslated form:
    // "Gate", "SIP number: 1001", "Offline". Without a core or a known number the middle line is
    // left out.
    QString tip = device->text();
    std::string number;
    if (m_pServerCore &&
        m_pServerCore->GetNumForDevId(device->data(NodeIdRole).toLongLong(), number))
        tip += QStringLiteral("\n%1 %2").arg(tr("SIP number:"), QString::fromStdString(number));
    if (!online)
        tip += QLatin1Char('\n') + tr("Offline");
    return tip;
}

void VideoIntercomTreeModelEx::refreshOnlineStates()
{
    if (!m_pDeviceManager)
        return;
    // Held in a std::function because a lambda cannot call itself by name; the walk goes down
    // through the building levels to the device rows.
    std::function<void(QStandardItem *)> walk = [&](QStandardItem *parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            QStandardItem *child = parent->child(row);
            if (child->data(NodeTypeRole).toInt() == DeviceNode) {
                const bool online =
                    m_pDeviceManager->IsDeviceOnline(child->data(NodeIdRole).toLongLong());
                // Only rows that changed are touched, so an unchanged site causes no repaint
                // signals every two seconds.
                if (online != child->data(OnlineRole).toBool())
                    showOnline(child, online);
            }
            walk(child);
        }
    };
    walk(invisibleRootItem());
}

VideoIntercomTreeModelEx::VideoIntercomTreeModelEx(TarvelLogic::IDeviceManager *deviceManager,
                                                   VIParkDataManagerEx *parkData, int mode,
                                                   QObject *parent)
    : QStandardItemModel(parent)
    , m_pDeviceManager(deviceManager)
    , m_pParkData(parkData)
    , m_mode(mode)
{
    setColumnCount(1);
    // Rows may be dragged out (to a video window) but nothing is dropped into
    // the tree: the park decides where a device belongs.
    invisibleRootItem()->setDropEnabled(false);
    // Registered before the first build, and taken out again in the destructor, so that the
    // registry does not keep a pointer to a dead model.
    TreeModelRegistry::add(this);
    Reload();
    // Devices come and go online on their own; the icons follow.
    m_onlineTimer.setObjectName(QStringLiteral("onlineTimer"));
    m_onlineTimer.setInterval(2000);
    connect(&m_onlineTimer, &QTimer::timeout, this, &VideoIntercomTreeModelEx::refreshOnlineStates);
    m_onlineTimer.start();
}

VideoIntercomTreeModelEx::~VideoIntercomTreeModelEx()
{
    TreeModelRegistry::remove(this);
}

void VideoIntercomTreeModelEx::SetVideoIntercomServerCore(Corvex::CVideoIntercomServerCore *core)
{
    // Setting the same core again does not read the numbers anew; that happens in Reload or when a
    // device's online state changes.
    if (core == m_pServerCore)
        return;
    m_pServerCore = core;
    // The SIP numbers go into the device rows' tooltips; the rows stay. A
    // tooltip is read when shown, so no view needs telling.
    const bool wasBlocked = blockSignals(true);
    std::function<void(QStandardItem *)> walk = [&](QStandardItem *parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            QStandardItem *child = parent->child(row);
            if (child->data(NodeTypeRole).toInt() == DeviceNode)
                child->setToolTip(deviceToolTip(child, child->data(OnlineRole).toBool()));
            else
                walk(child);
        }
    };
    walk(invisibleRootItem());
    // Restores the earlier state instead of simply unblocking, in case the caller had already
    // blocked the signals.
    blockSignals(wasBlocked);
}

void VideoIntercomTreeModelEx::EnableOnlyZelkCheck(bool enable)
{
    m_onlyZelkCheck = enable;
}

// Rebuilds the tree from scratch, so item pointers and indexes taken before the call are no longer
// valid. Ids and texts are noted before and after the build, and the comparison decides which
// signals go out.
void VideoIntercomTreeModelEx::Reload()
{
    QSet<qint64> before;
    QStringList shownBefore;
    std::function<void(const QStandardItem *)> remember = [&](const QStandardItem *parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            const QStandardItem *child = parent->child(row);
            if (child->data(NodeTypeRole).toInt() == DeviceNode)
                before.insert(child->data(NodeIdRole).toLongLong());
            // Each row is kept as text and id, such as "Gate/42", in tree order, so a rename or a
            // move shows up as well as an addition or removal. Online state is not part of it.
            shownBefore << child->text() + QLatin1Char('/') + child->data(NodeIdRole).toString();
            remember(child);
        }
    };
    remember(invisibleRootItem());

    // One reset for the whole build; the item signals in between stay quiet.
    beginResetModel();
    // Blocked only after beginResetModel and released before endResetModel: the views must receive
    // both reset signals, or they would hold on to indexes of deleted items.
    const bool wasBlocked = blockSignals(true);
    removeRows(0, rowCount());

    const QHash<qint64, int> kinds = deviceKinds();
    QHash<qint64, QStandardItem *> buildings;
    QSet<qint64> after;
    QStringList shownAfter;
    // Without park data the tree is simply empty. The list is a copy, so the park's lock is not
    // held during the calls to the device manager below.
    const std::vector<VIBuildingInfo> park =
        m_pParkData ? m_pParkData->GetAllBuildings() : std::vector<VIBuildingInfo>();
    for (const VIBuildingInfo &building : park) {
        // The level also indexes the three icon names below, so values outside 0 to 2 must not get
        // through.
        if (building.level < 0 || building.level > 2)
            continue;
        // Parents are found only among the nodes already built, so the park has to list them
        // first. If a node is skipped, its devices and everything below it are missing too.
        QStandardItem *parent = building.level == 0 ? invisibleRootItem()
                                                    : buildings.value(building.nParentID, nullptr);
        if (!parent)
            continue; // a node whose parent the park does not hold
        auto *node = new QStandardItem(QString::fromStdString(building.strName));
        static const char *const icons[] = {"Area", "Building", "Unit"};
        node->setIcon(treeIcon(QLatin1String(icons[building.level])));
        node->setData(qint64(building.nBuildingID), NodeIdRole);
        // Relies on the node types for levels 0, 1 and 2 having consecutive values.
        node->setData(Level0Node + building.level, NodeTypeRole);
        node->setEditable(false);
        node->setCheckable(false);
        node->setDropEnabled(false);
        parent->appendRow(node);
        buildings.insert(building.nBuildingID, node);
        shownAfter << node->text() + QLatin1Char('/') + node->data(NodeIdRole).toString();

        for (int64_t id : building.vecDevUniqueIDs) {
            HostDeviceInfo info;
            if (!m_pDeviceManager || m_pDeviceManager->GetDeviceInfo(id, info) != 0)
                continue; // a device that the host no longer has
            // A device without a row in the number table gets 8, the same kind as a NULL entry and
            // the schema's default.
            const int kind = kinds.value(id, 8);
            const bool online = m_pDeviceManager->IsDeviceOnline(id);
            auto *device = new QStandardItem(QString::fromStdString(info.strName));
            device->setIcon(treeIcon(deviceIconName(kind, online)));
            device->setData(qint64(id), NodeIdRole);
            device->setData(int(DeviceNode), NodeTypeRole);
            device->setData(kind, DeviceKindRole);
            device->setData(online, OnlineRole);
            device->setEditable(false);
            device->setDropEnabled(false);
            if (!online)
                device->setForeground(QColor(0x8a, 0x94, 0xa3));
            // Must follow the setting of NodeIdRole, since the tooltip reads the id from the item
            // to look up the SIP number.
            device->setToolTip(deviceToolTip(device, online));
            // The parent item takes ownership here; removeRows in the next Reload deletes the row.
            node->appendRow(device);
            after.insert(id);
            shownAfter << device->text() + QLatin1Char('/') + device->data(NodeIdRole).toString();
        }
    }
    blockSignals(wasBlocked);
    endResetModel();

    // The build made by the constructor sends neither change signal: there is no earlier content
    // to compare with.
    const bool firstBuild = !m_built;
    m_built = true;
    if (firstBuild)
        return;
    // Only added devices count here. Going from {1, 2} to {2, 3} leaves {3} and signals; going
    // from {1, 2} to {2} leaves nothing, and only the signal below goes out.
    if (!(after - before).isEmpty())
        emit SignalInsertNewData();
    if (shownAfter != shownBefore)
        emit SignalFilterChanged();
}

} // namespace TarvelModel
