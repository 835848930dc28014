#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The operating-system services the module relies on: the IPv4 endpoint
// tables with the process that owns each endpoint, process image paths, the
// process list, starting a detached program and process termination. Module
// code reaches them through HostOs::services(); tests may put a recording
// substitute in their place.
namespace HostOs {

// Addresses and ports are in host byte order (127.0.0.1 is 0x7f000001).
// An owner pid of 0 means the owner is not known (or the endpoint has none).
struct UdpEndpoint
{
    uint32_t nLocalAddr = 0;
    uint16_t nLocalPort = 0;
    int64_t nOwnerPid = 0;
};

struct TcpEndpoint
{
    int nState = 0; // the kernel's TCP state number (10 listening)
    uint32_t nLocalAddr = 0;
    uint16_t nLocalPort = 0;
    uint32_t nRemoteAddr = 0;
    uint16_t nRemotePort = 0;
    int64_t nOwnerPid = 0;
};

struct ProcessEntry
{
    int64_t nPid = 0;
    QString strImageName; // the executable's file name, without folder
};

class IOsServices
{
public:
    virtual ~IOsServices() = default;

    // The IPv4 tables, rows sorted by local address and port. False when the
    // table cannot be read (rows then empty).
    virtual bool GetUdpTable(std::vector<UdpEndpoint> &rows) = 0;
    virtual bool GetTcpTable(std::vector<TcpEndpoint> &rows) = 0;

    // Whether this process holds the right to look into other processes.
    virtual bool EnableDebugPrivilege() = 0;
    // Whether this process may inspect and control the process.
    virtual bool CanOpenProcess(int64_t nPid) = 0;
    // The full path of the process's executable; false when unreadable.
    virtual bool GetProcessImagePath(int64_t nPid, QString &strPath) = 0;

    // Every process with its image name. False when the list cannot be read.
    virtual bool GetProcessList(std::vector<ProcessEntry> &processes) = 0;
    // Starts the program detached from this process, without handing it this
    // process's handles; the new process's id goes to pPid when given. False
    // when it cannot be started.
    virtual bool StartDetachedProcess(const QString &strProgram, const QStringList &arguments,
                                      int64_t *pPid) = 0;
    // Terminates the process at once. False when it cannot be terminated; a
    // pid below 2 and this process itself are always refused.
    virtual bool TerminateProcess(int64_t nPid) = 0;
};

// The services in force: the system's own, or a substitute a test installed.
IOsServices *services();

} // namespace HostOs
