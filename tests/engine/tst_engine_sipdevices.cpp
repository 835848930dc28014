#include "EngineTestSupport.h"
#include "HostSandbox.h"
#include "HostServiceTable.h"
#include "VideoIntercomManager.h"

#include <DeviceControl.h>
#include <SdkControl.h>
#include <SiteControl.h>

#include <QTest>

#include <TarvelModel/VideoTalkDataManager.h>

using Kestrava::g_hostServiceTable;

using namespace KestravaControl;

// SIP device entries and call rules from the host's rows, and the device
// records the engine builds from the entries the server core accepted.
class tst_EngineSipDevices : public QObject
{
    Q_OBJECT

    static SiteChannel channel(int number, int type)
    {
        SiteChannel c;
        c.number = number;
        c.type = type;
        return c;
    }

    static SiteDevice device(int64_t id, const std::string &name, bool online, int hostType,
                             std::vector<SiteChannel> channels = {})
    {
        SiteDevice d;
        d.id = id;
        d.name = name;
        d.ip = "10.0.0." + std::to_string(id % 100);
        d.port = 37000 + int(id % 100);
        d.hostType = hostType;
        d.online = online;
        d.channels = std::move(channels);
        d.text = "text of " + std::to_string(id);
        return d;
    }

    static TarvelModel::VIDevNumInfo row(int64_t id, const std::string &number,
                                         Corvex::EM_SIPDEV_TYPE kind)
    {
        TarvelModel::VIDevNumInfo r;
        r.nDevUniqueID = id;
        r.strSipNum = number;
        r.emDevType = kind;
        r.strSipPassword = "pw-" + number;
        return r;
    }

    // Entry requests the engine made after its own PC entry.
    static QVector<SdkEntryOperation> deviceRequests()
    {
        QVector<SdkEntryOperation> out;
        for (const SdkEntryOperation &op : SdkControl::entryOperations())
            if (op.request.strSipNum != "251359514")
                out.append(op);
        return out;
    }

private slots:
    void init() { g_hostServiceTable.m_pDeviceManager = deviceManager(); }
    void cleanup() { g_hostServiceTable.m_pDeviceManager = nullptr; }

    void recordsFromRows()
    {
        HostSandbox host;
        g_hostServiceTable.m_pDeviceManager = deviceManager();
        // Three door channels listed out of order, with a reader among them.
        QVERIFY(addDevice(device(101,
                                 "Tor S\xc3\xbc"
                                 "d",
                                 true, 10,
                                 {channel(2, 6), channel(1, 3), channel(0, 6), channel(1, 6)})));
        QVERIFY(addDevice(device(102, "Indoor 2", false, 30)));
        QVERIFY(addDevice(device(104, "Refused", true, 11, {channel(0, 6)})));
        QVERIFY(addDevice(device(105, "Same number", true, 11)));
        SdkControl::refuseSipNumber(QStringLiteral("4444"));
        auto engine = EngineTest::startedEngine();

        const QVector<PannelDeviceInfo> records = engine->addSipDevices({
            row(101, "1001", Corvex::EM_SIPDEV_ZELK),
            row(103, "3003", Corvex::EM_SIPDEV_ZELK), // the host does not know it
            row(102, "2002", Corvex::EM_SIPDEV_BROM),
            row(104, "4444", Corvex::EM_SIPDEV_FENCE), // refused by the server core
            row(105, "1001", Corvex::EM_SIPDEV_VILLA), // a number already taken
        });

        QCOMPARE(records.size(), 2);
        const PannelDeviceInfo &gate = records[0];
        QCOMPARE(gate.devUniqueID, int64_t(101));
        QCOMPARE(gate.qstrDevName, QString::fromUtf8("Tor S\xc3\xbc"
                                                     "d"));
        QCOMPARE(gate.qstrDevNum, QStringLiteral("1001"));
        QCOMPARE(gate.strIP, std::string("10.0.0.1"));
        QCOMPARE(gate.iPort, 37001);
        QCOMPARE(gate.eVICallStatus, VICallStatus_Unregistered);
        QCOMPARE(gate.emDevType, Corvex::EM_SIPDEV_ZELK);
        QCOMPARE(gate.vecDoorStatus,
                 (QVector<QPair<int, bool>>{qMakePair(2, false), qMakePair(0, false),
                                            qMakePair(1, false)}));
        QVERIFY(gate.qstrMissed.isEmpty());

        const PannelDeviceInfo &indoor = records[1];
        QCOMPARE(indoor.devUniqueID, int64_t(102));
        QCOMPARE(indoor.eVICallStatus, VICallStatus_Offline);
        QCOMPARE(indoor.emDevType, Corvex::EM_SIPDEV_BROM);
        QVERIFY(indoor.vecDoorStatus.isEmpty());

        // Nothing went to the server core for the unknown device.
        const QVector<SdkEntryOperation> requests = deviceRequests();
        QCOMPARE(requests.size(), 4);
        const int64_t sent[] = {101, 102, 104, 105};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(requests[i].request.iDevUniqueID, sent[i]);
            QCOMPARE(requests[i].request.iOperateType, int32_t(Corvex::EM_SIPOPERATE_ADD));
        }
        QCOMPARE(requests[0].request.strPassword, std::string("pw-1001"));
        QCOMPARE(requests[0].request.strIP, std::string("10.0.0.1"));
        QCOMPARE(requests[0].request.emDevType, Corvex::EM_SIPDEV_ZELK);
        QCOMPARE(requests[0].result, 0);
        QVERIFY(requests[2].result != 0);
        QVERIFY(requests[3].result != 0);
        QCOMPARE(engine->getDevIdForNum(QStringLiteral("1001")), int64_t(101));

        // Every device object taken was given back.
        QCOMPARE(deviceObjectsReleased(), deviceObjectsAcquired());
        QCOMPARE(deviceObjectsAcquired(), 4);
    }

    void noRowsSendNothing()
    {
        HostSandbox host;
        g_hostServiceTable.m_pDeviceManager = deviceManager();
        auto engine = EngineTest::startedEngine();
        QVERIFY(engine->addSipDevices({}).isEmpty());
        QVERIFY(deviceRequests().isEmpty());
        engine->syncCallRules({});
        QVERIFY(SdkControl::rules().empty());
    }

    void callRules_data()
    {
        QTest::addColumn<QVector<qint64>>("members");
        QTest::addColumn<QStringList>("answerNumbers");

        QTest::newRow("the PC and a device without a number")
            << QVector<qint64>{-2, 555} << QStringList{"251359514"};
        QTest::newRow("stations in row order")
            << QVector<qint64>{102, -2, 101} << QStringList{"2002", "251359514", "1001"};
        QTest::newRow("no member left: sent all the same")
            << QVector<qint64>{555, 556} << QStringList{};
        QTest::newRow("no members") << QVector<qint64>{} << QStringList{};
    }

    void callRules()
    {
        QFETCH(QVector<qint64>, members);
        QFETCH(QStringList, answerNumbers);
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 101));
        QVERIFY(EngineTest::addSipEntry("2002", 102, Corvex::EM_SIPDEV_QELT));

        TarvelModel::VIPriorityRuleInfo rule;
        rule.strRuleName = "Block A lobbies";
        rule.vecCallerRange = {"1001", "1002"};
        for (qint64 member : members)
            rule.vecMemberDevIds.push_back(member);
        engine->syncCallRules({rule});

        const std::vector<Corvex::tagOPERATE_Qelt_RULE_INFO> rules = SdkControl::rules();
        QCOMPARE(rules.size(), size_t(1));
        QCOMPARE(rules[0].strRuleId, std::string());
        QCOMPARE(rules[0].strRuleName, std::string("Block A lobbies"));
        QCOMPARE(rules[0].iOperateType, 0);
        QCOMPARE(rules[0].vecCallerRange, (std::vector<std::string>{"1001", "1002"}));
        QStringList sent;
        for (const std::string &number : rules[0].vecAnswerSipNums)
            sent.append(QString::fromStdString(number));
        QCOMPARE(sent, answerNumbers);
    }

    // Deleting or re-addressing an entry sends a kind-8 request that carries
    // only the id (and the new address).
    void deleteAndModify()
    {
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 101));

        engine->modifySipDeviceIp(101, "10.9.9.9", 8000);
        engine->deleteSipDevice(101);
        const QVector<SdkEntryOperation> requests = deviceRequests();
        QCOMPARE(requests.size(), 3);
        const Corvex::tagSIP_NUMADNDEV_INFO &modify = requests[1].request;
        QCOMPARE(modify.iOperateType, int32_t(Corvex::EM_SIPOPERATE_MODIFY_IP));
        QCOMPARE(modify.iDevUniqueID, int64_t(101));
        QCOMPARE(modify.strIP, std::string("10.9.9.9"));
        QCOMPARE(modify.emDevType, Corvex::EM_SIPDEV_UNKNOWN);
        QVERIFY(modify.strSipNum.empty());
        QVERIFY(modify.strPassword.empty());
        const Corvex::tagSIP_NUMADNDEV_INFO &remove = requests[2].request;
        QCOMPARE(remove.iOperateType, int32_t(Corvex::EM_SIPOPERATE_DELETE));
        QCOMPARE(remove.iDevUniqueID, int64_t(101));
        QCOMPARE(remove.emDevType, Corvex::EM_SIPDEV_UNKNOWN);
        QVERIFY(remove.strSipNum.empty());
        QVERIFY(remove.strIP.empty());
        QCOMPARE(engine->getDevIdForNum(QStringLiteral("1001")), int64_t(-1));
    }

    void deviceText_data()
    {
        QTest::addColumn<int>("hostType");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("text");

        QTest::newRow("door station") << 10 << true << "text of 101";
        QTest::newRow("type 13") << 13 << true << "text of 101";
        QTest::newRow("other type") << 11 << true << "";
        QTest::newRow("unknown device") << 10 << false << "";
    }

    void deviceText()
    {
        QFETCH(int, hostType);
        QFETCH(bool, known);
        QFETCH(QString, text);
        HostSandbox host;
        g_hostServiceTable.m_pDeviceManager = deviceManager();
        if (known)
            QVERIFY(addDevice(device(101, "Device", true, hostType)));
        VideoIntercomManager engine;
        QCOMPARE(QString::fromStdString(engine.getDevTextForId(101)), text);
        QCOMPARE(deviceObjectsReleased(), deviceObjectsAcquired());
    }

    // The demo site's host rows through the engine, as the page's start-up
    // feeds them: the PC registers, the entries and rules reach the server
    // core, and a record comes back for every row of a known device.
    void demoSite()
    {
        HostSandbox host;
        QString error;
        QVERIFY2(loadSite(demoSitePath(), &error), qPrintable(error));
        g_hostServiceTable.m_pDeviceManager = deviceManager();
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::registerPcClient(*engine));

        std::vector<TarvelModel::VIDevNumInfo> rows;
        std::vector<TarvelModel::VIPriorityRuleInfo> rules;
        TarvelModel::VideoTalkDataManager *data = TarvelModel::VideoTalkDataManager::GetInstance();
        QVERIFY(data->QueryVIDevNum("SELECT * from VideoTalkDevNum", rows));
        QVERIFY(data->QueryPriorityRule("SELECT * from VideoTalkPriority", rules));
        TarvelModel::VideoTalkDataManager::UnInstance();
        QVERIFY(!rows.empty());
        QVERIFY(!rules.empty());

        const QVector<PannelDeviceInfo> records = engine->addSipDevices(rows);
        int expected = 0;
        for (const TarvelModel::VIDevNumInfo &r : rows)
            expected += hasDevice(r.nDevUniqueID) ? 1 : 0;
        QCOMPARE(records.size(), expected);
        for (const PannelDeviceInfo &record : records) {
            QCOMPARE(engine->getDevIdForNum(record.qstrDevNum), record.devUniqueID);
            const bool doorKind = record.emDevType == Corvex::EM_SIPDEV_ZELK ||
                                  record.emDevType == Corvex::EM_SIPDEV_FENCE ||
                                  record.emDevType == Corvex::EM_SIPDEV_VILLA ||
                                  record.emDevType == Corvex::EM_SIPDEV_SECOND_CONFIRM ||
                                  record.emDevType == Corvex::EM_SIPDEV_APARTMENT_ZELK;
            QVERIFY2(doorKind || record.vecDoorStatus.isEmpty(), qPrintable(record.qstrDevName));
            for (const auto &door : record.vecDoorStatus)
                QVERIFY(!door.second);
        }

        engine->syncCallRules(rules);
        const std::vector<Corvex::tagOPERATE_Qelt_RULE_INFO> stored = SdkControl::rules();
        QVERIFY(!stored.empty());
        bool pcAnswers = false;
        for (const auto &rule : stored)
            for (const std::string &number : rule.vecAnswerSipNums)
                pcAnswers = pcAnswers || number == "251359514";
        QVERIFY(pcAnswers);
        QCOMPARE(deviceObjectsReleased(), deviceObjectsAcquired());

        // The registered PC can call a site device.
        const PannelDeviceInfo &first = records.first();
        QVERIFY(engine->startTalk(first.devUniqueID, nullptr, nullptr));
        engine->stopTalk(first.devUniqueID);
    }
};

QTEST_GUILESS_MAIN(tst_EngineSipDevices)
#include "tst_engine_sipdevices.moc"
