#include "LinuxOsServices.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace HostOs {

namespace {

// One row of /proc/net/udp or /proc/net/tcp, before the owner is known.
struct RawRow
{
    uint32_t localAddr = 0;
    uint16_t localPort = 0;
    uint32_t remoteAddr = 0;
    uint16_t remotePort = 0;
    int state = 0;
    quint64 inode = 0;
};

// "0100007F:13C4": the address as the kernel keeps it in memory (network
// order), the port in host order.
bool parseEndpoint(const QByteArray &text, uint32_t &addr, uint16_t &port)
{
    const int colon = text.indexOf(':');
    if (colon != 8)
        return false;
    bool okAddr = false;
    bool okPort = false;
    const uint32_t raw = text.left(colon).toUInt(&okAddr, 16);
    const uint portValue = text.mid(colon + 1).toUInt(&okPort, 16);
    if (!okAddr || !okPort || portValue > 0xFFFF)
        return false;
    addr = ntohl(raw);
    port = uint16_t(portValue);
    return true;
}

bool readTable(const char *path, std::vector<RawRow> &rows)
{
    rows.clear();
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ...
        if (fields.size() < 10)
            continue;
        RawRow row;
        bool okState = false;
        bool okInode = false;
        if (!parseEndpoint(fields.at(1), row.localAddr, row.localPort) ||
            !parseEndpoint(fields.at(2), row.remoteAddr, row.remotePort))
            continue;
        row.state = fields.at(3).toInt(&okState, 16);
        row.inode = fields.at(9).toULongLong(&okInode);
        if (!okState || !okInode)
            continue;
        rows.push_back(row);
    }
    return true;
}

QList<int64_t> allPids()
{
    QList<int64_t> pids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &name : names) {
        bool ok = false;
        const qlonglong pid = name.toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    return pids;
}

// socket inode -> owning pid, over the fd folders this process may read.
QHash<quint64, int64_t> socketOwners()
{
    QHash<quint64, int64_t> owners;
    const QByteArray prefix("socket:[");
    for (int64_t pid : allPids()) {
        const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
        const QStringList fds =
            QDir(fdDir).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            const QByteArray link = QFile::encodeName(fdDir + QLatin1Char('/') + fd);
            char target[64];
            const ssize_t n = readlink(link.constData(), target, sizeof target - 1);
            if (n <= 0)
                continue;
            const QByteArray text(target, int(n));
            if (!text.startsWith(prefix) || !text.endsWith(']'))
                continue;
            bool ok = false;
            const quint64 inode =
                text.mid(prefix.size(), text.size() - prefix.size() - 1).toULongLong(&ok);
            if (ok && !owners.contains(inode))
                owners.insert(inode, pid);
        }
    }
    return owners;
}

int64_t ownerOf(const QHash<quint64, int64_t> &owners, quint64 inode)
{
    return inode == 0 ? 0 : owners.value(inode, 0);
}

QString readLink(const QString &path)
{
    const QByteArray link = QFile::encodeName(path);
    std::vector<char> target(4096);
    const ssize_t n = readlink(link.constData(), target.data(), target.size() - 1);
    if (n <= 0)
        return QString();
    return QFile::decodeName(QByteArray(target.data(), int(n)));
}

QString imageNameOf(int64_t pid)
{
    const QString exe = readLink(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!exe.isEmpty()) {
        // A replaced executable reads "/path/name (deleted)".
        QString path = exe;
        if (path.endsWith(QLatin1String(" (deleted)")))
            path.chop(10);
        return QFileInfo(path).fileName();
    }
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray argv0 = cmdline.read(4096).split('\0').value(0);
        if (!argv0.isEmpty())
            return QFileInfo(QFile::decodeName(argv0)).fileName();
    }
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (comm.open(QIODevice::ReadOnly))
        return QFile::decodeName(comm.readAll().trimmed());
    return QString();
}

template <typename Row> void sortRows(std::vector<Row> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.nLocalAddr != b.nLocalAddr ? a.nLocalAddr < b.nLocalAddr
                                            : a.nLocalPort < b.nLocalPort;
    });
}

} // namespace

bool LinuxOsServices::GetUdpTable(std::vector<UdpEndpoint> &rows)
{
    rows.clear();
    std::vector<RawRow> raw;
    if (!readTable("/proc/net/udp", raw))
        return false;
    const QHash<quint64, int64_t> owners = socketOwners();
    for (const RawRow &r : raw)
        rows.push_back({r.localAddr, r.localPort, ownerOf(owners, r.inode)});
    sortRows(rows);
    return true;
}

bool LinuxOsServices::GetTcpTable(std::vector<TcpEndpoint> &rows)
{
    rows.clear();
    std::vector<RawRow> raw;
    if (!readTable("/proc/net/tcp", raw))
        return false;
    const QHash<quint64, int64_t> owners = socketOwners();
    for (const RawRow &r : raw)
        rows.push_back({r.state, r.localAddr, r.localPort, r.remoteAddr, r.remotePort,
                        ownerOf(owners, r.inode)});
    sortRows(rows);
    return true;
}

// Looking into other processes needs no extra step here: /proc answers what
// this process's user may see.
bool LinuxOsServices::EnableDebugPrivilege()
{
    return true;
}

bool LinuxOsServices::CanOpenProcess(int64_t nPid)
{
    if (nPid <= 0)
        return false;
    struct stat info;
    const QByteArray dir = QFile::encodeName(QStringLiteral("/proc/%1").arg(nPid));
    if (stat(dir.constData(), &info) != 0)
        return false;
    return geteuid() == 0 || info.st_uid == geteuid();
}

bool LinuxOsServices::GetProcessImagePath(int64_t nPid, QString &strPath)
{
    if (nPid <= 0)
        return false;
    const QString path = readLink(QStringLiteral("/proc/%1/exe").arg(nPid));
    if (path.isEmpty())
        return false;
    strPath = path;
    return true;
}

bool LinuxOsServices::GetProcessList(std::vector<ProcessEntry> &processes)
{
    processes.clear();
    if (!QFileInfo(QStringLiteral("/proc/self")).exists())
        return false;
    for (int64_t pid : allPids()) {
        const QString name = imageNameOf(pid);
        if (!name.isEmpty()) // a process that ended meanwhile
            processes.push_back({pid, name});
    }
    return true;
}

bool LinuxOsServices::StartDetachedProcess(const QString &strProgram, const QStringList &arguments,
                                           int64_t *pPid)
{
    // The program runs on by itself; the descriptors Qt opens are closed on
    // exec, the nearest this system has to a start without inherited handles.
    qint64 pid = 0;
    if (!QProcess::startDetached(strProgram, arguments, QString(), &pid))
        return false;
    if (pPid)
        *pPid = pid;
    return true;
}

bool LinuxOsServices::TerminateProcess(int64_t nPid)
{
    if (nPid < 2 || nPid == int64_t(getpid()) || nPid > INT32_MAX)
        return false;
    return ::kill(pid_t(nPid), SIGKILL) == 0;
}

} // namespace HostOs
