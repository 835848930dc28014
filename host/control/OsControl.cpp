#include "OsControl.h"

#include "HostReset.h"
#include "os/OsRegistry.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace KestravaControl {

namespace {
constexpr int64_t kFirstStartedPid = 9000;
} // namespace

struct FakeOs::Data
{
    mutable QMutex lock;
    std::vector<HostOs::UdpEndpoint> udp;
    std::vector<HostOs::TcpEndpoint> tcp;
    bool tablesReadable = true;
    bool privilege = true;
    bool listReadable = true;
    QMap<int64_t, QString> processes; // pid -> image path
    QSet<int64_t> notOpenable;
    QSet<int64_t> pathUnreadable;
    QSet<int64_t> notTerminable;
    QList<int64_t> terminated;
    bool startable = true;
    QList<StartedProgram> started;
    int64_t nextPid = kFirstStartedPid;
    int tableReads = 0;
};

FakeOs::FakeOs() : d(std::make_unique<Data>()) {}

FakeOs::~FakeOs() = default;

void FakeOs::clear()
{
    QMutexLocker locker(&d->lock);
    d->udp.clear();
    d->tcp.clear();
    d->tablesReadable = true;
    d->privilege = true;
    d->listReadable = true;
    d->processes.clear();
    d->notOpenable.clear();
    d->pathUnreadable.clear();
    d->notTerminable.clear();
    d->terminated.clear();
    d->startable = true;
    d->started.clear();
    d->nextPid = kFirstStartedPid;
    d->tableReads = 0;
}

void FakeOs::setUdpTable(const std::vector<HostOs::UdpEndpoint> &rows)
{
    QMutexLocker locker(&d->lock);
    d->udp = rows;
}

void FakeOs::setTcpTable(const std::vector<HostOs::TcpEndpoint> &rows)
{
    QMutexLocker locker(&d->lock);
    d->tcp = rows;
}

void FakeOs::setTablesReadable(bool readable)
{
    QMutexLocker locker(&d->lock);
    d->tablesReadable = readable;
}

void FakeOs::setDebugPrivilege(bool available)
{
    QMutexLocker locker(&d->lock);
    d->privilege = available;
}

void FakeOs::addProcess(int64_t pid, const QString &imagePath)
{
    QMutexLocker locker(&d->lock);
    d->processes.insert(pid, imagePath);
}

namespace {
void setMember(QSet<int64_t> &set, int64_t pid, bool member)
{
    if (member)
        set.insert(pid);
    else
        set.remove(pid);
}
} // namespace

void FakeOs::setProcessOpenable(int64_t pid, bool openable)
{
    QMutexLocker locker(&d->lock);
    setMember(d->notOpenable, pid, !openable);
}

void FakeOs::setImagePathReadable(int64_t pid, bool readable)
{
    QMutexLocker locker(&d->lock);
    setMember(d->pathUnreadable, pid, !readable);
}

void FakeOs::setTerminable(int64_t pid, bool terminable)
{
    QMutexLocker locker(&d->lock);
    setMember(d->notTerminable, pid, !terminable);
}

void FakeOs::setProcessListReadable(bool readable)
{
    QMutexLocker locker(&d->lock);
    d->listReadable = readable;
}

void FakeOs::setStartable(bool startable)
{
    QMutexLocker locker(&d->lock);
    d->startable = startable;
}

QList<int64_t> FakeOs::terminatedPids() const
{
    QMutexLocker locker(&d->lock);
    return d->terminated;
}

QList<StartedProgram> FakeOs::startedPrograms() const
{
    QMutexLocker locker(&d->lock);
    return d->started;
}

int FakeOs::tableReads() const
{
    QMutexLocker locker(&d->lock);
    return d->tableReads;
}

bool FakeOs::GetUdpTable(std::vector<HostOs::UdpEndpoint> &rows)
{
    QMutexLocker locker(&d->lock);
    ++d->tableReads;
    rows = d->tablesReadable ? d->udp : std::vector<HostOs::UdpEndpoint>();
    return d->tablesReadable;
}

bool FakeOs::GetTcpTable(std::vector<HostOs::TcpEndpoint> &rows)
{
    QMutexLocker locker(&d->lock);
    ++d->tableReads;
    rows = d->tablesReadable ? d->tcp : std::vector<HostOs::TcpEndpoint>();
    return d->tablesReadable;
}

bool FakeOs::EnableDebugPrivilege()
{
    QMutexLocker locker(&d->lock);
    return d->privilege;
}

bool FakeOs::CanOpenProcess(int64_t nPid)
{
    QMutexLocker locker(&d->lock);
    return d->processes.contains(nPid) && !d->notOpenable.contains(nPid);
}

bool FakeOs::GetProcessImagePath(int64_t nPid, QString &strPath)
{
    QMutexLocker locker(&d->lock);
    if (!d->processes.contains(nPid) || d->pathUnreadable.contains(nPid))
        return false;
    strPath = d->processes.value(nPid);
    return true;
}

bool FakeOs::GetProcessList(std::vector<HostOs::ProcessEntry> &processes)
{
    QMutexLocker locker(&d->lock);
    processes.clear();
    if (!d->listReadable)
        return false;
    for (auto it = d->processes.cbegin(); it != d->processes.cend(); ++it)
        processes.push_back({it.key(), QFileInfo(it.value()).fileName()});
    return true;
}

bool FakeOs::StartDetachedProcess(const QString &strProgram, const QStringList &arguments,
                                  int64_t *pPid)
{
    QMutexLocker locker(&d->lock);
    if (!d->startable)
        return false;
    while (d->processes.contains(d->nextPid))
        ++d->nextPid;
    const int64_t pid = d->nextPid++;
    d->started.append({strProgram, arguments, pid});
    if (pPid)
        *pPid = pid;
    return true;
}

bool FakeOs::TerminateProcess(int64_t nPid)
{
    QMutexLocker locker(&d->lock);
    if (nPid < 2 || !d->processes.contains(nPid) || d->notTerminable.contains(nPid))
        return false;
    d->processes.remove(nPid);
    d->terminated.append(nPid);
    return true;
}

FakeOs &fakeOs()
{
    static FakeOs fake;
    return fake;
}

void useFakeOs()
{
    HostOs::install(&fakeOs());
}

void useSystemOs()
{
    HostOs::install(nullptr);
}

HostOs::IOsServices *systemOs()
{
    return HostOs::systemServices();
}

namespace {
const bool registered = addResetHook("os", [] {
    fakeOs().clear();
    useFakeOs();
});
} // namespace

} // namespace KestravaControl
