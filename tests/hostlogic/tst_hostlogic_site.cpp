// The site loader: the bundled demo site fills every part of the host, and a
// bad site file is refused with a reason and changes nothing.
#include <DataControl.h>
#include <DeviceControl.h>
#include <HostReset.h>
#include <HostSandbox.h>
#include <SdkControl.h>
#include <SiteControl.h>

#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/ACSTreeModelExpand.h>
#include <TarvelModel/ACSUserDataManager.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VideoTalkDataManager.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace KestravaControl;

namespace {

const char *const kGoodDevice =
    R"({ "id": 1, "name": "Gate", "ip": "10.0.0.1", "hostType": 10, "kind": "zelk",
         "sip": { "number": "1001", "password": "pw" }, "doors": [ { "number": 0 } ] })";

} // namespace

class tst_HostLogicSite : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void demoSiteFillsTheHost();
    void badSiteIsRefusedAndChangesNothing_data();
    void badSiteIsRefusedAndChangesNothing();
    void aSiteLoadsOnceIntoAHost();
    void aDatabaseFaultNamesTheDatabase_data();
    void aDatabaseFaultNamesTheDatabase();
    void numbersAtTheirLimitsLoad();
    void aSiteClashingWithTheLoadedOneChangesNothing_data();
    void aSiteClashingWithTheLoadedOneChangesNothing();

private:
    QString writeSite(const QByteArray &text);

    std::unique_ptr<HostSandbox> m_sandbox;
    QTemporaryDir m_files;
};

QString tst_HostLogicSite::writeSite(const QByteArray &text)
{
    static int serial = 0;
    const QString path = m_files.filePath(QStringLiteral("site-%1.json").arg(++serial));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

void tst_HostLogicSite::demoSiteFillsTheHost()
{
    QString error;
    QVERIFY2(loadSite(demoSitePath(), &error), qPrintable(error));

    // Devices of every intercom kind, some offline, and access devices.
    const std::vector<SiteDevice> all = devices();
    QVERIFY(all.size() >= 12);
    int offline = 0;
    for (const SiteDevice &device : all)
        offline += device.online ? 0 : 1;
    QVERIFY(offline >= 2);

    std::vector<TarvelModel::VIDevNumInfo> rows;
    QVERIFY(TarvelModel::VideoTalkDataManager::GetInstance()->QueryVIDevNum(
        "SELECT * from VideoTalkDevNum", rows));
    std::set<int> kinds;
    for (const TarvelModel::VIDevNumInfo &row : rows) {
        kinds.insert(row.emDevType);
        QVERIFY(hasDevice(row.nDevUniqueID));
        QVERIFY(!row.strSipNum.empty());
        QVERIFY(!row.strSipPassword.empty());
    }
    QCOMPARE(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

    std::vector<TarvelModel::VIPriorityRuleInfo> rules;
    QVERIFY(TarvelModel::VideoTalkDataManager::GetInstance()->QueryPriorityRule(
        "SELECT * from VideoTalkPriority", rules));
    QVERIFY(!rules.empty());

    // One-door and two-door stations.
    TarvelLogic::IDevice *oneDoor = deviceManager()->GetDevice(1001);
    TarvelLogic::IDevice *twoDoors = deviceManager()->GetDevice(1002);
    QVERIFY(oneDoor && twoDoors);
    std::vector<int> doors;
    oneDoor->GetChannels(6, doors);
    QCOMPARE(doors, std::vector<int>{0});
    twoDoors->GetChannels(6, doors);
    QCOMPARE(doors, (std::vector<int>{0, 1}));
    oneDoor->Release();
    twoDoors->Release();
    QCOMPARE(deviceManager()->GetDeviceType(1001), 10);

    // Registration states reach the SDK.
    QVERIFY(SdkControl::isDeviceRegistered(QStringLiteral("10010001")));
    QVERIFY(!SdkControl::isDeviceRegistered(QStringLiteral("10010003")));

    // Buildings on three levels.
    std::set<int64_t> inBlock;
    QVERIFY(TarvelModel::VIParkDataManagerEx::GetInstance(0)->GetDeviceByBuildingId(1, 0, inBlock));
    QVERIFY(inBlock.count(1001) && inBlock.count(2001) && inBlock.count(2003));
    std::set<int64_t> onFloor;
    QVERIFY(
        TarvelModel::VIParkDataManagerEx::GetInstance(0)->GetDeviceByBuildingId(111, 2, onFloor));
    QCOMPARE(onFloor, std::set<int64_t>{2001});

    // A tower large enough to page through: indoor units and door stations.
    std::set<int64_t> inTower;
    QVERIFY(
        TarvelModel::VIParkDataManagerEx::GetInstance(0)->GetDeviceByBuildingId(41, 1, inTower));
    int indoor = 0, doorStations = 0;
    for (const TarvelModel::VIDevNumInfo &row : rows) {
        if (!inTower.count(row.nDevUniqueID))
            continue;
        indoor += row.emDevType == Corvex::EM_SIPDEV_BROM ? 1 : 0;
        doorStations += row.emDevType == Corvex::EM_SIPDEV_ZELK ? 1 : 0;
    }
    QVERIFY2(indoor >= 45, qPrintable(QString::number(indoor)));
    QVERIFY(doorStations >= 2);

    // Persons with cards, a duress card, and door readers.
    uint person = 0;
    QString number;
    QVERIFY(TarvelModel::ACSUserDataManager::GetInstance()->GetPersonByID(
        QStringLiteral("30457899"), person, number));
    TarvelModel::_PERSON record;
    QVERIFY(TarvelModel::ACSUserDataManager::GetInstance()->GetPersonByID(person, record, true));
    QVERIFY(std::any_of(record.vecCards.begin(), record.vecCards.end(),
                        [](const TarvelModel::_PERSON_CARD &card) { return card.bDuress; }));
    HostDeviceInfo controller;
    QCOMPARE(deviceManager()->GetDeviceInfo(8001, controller), 0);
    TarvelModel::_AcsReaderInfo readers;
    bool anyReaders = false;
    for (int64_t channel : controller.setChannelIds)
        anyReaders =
            anyReaders ||
            TarvelModel::ACSUserDataManager::GetInstance()->GetDoorReaderByDoorID(channel, readers);
    QVERIFY(anyReaders);
    QVERIFY(TarvelModel::ACSTreeModelExpand::GetInstance()->IsBidirectionDevice(8001));
}

void tst_HostLogicSite::badSiteIsRefusedAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");

    const QByteArray good(kGoodDevice);
    QTest::newRow("not JSON") << QByteArray("{ \"devices\": [ ") << "not valid JSON";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "does not hold an object";
    QTest::newRow("devices not a list") << QByteArray(R"({ "devices": 3 })") << "not a list";
    QTest::newRow("device without id")
        << QByteArray(R"({ "devices": [ { "name": "x", "ip": "1" } ] })") << "device 1";
    QTest::newRow("repeated device id")
        << QByteArray("{ \"devices\": [ " + good + ", " + good + " ] }") << "repeated id";
    QTest::newRow("unknown kind")
        << QByteArray(R"({ "devices": [ { "id": 1, "name": "x", "ip": "1", "kind": "robot" } ] })")
        << "unknown kind";
    QTest::newRow("intercom without SIP")
        << QByteArray(R"({ "devices": [ { "id": 1, "name": "x", "ip": "1", "kind": "brom" } ] })")
        << "sip";
    QTest::newRow("repeated door")
        << QByteArray(R"({ "devices": [ { "id": 1, "name": "x", "ip": "1",
                          "doors": [ { "number": 0 }, { "number": 0 } ] } ] })")
        << "repeats channel number";
    QTest::newRow("building lists unknown device")
        << QByteArray("{ \"devices\": [ " + good +
                      " ], \"buildings\": [ { \"id\": 1, \"name\": \"A\", \"devices\": [ 5 ] } ] }")
        << "unknown device 5";
    QTest::newRow("fourth level") << QByteArray(
                                         R"({ "buildings": [ { "id": 1, "name": "A", "children": [
                          { "id": 2, "name": "B", "children": [
                          { "id": 3, "name": "C", "children": [ { "id": 4, "name": "D" } ] } ] } ] } ] })")
                                  << "floor";
    QTest::newRow("rule with unknown member")
        << QByteArray("{ \"devices\": [ " + good +
                      " ], \"priorityRules\": [ { \"id\": 1, \"name\": \"r\", \"members\": [ -2, 9 "
                      "] } ] }")
        << "unknown member 9";
    QTest::newRow("readers of a missing door")
        << QByteArray("{ \"devices\": [ " + good +
                      " ], \"doorReaders\": [ { \"device\": 1, \"door\": 3 } ] }")
        << "no such door";
    QTest::newRow("repeated channel id")
        << QByteArray(R"({ "devices": [ { "id": 1, "name": "x", "ip": "1",
                          "doors": [ { "number": 0, "channelId": 7 } ] },
                          { "id": 2, "name": "y", "ip": "2",
                          "doors": [ { "number": 0, "channelId": 7 } ] } ] })")
        << "channel id 7";
    QTest::newRow("person without name")
        << QByteArray(R"({ "persons": [ { "id": 1, "number": "P1" } ] })") << "person 1";

    // Numbers at and beyond the limits of their types.
    QTest::newRow("device id too large for its channel ids")
        << QByteArray(R"({ "devices": [ { "id": 9000000000000000000, "name": "x", "ip": "1",
                          "doors": [ { "number": 0 } ] } ] })")
        << "too large to number its channels";
    QTest::newRow("device id beyond 64 bits")
        << QByteArray(R"({ "devices": [ { "id": 1e20, "name": "x", "ip": "1" } ] })")
        << "within 64 bits";
    QTest::newRow("device id at 2^63")
        << QByteArray(R"({ "devices": [ { "id": 9223372036854775808, "name": "x", "ip": "1" } ] })")
        << "within 64 bits";
    QTest::newRow("building device beyond 64 bits")
        << QByteArray(
               "{ \"devices\": [ " + good +
               " ], \"buildings\": [ { \"id\": 1, \"name\": \"A\", \"devices\": [ 1e30 ] } ] }")
        << "not an id";
    QTest::newRow("rule member beyond 64 bits")
        << QByteArray("{ \"devices\": [ " + good +
                      " ], \"priorityRules\": [ { \"id\": 1, \"name\": \"r\", \"members\": [ "
                      "-1e19 ] } ] }")
        << "not a device id";
    QTest::newRow("door number beyond 32 bits")
        << QByteArray(R"({ "devices": [ { "id": 1, "name": "x", "ip": "1",
                          "doors": [ { "number": 4294967296 } ] } ] })")
        << "within 32 bits";
    QTest::newRow("reader beyond 32 bits")
        << QByteArray("{ \"devices\": [ " + good +
                      " ], \"accessDevices\": [ { \"device\": 1, \"subControls\": [ { "
                      "\"channel\": 0, \"readers\": [ 1e10 ] } ] } ] }")
        << "reader that is not a number";

    // Faults found only after the devices have been read: nothing is stored.
    QTest::newRow("building id 0")
        << QByteArray("{ \"devices\": [ " + good +
                      " ], \"buildings\": [ { \"id\": 0, \"name\": \"A\", \"devices\": [ 1 ] } ] }")
        << "positive";
    QTest::newRow("negative child building id")
        << QByteArray("{ \"devices\": [ " + good +
                      " ], \"buildings\": [ { \"id\": 1, \"name\": \"A\", \"children\": [ { "
                      "\"id\": -4, \"name\": \"B\", \"devices\": [ 1 ] } ] } ] }")
        << "positive";

    // Where the fault is, as an editor shows it.
    QTest::newRow("JSON fault on a later line")
        << QByteArray("{\n  \"devices\": [\n    { \"id\": 1, ]\n}") << "JSON at line 3, column";
    QTest::newRow("JSON fault after a name with accents")
        << QByteArray("{ \"devices\": [ { \"name\": \"Caf\xc3\xa9\" ") << "line 1, column 33";

    // References to devices in a file that has no device list at all.
    QTest::newRow("building without a device list")
        << QByteArray(R"({ "buildings": [ { "id": 1, "name": "A", "devices": [ 8001 ] } ] })")
        << "no \"devices\" list";
    QTest::newRow("rule without a device list")
        << QByteArray(R"({ "priorityRules": [ { "id": 1, "name": "r", "members": [ 7 ] } ] })")
        << "no \"devices\" list";
    QTest::newRow("access device without a device list")
        << QByteArray(R"({ "accessDevices": [ { "device": 7 } ] })") << "no \"devices\" list";
}

void tst_HostLogicSite::badSiteIsRefusedAndChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);

    const QString path = writeSite(text);
    QString error;
    QVERIFY(!loadSite(path, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(error.count(path), 1);
    QVERIFY(devices().empty());
    QVERIFY(sipDeviceRows().empty());
    QVERIFY(TarvelModel::VIParkDataManagerEx::GetInstance(0)->GetAllBuildings().empty());
}

void tst_HostLogicSite::aSiteLoadsOnceIntoAHost()
{
    QString error;
    QVERIFY(!loadSite(m_files.filePath(QStringLiteral("missing.json")), &error));
    QVERIFY2(error.contains(QLatin1String("cannot read")), qPrintable(error));

    const QString path = writeSite(QByteArray("{ \"devices\": [ ") + kGoodDevice + " ] }");
    QVERIFY2(loadSite(path, &error), qPrintable(error));
    QVERIFY(!loadSite(path, &error));
    QVERIFY2(error.contains(QLatin1String("loaded already")), qPrintable(error));
    QCOMPARE(int(devices().size()), 1);
    QCOMPARE(int(sipDeviceRows().size()), 1);

    // A host that keeps its folder (and database) loads its site again.
    resetHost(m_sandbox->root());
    QVERIFY(devices().empty());
    QVERIFY2(loadSite(path, &error), qPrintable(error));
    QCOMPARE(int(devices().size()), 1);
    QCOMPARE(int(sipDeviceRows().size()), 1);
}

void tst_HostLogicSite::aDatabaseFaultNamesTheDatabase_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a text file in its place") << false << "not a database";
    QTest::newRow("a damaged database") << true << "malformed";
}

// The site is sound; the host database is not, and the error says so of
// the database file, not of the site file.
void tst_HostLogicSite::aDatabaseFaultNamesTheDatabase()
{
    QFETCH(bool, damaged);
    QFETCH(QString, reason);
    const QString database = hostDatabasePath();
    const QString site = writeSite(QByteArray("{ \"devices\": [ ") + kGoodDevice + " ] }");
    if (damaged) {
        // A database whose device table spans many pages; the table's first
        // page (the first after the file's header page) is overwritten.
        std::vector<TarvelModel::VIDevNumInfo> rows(3000);
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].nDevUniqueID = int64_t(100000 + i);
            rows[i].strSipNum = std::to_string(500000 + i);
            rows[i].strDevName = "Station with a name long enough to fill pages";
        }
        QString error;
        QVERIFY2(storeSiteRows(rows, {}, &error), qPrintable(error));
        resetHost(m_sandbox->root());
        QFile file(database);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 6 * 4096);
        QVERIFY(file.seek(4096));
        file.write(QByteArray(4096, 'Z'));
    } else {
        resetHost(m_sandbox->root());
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("These are the operator's notes, not a database.\n");
    }

    QString error;
    QVERIFY(!loadSite(site, &error));
    QVERIFY2(error.startsWith(database + QStringLiteral(": ")), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(!error.contains(site), qPrintable(error));
    QVERIFY(devices().empty());
}

// The largest door number and a device id whose channels are numbered in
// the file load; the default door name counts from 1.
void tst_HostLogicSite::numbersAtTheirLimitsLoad()
{
    const QString path = writeSite(R"({ "devices": [
        { "id": 1, "name": "Gate", "ip": "10.0.0.1", "hostType": 10,
          "doors": [ { "number": 2147483647 } ] },
        { "id": 9000000000000000000, "name": "Far", "ip": "10.0.0.2", "hostType": 10,
          "doors": [ { "number": 0, "channelId": 77 } ] } ] })");
    QString error;
    QVERIFY2(loadSite(path, &error), qPrintable(error));
    HostChannelInfo channel;
    QCOMPARE(deviceManager()->GetChannelInfo(101, channel), 0);
    QCOMPARE(channel.iChannelNo, 2147483647);
    QCOMPARE(QString::fromUtf8(channel.szChannelName), QStringLiteral("Door 2147483648"));
    QCOMPARE(deviceManager()->GetChannelInfo(77, channel), 0);
    QCOMPARE(channel.iDevUniqueID, int64_t(9000000000000000000));
}

void tst_HostLogicSite::aSiteClashingWithTheLoadedOneChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    const QByteArray other =
        R"({ "id": 2, "name": "Other", "ip": "10.0.0.2", "hostType": 10, "kind": "zelk",
             "sip": { "number": "1002" }, "doors": [ { "number": 0 } ] })";
    QTest::newRow("building id")
        << QByteArray("{ \"devices\": [ " + other +
                      " ], \"buildings\": [ { \"id\": 1, \"name\": \"B\", \"devices\": [ 2 ] } ] }")
        << "building id 1";
    QTest::newRow("person id")
        << QByteArray("{ \"devices\": [ " + other +
                      " ], \"persons\": [ { \"id\": 1, \"number\": \"P2\", \"name\": \"Bo\" } ] }")
        << "person 1";
    QTest::newRow("person code")
        << QByteArray("{ \"devices\": [ " + other +
                      " ], \"persons\": [ { \"id\": 2, \"number\": \"P2\", \"name\": \"Bo\", "
                      "\"code\": \"PC-1\" } ] }")
        << "person 2";
    QTest::newRow("channel id")
        << QByteArray(R"({ "devices": [ { "id": 2, "name": "Other", "ip": "10.0.0.2",
                          "doors": [ { "number": 0, "channelId": 101 } ] } ] })")
        << "channel id 101";
}

// A second site in the same host is checked against what the first one
// stored: a clash refuses it before anything is stored.
void tst_HostLogicSite::aSiteClashingWithTheLoadedOneChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QString error;
    const QString first =
        writeSite(QByteArray("{ \"devices\": [ ") + kGoodDevice +
                  " ], \"buildings\": [ { \"id\": 1, \"name\": \"A\", "
                  "\"devices\": [ 1 ] } ], \"persons\": [ { \"id\": 1, "
                  "\"number\": \"P1\", \"name\": \"Al\", \"code\": \"PC-1\" } ] }");
    QVERIFY2(loadSite(first, &error), qPrintable(error));

    QVERIFY(!loadSite(writeSite(text), &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(int(devices().size()), 1);
    QCOMPARE(int(sipDeviceRows().size()), 1);
    QCOMPARE(int(TarvelModel::VIParkDataManagerEx::GetInstance(0)->GetAllBuildings().size()), 1);
}

QTEST_GUILESS_MAIN(tst_HostLogicSite)
#include "tst_hostlogic_site.moc"
