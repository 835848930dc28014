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

// Whether a process this one can look into holds the port in the endpoint
// table that getTable reads. A table that cannot be read, or a failed
// privilege step, leaves the port to the caller.
template <typename Row>
bool heldByInspectableProcess(uint32_t port,
                              bool (HostOs::IOsServices::*getTable)(std::vector<Row> &))
{
    HostOs::IOsServices *pOs = HostOs::services();
    std::vector<Row> rows;
    if (!pOs || !(pOs->*getTable)(rows) || !pOs->EnableDebugPrivilege())
        return false;
    return ownerIsInspectable(pOs, ownerOfPort(rows, port));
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
    if (!heldByInspectableProcess(port, &HostOs::IOsServices::GetUdpTable))
        return true;
    qstrMsg = notAvailableText(port);
    return false;
}

bool ExternalCommand::CheckTcpPort(uint32_t port, QString &qstrMsg)
{
    if (!heldByInspectableProcess(port, &HostOs::IOsServices::GetTcpTable))
        return true;
    qstrMsg = notAvailableText(port);
    return false;
}

QString ExternalCommand::GetOutput() const
{
    return m_strOutput;
}

void ExternalCommand::OnreadyReadStandardOutput() {}
