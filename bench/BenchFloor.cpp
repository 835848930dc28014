#include "BenchFloor.h"

#include "BenchScenarios.h"
#include "BenchSite.h"

#include "KestravaCenterWidget.h"

#include "HostDevicePtr.h"
#include "HostServiceTable.h"
#include "KestravaPannelView.h"
#include "PannelDeviceInfo.h"

#include <Corvex/CVideoIntercomServerCore.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>
#include <TarvelModel/VideoTalkDataManager.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <atomic>
#include <cstdio>

using Kestrava::g_hostServiceTable;

namespace Bench {

namespace {

constexpr int kPageSize = 20;
constexpr int kDoorChannelKind = 6;

std::atomic<int> g_reports{0};

int fail(const QString &why)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(why));
    return 1;
}

// The server core's report of a number added, on its own thread.
void countReport(const Corvex::tagSIP_NUMADNDEV_INFO &, void *)
{
    g_reports.fetch_add(1);
}

PannelDeviceInfo cellRecord(const TarvelModel::VIDevNumInfo &row)
{
    PannelDeviceInfo device;
    device.devUniqueID = row.nDevUniqueID;
    device.qstrDevNum = QString::fromStdString(row.strSipNum);
    device.emDevType = row.emDevType;
    const HostDevicePtr host =
        AcquireHostDevice(g_hostServiceTable.m_pDeviceManager, row.nDevUniqueID);
    if (!host)
        return device;
    device.eVICallStatus = host->IsOnline() ? VICallStatus_Unregistered : VICallStatus_Offline;
    std::vector<int> doors;
    host->GetChannels(kDoorChannelKind, doors);
    for (int door : doors)
        device.vecDoorStatus.append(qMakePair(door, false));
    return device;
}

// What any page over this site has to have done before its first page
// shows: the host's tree model and tree control, the two start-up queries
// of the host database, the server core started with every SIP number
// added and reported, and one window with the tree and 20 cells, drawn.
// False when the reports do not all come within timeoutMs.
bool hostWorkAndTwentyCells(int timeoutMs)
{
    QWidget window;
    window.resize(1280, 900);
    auto *layout = new QHBoxLayout(&window);
    auto *tree = new TarvelComponent::VideoIntercomTreeCtrl(&window);
    tree->SetDeviceManager(g_hostServiceTable.m_pDeviceManager);
    auto *model = new TarvelModel::VideoIntercomTreeModelEx(
        g_hostServiceTable.m_pDeviceManager, TarvelModel::VIParkDataManagerEx::GetInstance(0), 0,
        &window);
    Corvex::CVideoIntercomServerCore *core = Corvex::CVideoIntercomServerCore::Instance(0);
    model->SetVideoIntercomServerCore(core);
    tree->SetModel(model);
    tree->ExpandAllItem(nullptr);
    auto *panel = new KestravaPannelView(&window);
    layout->addWidget(tree);
    layout->addWidget(panel, 1);

    TarvelModel::VideoTalkDataManager *data = TarvelModel::VideoTalkDataManager::GetInstance();
    std::vector<TarvelModel::VIDevNumInfo> rows;
    std::vector<TarvelModel::VIPriorityRuleInfo> rules;
    data->QueryVIDevNum("SELECT * from VideoTalkDevNum", rows);
    data->QueryPriorityRule("SELECT * from VideoTalkPriority", rules);

    g_reports = 0;
    core->setOperateNumCallBack(&countReport, &window);
    core->Init("127.0.0.1", 5060);
    core->Start();
    int added = 0;
    QVector<PannelDeviceInfo> page;
    for (const TarvelModel::VIDevNumInfo &row : rows) {
        Corvex::tagSIP_NUMADNDEV_INFO entry;
        entry.strSipNum = row.strSipNum;
        entry.emDevType = row.emDevType;
        entry.strPassword = row.strSipPassword;
        entry.strIP = row.strDevIP;
        entry.iDevUniqueID = row.nDevUniqueID;
        entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
        if (core->OperateOneSipDev(entry) != 0)
            continue;
        ++added;
        if (page.size() < kPageSize)
            page.append(cellRecord(row));
    }
    panel->SetDevices(page);
    window.show();

    QElapsedTimer waited;
    waited.start();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (g_reports.load() < added) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::sendPostedEvents();
        dispatcher->processEvents(QEventLoop::AllEvents);
    }
    drainEvents();
    core->Stop();
    return true;
}

} // namespace

int runStartUpFloor(int stations, int timeoutMs)
{
    // The same site as the start-up's, its page built but never started.
    BenchSite site(stations);
    if (!site.isValid())
        return fail(QStringLiteral("site not built"));
    QElapsedTimer timer;
    timer.start();
    if (!hostWorkAndTwentyCells(timeoutMs)) {
        emitNote(QStringLiteral("timeout"), QString::number(timeoutMs / 1000));
        return 2;
    }
    emitSample(QStringLiteral("floor_ms"), msSince(timer));
    return 0;
}

} // namespace Bench
