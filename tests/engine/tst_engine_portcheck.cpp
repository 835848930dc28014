#include "ExternalCommand.h"
#include "HostSandbox.h"

#include <OsControl.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

// The local SIP port check: UDP table first, then TCP; a port counts as
// taken only when its owner can be opened and its image read.
class tst_EnginePortCheck : public QObject
{
    Q_OBJECT

    static const int64_t kOtherPid = 4242;

    static HostOs::UdpEndpoint udpRow(uint16_t port, int64_t pid)
    {
        HostOs::UdpEndpoint row;
        row.nLocalAddr = 0;
        row.nLocalPort = port;
        row.nOwnerPid = pid;
        return row;
    }

    static HostOs::TcpEndpoint tcpRow(uint16_t port, int64_t pid)
    {
        HostOs::TcpEndpoint row;
        row.nState = 10;
        row.nLocalAddr = 0x7f000001;
        row.nLocalPort = port;
        row.nOwnerPid = pid;
        return row;
    }

private slots:
    void checkAgainstTables_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<uint>("port");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("udpAnswer");
        QTest::addColumn<int>("tableReads");

        QTest::newRow("UDP taken: TCP not consulted") << "udp" << 5080u << false << false << 1;
        QTest::newRow("TCP only") << "tcp" << 5080u << false << true << 2;
        QTest::newRow("port free") << "free" << 5080u << true << true << 2;
        QTest::newRow("owner cannot be opened") << "unopenable" << 5080u << true << true << 2;
        QTest::newRow("image path unreadable") << "noimage" << 5080u << true << true << 2;
        QTest::newRow("owner unknown") << "nopid" << 5080u << true << true << 2;
        QTest::newRow("tables unreadable") << "unreadable" << 5080u << true << true << 2;
        QTest::newRow("no privilege") << "noprivilege" << 5080u << true << true << 2;
        // 70616 would be 5080 if the port were cut to 16 bits.
        QTest::newRow("port above 65535") << "udp" << 70616u << true << true << 2;
        QTest::newRow("only the first row of a port counts")
            << "firstunopenable" << 5080u << true << true << 2;
    }

    void checkAgainstTables()
    {
        QFETCH(QString, scenario);
        QFETCH(uint, port);
        QFETCH(bool, available);
        QFETCH(bool, udpAnswer);
        QFETCH(int, tableReads);
        HostSandbox host;
        KestravaControl::FakeOs &os = KestravaControl::fakeOs();
        os.addProcess(kOtherPid, QStringLiteral("/opt/other/sipd"));
        os.addProcess(kOtherPid + 1, QStringLiteral("/opt/other/second"));

        // Many unrelated rows around the one that matters.
        std::vector<HostOs::UdpEndpoint> udp;
        std::vector<HostOs::TcpEndpoint> tcp;
        for (uint16_t p = 6000; p < 6200; ++p) {
            udp.push_back(udpRow(p, kOtherPid));
            tcp.push_back(tcpRow(p, kOtherPid));
        }
        if (scenario == "udp")
            udp.push_back(udpRow(5080, kOtherPid));
        else if (scenario == "firstunopenable") {
            udp.insert(udp.begin(), udpRow(5080, kOtherPid + 1));
            udp.push_back(udpRow(5080, kOtherPid));
            os.setProcessOpenable(kOtherPid + 1, false);
        } else if (scenario == "nopid")
            udp.push_back(udpRow(5080, 0));
        else if (scenario != "free")
            tcp.push_back(tcpRow(5080, kOtherPid));
        os.setUdpTable(udp);
        os.setTcpTable(tcp);
        if (scenario == "unopenable")
            os.setProcessOpenable(kOtherPid, false);
        if (scenario == "noimage")
            os.setImagePathReadable(kOtherPid, false);
        if (scenario == "unreadable")
            os.setTablesReadable(false);
        if (scenario == "noprivilege")
            os.setDebugPrivilege(false);

        ExternalCommand command;
        const QString untouched = QStringLiteral("untouched");
        QString message = untouched;
        QCOMPARE(command.IsPortAvailable(port, message), available);
        QCOMPARE(message,
                 available ? untouched : QStringLiteral("The port is not available.[5080]"));
        QCOMPARE(os.tableReads(), tableReads);

        QString udpMessage = untouched;
        QCOMPARE(command.CheckUdpPort(port, udpMessage), udpAnswer);
        QCOMPARE(udpMessage == untouched, udpAnswer);
        QVERIFY(command.GetOutput().isEmpty());
    }

    // The system's own tables find a socket this process holds.
    void findsARealSocket()
    {
        HostSandbox host;
        KestravaControl::useSystemOs();

        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const uint udpPort = udp.localPort();
        QTcpServer tcp;
        QVERIFY(tcp.listen(QHostAddress(QHostAddress::LocalHost), 0));
        const uint tcpPort = tcp.serverPort();

        ExternalCommand command;
        QString message;
        QVERIFY(!command.IsPortAvailable(udpPort, message));
        QCOMPARE(message, QStringLiteral("The port is not available.[%1]").arg(udpPort));

        message.clear();
        QVERIFY(command.CheckUdpPort(tcpPort, message) || tcpPort == udpPort);
        QVERIFY(!command.CheckTcpPort(tcpPort, message));
        QCOMPARE(message, QStringLiteral("The port is not available.[%1]").arg(tcpPort));

        udp.close();
        tcp.close();
        message.clear();
        QVERIFY(command.IsPortAvailable(udpPort, message) || udpPort == tcpPort);
        KestravaControl::useFakeOs();
    }
};

QTEST_GUILESS_MAIN(tst_EnginePortCheck)
#include "tst_engine_portcheck.moc"
