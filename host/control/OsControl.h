#pragma once

// Substitutes for the operating-system services (HostOs::services()), for
// tests. After resetHost the recording fake below is in force, empty, so no
// test terminates or inspects a real process by accident; a test that wants
// the real tables calls useSystemOs().

#include <os/OsServices.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace KestravaControl {

// A program started through the fake: recorded, never run.
struct StartedProgram
{
    QString program;
    QStringList arguments;
    int64_t pid = 0; // the pid the fake gave it
};

// Scripted tables and processes; starts and terminations are recorded, never
// real. Safe from any thread.
class FakeOs : public HostOs::IOsServices
{
public:
    FakeOs();
    ~FakeOs() override;

    // --- scripting
    void clear();
    void setUdpTable(const std::vector<HostOs::UdpEndpoint> &rows);
    void setTcpTable(const std::vector<HostOs::TcpEndpoint> &rows);
    void setTablesReadable(bool readable); // false: both table reads fail
    void setDebugPrivilege(bool available);
    // A process with its image path (the image name is its file name).
    void addProcess(int64_t pid, const QString &imagePath);
    void setProcessOpenable(int64_t pid, bool openable);   // default true
    void setImagePathReadable(int64_t pid, bool readable); // default true
    void setTerminable(int64_t pid, bool terminable);      // default true
    void setProcessListReadable(bool readable);
    // Whether a start succeeds (default true). A started program gets a pid
    // from 9000 on and, as it never runs, does not join the process list.
    void setStartable(bool startable);

    // --- inspection
    QList<int64_t> terminatedPids() const;         // in the order terminated
    QList<StartedProgram> startedPrograms() const; // in the order started
    int tableReads() const;                        // UDP and TCP reads together

    // --- HostOs::IOsServices
    bool GetUdpTable(std::vector<HostOs::UdpEndpoint> &rows) override;
    bool GetTcpTable(std::vector<HostOs::TcpEndpoint> &rows) override;
    bool EnableDebugPrivilege() override;
    bool CanOpenProcess(int64_t nPid) override;
    bool GetProcessImagePath(int64_t nPid, QString &strPath) override;
    bool GetProcessList(std::vector<HostOs::ProcessEntry> &processes) override;
    bool StartDetachedProcess(const QString &strProgram, const QStringList &arguments,
                              int64_t *pPid) override;
    bool TerminateProcess(int64_t nPid) override;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The fake in force after a reset.
FakeOs &fakeOs();
// Puts the fake in force (as after a reset).
void useFakeOs();
// Puts the system's own services in force for this case.
void useSystemOs();
// The system's own services, whatever is in force.
HostOs::IOsServices *systemOs();

} // namespace KestravaControl
