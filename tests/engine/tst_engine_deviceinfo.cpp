#include "PannelDeviceInfo.h"

#include <QTest>
#include <QVariant>

#include <utility>

// The intercom device record: its defaults, copies that do not share door
// lists, moves that leave the source empty, and the door pair as a meta type.
class tst_EngineDeviceInfo : public QObject
{
    Q_OBJECT

    static PannelDeviceInfo sampleRecord()
    {
        PannelDeviceInfo record;
        record.iPort = 37777;
        record.devUniqueID = 42;
        record.qstrDevName = QStringLiteral("Gate A");
        record.qstrDevNum = QStringLiteral("1001");
        record.qstrMissed = QStringLiteral("Missed Gate A");
        record.strIP = "10.0.0.7";
        record.eVICallStatus = VICallStatus_Ready;
        record.emDevType = Corvex::EM_SIPDEV_ZELK;
        record.vecDoorStatus = {qMakePair(0, false), qMakePair(1, true), qMakePair(2, false)};
        return record;
    }

    static void compareRecords(const PannelDeviceInfo &a, const PannelDeviceInfo &b)
    {
        QCOMPARE(a.iPort, b.iPort);
        QCOMPARE(a.devUniqueID, b.devUniqueID);
        QCOMPARE(a.qstrDevName, b.qstrDevName);
        QCOMPARE(a.qstrDevNum, b.qstrDevNum);
        QCOMPARE(a.qstrMissed, b.qstrMissed);
        QCOMPARE(a.strIP, b.strIP);
        QCOMPARE(a.eVICallStatus, b.eVICallStatus);
        QCOMPARE(a.emDevType, b.emDevType);
        QCOMPARE(a.vecDoorStatus, b.vecDoorStatus);
    }

    static void verifyMovedFrom(const PannelDeviceInfo &source)
    {
        QVERIFY(source.qstrDevName.isEmpty());
        QVERIFY(source.qstrDevNum.isEmpty());
        QVERIFY(source.qstrMissed.isEmpty());
        QVERIFY(source.strIP.empty());
        QVERIFY(source.vecDoorStatus.isEmpty());
    }

private slots:
    void defaults()
    {
        const PannelDeviceInfo record;
        QCOMPARE(record.iPort, 0);
        QCOMPARE(record.devUniqueID, int64_t(0));
        QCOMPARE(record.qstrDevName, QString());
        QCOMPARE(record.qstrDevNum, QStringLiteral("###"));
        QCOMPARE(record.qstrMissed, QString());
        QCOMPARE(record.strIP, std::string());
        QCOMPARE(int(record.eVICallStatus), 1);
        QCOMPARE(int(record.emDevType), 8);
        QVERIFY(record.vecDoorStatus.isEmpty());
    }

    void copyKeepsTheSourceApart()
    {
        const PannelDeviceInfo original = sampleRecord();
        PannelDeviceInfo copied(original);
        compareRecords(copied, original);
        copied.vecDoorStatus[1].second = false;
        copied.vecDoorStatus.append(qMakePair(3, true));
        copied.qstrDevName = QStringLiteral("changed");
        QCOMPARE(original.vecDoorStatus.size(), 3);
        QCOMPARE(original.vecDoorStatus[1].second, true);
        QCOMPARE(original.qstrDevName, QStringLiteral("Gate A"));

        PannelDeviceInfo assigned;
        assigned = original;
        compareRecords(assigned, original);
        assigned.vecDoorStatus[0].second = true;
        QCOMPARE(original.vecDoorStatus[0].second, false);
    }

    void moveEmptiesTheSource()
    {
        const PannelDeviceInfo expected = sampleRecord();

        PannelDeviceInfo source = sampleRecord();
        PannelDeviceInfo constructed(std::move(source));
        compareRecords(constructed, expected);
        verifyMovedFrom(source);

        // Move assignment onto a record that already holds texts and doors.
        PannelDeviceInfo target = sampleRecord();
        target.qstrDevName = QStringLiteral("old");
        target.vecDoorStatus = {qMakePair(9, true)};
        PannelDeviceInfo other = sampleRecord();
        target = std::move(other);
        compareRecords(target, expected);
        verifyMovedFrom(other);
    }

    void doorPairAsMetaType()
    {
        RegisterDoorStatusMetaTypes();
        const int pairType = QMetaType::type("QPair<int,bool>");
        QVERIFY(pairType != QMetaType::UnknownType);
        QCOMPARE(pairType, (qMetaTypeId<QPair<int, bool>>()));
        QVERIFY(QMetaType::type("QVector<QPair<int,bool> >") != QMetaType::UnknownType);

        const QVariant door = QVariant::fromValue(qMakePair(1, true));
        QCOMPARE(door.userType(), pairType);
        QCOMPARE((door.value<QPair<int, bool>>()), qMakePair(1, true));
    }
};

QTEST_GUILESS_MAIN(tst_EngineDeviceInfo)
#include "tst_engine_deviceinfo.moc"
