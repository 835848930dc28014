#include "CompanionProcess.h"

#include <os/OsServices.h>

#include <vector>

CompanionProcess::CompanionProcess(const QString &strProgram, const QString &strImage)
    : m_strProgram(strProgram), m_strImage(strImage)
{
}

bool CompanionProcess::IsRunning(bool *pListed) const
{
    std::vector<HostOs::ProcessEntry> processes;
    const bool bListed = HostOs::services()->GetProcessList(processes);
    if (pListed)
        *pListed = bListed;
    for (const HostOs::ProcessEntry &entry : processes) {
        if (entry.strImageName == m_strImage)
            return true;
    }
    return false;
}

void CompanionProcess::Start()
{
    HostOs::services()->StartDetachedProcess(m_strProgram, QStringList(), &m_iStartedPid);
}

void CompanionProcess::StopStarted()
{
    const int64_t nPid = m_iStartedPid;
    m_iStartedPid = 0;
    std::vector<HostOs::ProcessEntry> processes;
    if (nPid <= 0 || !HostOs::services()->GetProcessList(processes))
        return;
    // The companion may have ended and its pid gone to another program: the
    // pid is ours only while it still runs the companion's image.
    for (const HostOs::ProcessEntry &entry : processes) {
        if (entry.nPid == nPid) {
            if (entry.strImageName == m_strImage)
                HostOs::services()->TerminateProcess(nPid);
            return;
        }
    }
}

// Only processes of exactly that image name: one whose name merely contains
// it ("notxferd.exe", "xferd.exe.watchdog") is not ours to end.
bool CompanionProcess::KillByName(const QString &strImage)
{
    std::vector<HostOs::ProcessEntry> processes;
    if (strImage.isEmpty() || !HostOs::services()->GetProcessList(processes))
        return false;
    bool bKilled = false;
    for (const HostOs::ProcessEntry &entry : processes) {
        if (entry.strImageName == strImage && HostOs::services()->TerminateProcess(entry.nPid))
            bKilled = true;
    }
    return bKilled;
}

bool CompanionProcess::StartDetached(const QString &strProgram, const QStringList &arguments)
{
    return HostOs::services()->StartDetachedProcess(strProgram, arguments, nullptr);
}
