/*
 * Builds a site of generated stations in the host, puts the page over it and times the page's
 * start-up. The constructor resets the host to a temporary directory, stores the devices, SIP rows
 * and buildings, fills the global service table and creates the page; isValid() tells whether all
 * that worked and must be asked before start(). start() then runs Init and counts the page's
 * reports until each station has one. Because the host and the service table are shared by the
 * whole process, only one site should exist at a time.
 */
#include "BenchSite.h"

#include "KestravaCenterWidget.h"
#include "KestravaPannelView.h"
#include "VIGraphicsScene.h"
#include "VIPannelWidget.h"

#include <DataControl.h>
#include <DeviceControl.h>
#include <HostReset.h>
#include <PluginHostControl.h>
#include <SdkControl.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

namespace Bench {

namespace {

// Station i has id kFirstId + i, and station() and buildSite() turn an id back into an index by
// subtraction, so m_stations must keep that order.
constexpr int64_t kFirstId = 10000;
constexpr int kFirstNumber = 50000;
constexpr int64_t kBuilding = 1;
constexpr int kUnitSize = 50;
constexpr int kPageSize = 20; // the pager's default

// Derives everything from the index, so each run has the same site. Among the first 20, stations
// 3, 10 and 17 are offline; of these only 17 has a door, which leaves 14 doors online.
Station makeStation(int i)
{
    Station s;
    s.id = kFirstId + i;
    s.number = QString::number(kFirstNumber + i);
    s.online = i % 7 != 3;
    switch (i % 4) {
    case 0:
        s.kind = Corvex::EM_SIPDEV_ZELK;
        s.doors = 2;
        break;
    case 1:
        s.kind = Corvex::EM_SIPDEV_VILLA;
        s.doors = 1;
        break;
    case 2:
        s.kind = Corvex::EM_SIPDEV_BROM;
        break;
    default:
        s.kind = Corvex::EM_SIPDEV_QELT;
        break;
    }
    return s;
}

} // namespace

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void drainEvents()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Two quiet passes in a row: a pass may post what the next one handles.
    int quiet = 0;
    // A pass that handled something starts the count over. There is no time limit, so a timer that
    // is always due would keep this from returning.
    while (quiet < 2) {
        QCoreApplication::sendPostedEvents();
        quiet = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    }
}

// Reads Linux's /proc, where VmRSS is in kB, so 204800 gives 200. The result is 0 if the file or
// its line is missing.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

BenchSite::BenchSite(int stations)
{
    KestravaControl::resetHost(m_root.path());
    for (int i = 0; i < stations; ++i)
        m_stations.append(makeStation(i));
    m_valid = m_root.isValid() && buildSite();
}

// The page goes first, while the service table and the host's data still stand; left to m_window,
// it would be deleted only after both were cleared.
BenchSite::~BenchSite()
{
    if (m_page) {
        m_page->UnInit();
        delete m_page.data();
    }
    g_hostServiceTable = HostServiceTable();
    KestravaControl::resetHost(m_root.path());
}

bool BenchSite::buildSite()
{
    std::vector<TarvelModel::VIDevNumInfo> rows;
    std::vector<TarvelModel::VIBuildingInfo> units;
    TarvelModel::VIBuildingInfo building;
    building.nBuildingID = kBuilding;
    building.level = 0;
    building.strName = "Tower";
    for (const Station &s : qAsConst(m_stations)) {
        KestravaControl::SiteDevice device;
        device.id = s.id;
        device.name = "Station " + s.number.toStdString();
        device.ip = "10." + std::to_string((s.id >> 16) & 255) + "." +
                    std::to_string((s.id >> 8) & 255) + "." + std::to_string(s.id & 255);
        device.hostType = 1;
        device.online = s.online;
        for (int door = 1; door <= s.doors; ++door) {
            KestravaControl::SiteChannel channel;
            channel.number = door;
            channel.type = 6;
            channel.name = "Door " + std::to_string(door);
            device.channels.push_back(channel);
        }
        if (!KestravaControl::addDevice(device))
            return false;

        TarvelModel::VIDevNumInfo row;
        row.nDevUniqueID = s.id;
        row.strSipNum = s.number.toStdString();
        row.strDevName = device.name;
        row.strDevIP = device.ip;
        row.emDevType = Corvex::EM_SIPDEV_TYPE(s.kind);
        row.strSipPassword = "123456";
        rows.push_back(row);

        const int i = int(s.id - kFirstId);
        // Index 0 opens the first unit, so units.back() exists for each station. Index 49 is the
        // last of Unit 1, and 50 opens Unit 2 with building id 101.
        if (i % kUnitSize == 0) {
            TarvelModel::VIBuildingInfo unit;
            unit.nBuildingID = 100 + i / kUnitSize;
            unit.nParentID = kBuilding;
            unit.level = 1;
            unit.strName = "Unit " + std::to_string(i / kUnitSize + 1);
            units.push_back(unit);
        }
        units.back().vecDevUniqueIDs.push_back(s.id);
    }
    if (!KestravaControl::storeSiteRows(rows, {}) || !KestravaControl::addBuilding(building))
        return false;
    for (const TarvelModel::VIBuildingInfo &unit : units) {
        if (!KestravaControl::addBuilding(unit))
            return false;
    }

    m_list.push_back(KestravaControl::serviceDirectory());
    if (!FillHostServiceTable(m_list, g_hostServiceTable))
        return false;
    m_window.resize(1280, 900);
    m_page = new KestravaCenterWidget(&m_window);
    m_page->resize(1100, 860);
    // The PC registers at once; the stations' own registrations are not part
    // of the start-up measured here.
    KestravaControl::SdkControl::setRegisterAnswer(
        KestravaControl::SdkControl::RegisterAnswer::Online, 0);
    return true;
}

// Null for an id outside the site: with 10000 stations, 900000 gives index 890000 and finds
// nothing.
const Station *BenchSite::station(int64_t id) const
{
    const int i = int(id - kFirstId);
    return i >= 0 && i < m_stations.size() ? &m_stations.at(i) : nullptr;
}

// Times Init alone, then the whole start-up until the loop is idle. Reports are kept as a set of
// ids, so a repeated one counts once. The set is not cleared, so call this once per site.
bool BenchSite::start(int timeoutMs)
{
    // Connected before Init makes the page's own connection, so each report
    // is counted just before the page handles it.
    QObject::connect(m_page, &KestravaCenterWidget::sgnUpdateFinishEvent, m_page,
                     [this](int64_t id, Corvex::EM_SIPDEV_TYPE) {
                         // Reports of devices that are not stations, such as the storm's access
                         // devices, must not count, or the two sizes compared below would no
                         // longer mean the same thing.
                         if (station(id))
                             m_reported.insert(id);
                     });
    QElapsedTimer timer;
    timer.start();
    m_page->Init(&m_list);
    m_initMs = msSince(timer);
    m_window.show();

    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (;;) {
        QCoreApplication::sendPostedEvents();
        if (m_reported.size() == m_stations.size())
            break;
        if (timer.elapsed() > timeoutMs)
            return false;
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    drainEvents();
    m_startMs = msSince(timer);
    return true;
}

KestravaPannelView *BenchSite::panel() const
{
    return m_page ? m_page->findChild<KestravaPannelView *>(QStringLiteral("deviceDisplayWidget"))
                  : nullptr;
}

QVector<int64_t> BenchSite::shownIds() const
{
    QVector<int64_t> ids;
    if (KestravaPannelView *view = panel()) {
        for (VIPannelWidget *cell : view->GetScene()->Pannels())
            ids.append(cell->GetDevUniqueID());
    }
    return ids;
}

// Compares the ids and their order, not only the number. A site of 10 stations expects 10 cells,
// one of 50 expects 20. A mismatch writes to problem, so it must not be null.
bool BenchSite::firstPageShown(QString *problem) const
{
    QVector<int64_t> expected;
    for (int i = 0; i < std::min(kPageSize, int(m_stations.size())); ++i)
        expected.append(m_stations.at(i).id);
    const QVector<int64_t> shown = shownIds();
    if (shown == expected)
        return true;
    *problem = QStringLiteral("page 1 shows %1 cells, from %2; expected %3 from %4")
                   .arg(shown.size())
                   .arg(shown.isEmpty() ? 0 : shown.front())
                   .arg(expected.size())
                   .arg(expected.isEmpty() ? 0 : expected.front());
    return false;
}

} // namespace Bench
