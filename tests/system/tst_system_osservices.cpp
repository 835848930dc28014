#include <HostSandbox.h>
#include <OsControl.h>
#include <Wait.h>

#include <os/OsServices.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <unistd.h>

using KestravaControl::systemOs;

namespace {

constexpr uint32_t kLoopback = 0x7f000001;

QString ownImagePath()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

// A process of the test's own: a copy of sleep under a name no other process
// has, so the list shows it by that name.
class Helper
{
public:
    Helper(const QString &folder, const QString &name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile::copy(QStringLiteral("/bin/sleep"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_process.start(path, {QStringLiteral("60")});
    }
    ~Helper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool started() { return m_process.waitForStarted(5000); }
    int64_t pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

// The operating-system services over /proc, and the fake that stands in for
// them in tests.
class tst_SystemOsServices : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void udpTableShowsABoundSocketWithItsOwner()
    {
        QUdpSocket socket;
        QVERIFY(socket.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const uint16_t port = socket.localPort();

        std::vector<HostOs::UdpEndpoint> rows;
        QVERIFY(systemOs()->GetUdpTable(rows));
        const auto row = std::find_if(rows.begin(), rows.end(), [port](const auto &r) {
            return r.nLocalPort == port && r.nLocalAddr == kLoopback;
        });
        QVERIFY(row != rows.end());
        QCOMPARE(row->nOwnerPid, int64_t(getpid()));

        QString path;
        QVERIFY(systemOs()->CanOpenProcess(row->nOwnerPid));
        QVERIFY(systemOs()->GetProcessImagePath(row->nOwnerPid, path));
        QCOMPARE(path, ownImagePath());
    }

    void tcpTableShowsAListeningServerWithItsOwner()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const uint16_t port = server.serverPort();

        std::vector<HostOs::TcpEndpoint> rows;
        QVERIFY(systemOs()->GetTcpTable(rows));
        const auto row = std::find_if(rows.begin(), rows.end(), [port](const auto &r) {
            return r.nLocalPort == port && r.nLocalAddr == kLoopback;
        });
        QVERIFY(row != rows.end());
        QCOMPARE(row->nState, 10); // listening
        QCOMPARE(row->nOwnerPid, int64_t(getpid()));

        // The UDP table knows nothing of it.
        std::vector<HostOs::UdpEndpoint> udp;
        QVERIFY(systemOs()->GetUdpTable(udp));
        QVERIFY(std::none_of(udp.begin(), udp.end(), [port](const auto &r) {
            return r.nLocalPort == port && r.nLocalAddr == kLoopback && r.nOwnerPid == getpid();
        }));
    }

    void tablesAreSortedByAddressAndPort()
    {
        QUdpSocket a;
        QUdpSocket b;
        QVERIFY(a.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QVERIFY(b.bind(QHostAddress(QHostAddress::LocalHost), 0));
        std::vector<HostOs::UdpEndpoint> rows;
        QVERIFY(systemOs()->GetUdpTable(rows));
        QVERIFY(std::is_sorted(rows.begin(), rows.end(), [](const auto &x, const auto &y) {
            return x.nLocalAddr != y.nLocalAddr ? x.nLocalAddr < y.nLocalAddr
                                                : x.nLocalPort < y.nLocalPort;
        }));
    }

    void processListFindsAHelperAndTerminatesOnlyIt()
    {
        QTemporaryDir folder;
        Helper target(folder.path(), QStringLiteral("kvtarget-%1").arg(getpid()));
        Helper bystander(folder.path(), QStringLiteral("kvbystander-%1").arg(getpid()));
        QVERIFY(target.started());
        QVERIFY(bystander.started());

        std::vector<HostOs::ProcessEntry> processes;
        QVERIFY(systemOs()->GetProcessList(processes));
        const auto entry = std::find_if(processes.begin(), processes.end(),
                                        [&](const auto &p) { return p.nPid == target.pid(); });
        QVERIFY(entry != processes.end());
        QCOMPARE(entry->strImageName, QStringLiteral("kvtarget-%1").arg(getpid()));
        const auto self = std::find_if(processes.begin(), processes.end(),
                                       [](const auto &p) { return p.nPid == getpid(); });
        QVERIFY(self != processes.end());
        QCOMPARE(self->strImageName, QFileInfo(ownImagePath()).fileName());

        QVERIFY(systemOs()->TerminateProcess(target.pid()));
        QVERIFY(target.process().waitForFinished(5000));
        QCOMPARE(target.process().exitStatus(), QProcess::CrashExit);
        QCOMPARE(bystander.process().state(), QProcess::Running);
    }

    void refusesToTerminateItselfOrTheSystem_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::newRow("own process") << qint64(getpid());
        QTest::newRow("init") << qint64(1);
        QTest::newRow("zero (process group)") << qint64(0);
        QTest::newRow("minus one (every process)") << qint64(-1);
        QTest::newRow("beyond pid range") << qint64(1) + INT32_MAX;
    }

    void refusesToTerminateItselfOrTheSystem()
    {
        QFETCH(qint64, pid);
        QVERIFY(!systemOs()->TerminateProcess(pid));
    }

    void aFakeIsInForceAfterAReset()
    {
        QCOMPARE(HostOs::services(),
                 static_cast<HostOs::IOsServices *>(&KestravaControl::fakeOs()));
        std::vector<HostOs::ProcessEntry> processes;
        QVERIFY(HostOs::services()->GetProcessList(processes));
        QVERIFY(processes.empty());
        // A real pid is not the fake's to end.
        QVERIFY(!HostOs::services()->TerminateProcess(getpid() + 1));
        KestravaControl::useSystemOs();
        QCOMPARE(HostOs::services(), systemOs());
    }

    void fakeRecordsTerminationsAndAnswersAsScripted()
    {
        KestravaControl::FakeOs &fake = KestravaControl::fakeOs();
        fake.addProcess(100, QStringLiteral("/opt/app/xferd.exe"));
        fake.addProcess(101, QStringLiteral("/opt/app/other"));
        fake.setTerminable(101, false);
        fake.setUdpTable({{kLoopback, 5080, 100}});
        fake.setImagePathReadable(100, false);

        HostOs::IOsServices *os = HostOs::services();
        std::vector<HostOs::ProcessEntry> processes;
        QVERIFY(os->GetProcessList(processes));
        QCOMPARE(int(processes.size()), 2);
        QCOMPARE(processes.front().strImageName, QStringLiteral("xferd.exe"));
        QString path;
        QVERIFY(!os->GetProcessImagePath(100, path));
        std::vector<HostOs::UdpEndpoint> udp;
        QVERIFY(os->GetUdpTable(udp));
        QCOMPARE(udp.front().nOwnerPid, int64_t(100));

        QVERIFY(os->TerminateProcess(100));
        QVERIFY(!os->TerminateProcess(101));
        QVERIFY(!os->TerminateProcess(102));
        QCOMPARE(fake.terminatedPids(), QList<int64_t>{100});
        QVERIFY(os->GetProcessList(processes));
        QCOMPARE(int(processes.size()), 1);
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

QTEST_GUILESS_MAIN(tst_SystemOsServices)
#include "tst_system_osservices.moc"
