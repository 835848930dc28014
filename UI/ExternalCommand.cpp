#include "ExternalCommand.h"

#include <os/OsServices.h>

#include <vector>

namespace {

// The owner of the first row that holds the port; 0 when none does. Ports
// above 65535 never match a row.
template <typename Row> int64_t ownerOfPort(const std::vector<Row> &rows, uint32_t port)
{
    for (const Row &row : rows) {
        if (row.nLocalPort == port)
            return row.nOwnerPid;
    }
    return 0;
}

// Whether the owner is a process this one can look into. A port held by a
// process it cannot open, or whose image it cannot read, counts as free.
bool ownerIsInspectable(HostOs::IOsServices *pOs, int64_t nPid)
{
    if (nPid <= 0 || !pOs->CanOpenProcess(nPid))
        return false;
    QString strImagePath;
    return pOs->GetProcessImagePath(nPid, strImagePath);
}

} // namespace

QString ExternalCommand::notAvailableText(uint32_t port)
{
    return QStringLiteral("%1[%2]").arg(tr("The port is not available."), QString::number(port));
}

ExternalCommand::ExternalCommand(QObject *parent) : QObject(parent) {}

bool ExternalCommand::IsPortAvailable(uint32_t port, QString &qstrMsg)
{
    if (!CheckUdpPort(port, qstrMsg))
        return false;
    return CheckTcpPort(port, qstrMsg);
}

bool ExternalCommand::CheckUdpPort(uint32_t port, QString &qstrMsg)
{
    HostOs::IOsServices *pOs = HostOs::services();
    std::vector<HostOs::UdpEndpoint> rows;
    if (!pOs || !pOs->GetUdpTable(rows) || !pOs->EnableDebugPrivilege())
        return true;
    if (!ownerIsInspectable(pOs, ownerOfPort(rows, port)))
        return true;
    qstrMsg = notAvailableText(port);
    return false;
}

bool ExternalCommand::CheckTcpPort(uint32_t port, QString &qstrMsg)
{
    HostOs::IOsServices *pOs = HostOs::services();
    std::vector<HostOs::TcpEndpoint> rows;
    if (!pOs || !pOs->GetTcpTable(rows) || !pOs->EnableDebugPrivilege())
        return true;
    if (!ownerIsInspectable(pOs, ownerOfPort(rows, port)))
        return true;
    qstrMsg = notAvailableText(port);
    return false;
}

QString ExternalCommand::GetOutput() const
{
    return m_strOutput;
}

void ExternalCommand::OnreadyReadStandardOutput() {}
