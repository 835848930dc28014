#pragma once

#include "os/OsServices.h"

namespace HostOs {

// The services over Linux's /proc: the endpoint tables from /proc/net/udp
// and /proc/net/tcp (IPv4 only), owners found through the socket links under
// /proc/<pid>/fd, image paths from /proc/<pid>/exe.
class LinuxOsServices : public IOsServices
{
public:
    bool GetUdpTable(std::vector<UdpEndpoint> &rows) override;
    bool GetTcpTable(std::vector<TcpEndpoint> &rows) override;
    bool EnableDebugPrivilege() override;
    bool CanOpenProcess(int64_t nPid) override;
    bool GetProcessImagePath(int64_t nPid, QString &strPath) override;
    bool GetProcessList(std::vector<ProcessEntry> &processes) override;
    bool StartDetachedProcess(const QString &strProgram, const QStringList &arguments,
                              int64_t *pPid) override;
    bool TerminateProcess(int64_t nPid) override;
};

} // namespace HostOs
