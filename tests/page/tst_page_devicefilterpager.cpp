// The page's device list on its own: records found by id, the shown devices
// of a node with their SIP numbers and the two filters, and the pages cut
// out of them in the case-insensitive order of the numbers.
#include "DeviceFilterPager.h"

#include <HostSandbox.h>

#include <Corvex/CVideoIntercomServerCore.h>

#include <QtTest>

#include <set>

using Corvex::CVideoIntercomServerCore;
using Ids = QVector<int64_t>;

namespace {

PannelDeviceInfo device(int64_t id, Corvex::EM_SIPDEV_TYPE kind, VICallStatus_e status)
{
    PannelDeviceInfo d;
    d.devUniqueID = id;
    d.emDevType = kind;
    d.eVICallStatus = status;
    d.qstrDevName = QStringLiteral("Station %1").arg(id);
    return d;
}

Ids idsOf(const QVector<PannelDeviceInfo> &devices)
{
    Ids ids;
    for (const PannelDeviceInfo &d : devices)
        ids << d.devUniqueID;
    return ids;
}

QList<QVariant> types(std::initializer_list<int> values)
{
    QList<QVariant> list;
    for (int v : values)
        list << v;
    return list;
}

} // namespace

class tst_PageDeviceFilterPager : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_sandbox;
    CVideoIntercomServerCore *m_core = nullptr;
    DeviceFilterPager m_pager;

    // Gives the device its SIP number in the server core.
    bool number(int64_t id, const char *num)
    {
        Corvex::tagSIP_NUMADNDEV_INFO entry;
        entry.strSipNum = num;
        entry.emDevType = Corvex::EM_SIPDEV_ZELK;
        entry.strPassword = "pw";
        entry.strIP = "10.0.0.9";
        entry.iDevUniqueID = id;
        entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
        return m_core->OperateOneSipDev(entry) == 0;
    }

private slots:
    void init()
    {
        m_sandbox = std::make_unique<HostSandbox>();
        m_core = CVideoIntercomServerCore::Instance(0);
        m_core->Init("10.0.0.1", 5060);
        QCOMPARE(m_core->Start(), 0);
        // 1 Zelk ready "b1", 2 villa unregistered "A2", 3 fence offline
        // "c3", 4 Brom ready without a number; 1 twice in the list.
        m_pager.SetDevices({device(1, Corvex::EM_SIPDEV_ZELK, VICallStatus_Ready),
                            device(2, Corvex::EM_SIPDEV_VILLA, VICallStatus_Unregistered),
                            device(3, Corvex::EM_SIPDEV_FENCE, VICallStatus_Offline),
                            device(4, Corvex::EM_SIPDEV_BROM, VICallStatus_Ready),
                            device(1, Corvex::EM_SIPDEV_BROM, VICallStatus_Offline)});
        QVERIFY(number(1, "b1") && number(2, "A2") && number(3, "c3"));
    }
    void cleanup() { m_sandbox.reset(); }

    // Look-ups take the first record of an id; a removal takes it away and
    // the next record of the id is found.
    void recordsById()
    {
        QVERIFY(m_pager.Contains(1));
        QVERIFY(!m_pager.Contains(9));
        QCOMPARE(m_pager.Find(1)->emDevType, Corvex::EM_SIPDEV_ZELK);
        QCOMPARE(m_pager.IndexesOf(1), (QList<int>{0, 4}));
        QVERIFY(m_pager.RecordAt(0, 1));
        QVERIFY(!m_pager.RecordAt(1, 1)); // that place holds device 2
        QVERIFY(!m_pager.RecordAt(9, 1));

        m_pager.SetMissed(1, QStringLiteral("Missed Station 1"));
        QCOMPARE(m_pager.Devices().at(0).qstrMissed, QStringLiteral("Missed Station 1"));
        QCOMPARE(m_pager.Devices().at(4).qstrMissed, QStringLiteral("Missed Station 1"));
        QVERIFY(m_pager.Devices().at(1).qstrMissed.isEmpty());
        m_pager.ClearAllMissed();
        QVERIFY(m_pager.Devices().at(0).qstrMissed.isEmpty());

        m_pager.RemoveFirst(1);
        QCOMPARE(m_pager.Devices().size(), 4);
        QCOMPARE(m_pager.Find(1)->emDevType, Corvex::EM_SIPDEV_BROM);
        QCOMPARE(m_pager.IndexesOf(3), QList<int>{1});
        m_pager.Append(device(7, Corvex::EM_SIPDEV_QELT, VICallStatus_Ready));
        QCOMPARE(m_pager.Find(7)->emDevType, Corvex::EM_SIPDEV_QELT);
        m_pager.ClearDevices();
        QVERIFY(!m_pager.Find(2));
    }

    void filters_data()
    {
        QTest::addColumn<QList<QVariant>>("checked");
        QTest::addColumn<int>("status");
        QTest::addColumn<Ids>("page"); // in the order of the numbers
        QTest::newRow("nothing checked, every status") << QList<QVariant>() << 0 << Ids{2, 1, 3};
        QTest::newRow("all checked, every status") << types({-1, 0, 4}) << 0 << Ids{2, 1, 3};
        QTest::newRow("all checked, ready") << types({-1}) << 3 << Ids{1};
        QTest::newRow("villa and fence") << types({4, 2}) << 0 << Ids{2, 3};
        QTest::newRow("villa and fence, offline") << types({4, 2}) << 1 << Ids{3};
        QTest::newRow("Brom only") << types({1}) << 0 << Ids{};
    }

    // A device without a number is never shown; the numbers are written into
    // the records; the filters keep what they name.
    void filters()
    {
        QFETCH(QList<QVariant>, checked);
        QFETCH(int, status);
        QFETCH(Ids, page);
        m_pager.RebuildShown({1, 2, 3, 4, 9}, m_core);
        QCOMPARE(m_pager.ShownCount(), 3);
        QCOMPARE(m_pager.Find(2)->qstrDevNum, QStringLiteral("A2"));
        m_pager.FilterShown(checked, status);
        QCOMPARE(m_pager.ShownCount(), page.size());
        QCOMPARE(idsOf(m_pager.PageDevices(10, 1)), page);
    }

    void pages_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("page");
        QTest::addColumn<Ids>("shown");
        QTest::newRow("first of two") << 2 << 1 << Ids{2, 1};
        QTest::newRow("last, short") << 2 << 2 << Ids{3};
        QTest::newRow("beyond the last") << 2 << 3 << Ids{};
        QTest::newRow("page 0") << 2 << 0 << Ids{};
        QTest::newRow("size 0") << 0 << 1 << Ids{};
        QTest::newRow("a page and size past 32 bits") << 70000 << 70000 << Ids{};
    }

    // Pages follow the case-insensitive order of the numbers ("A2" before
    // "b1"), not the map's; the page shown is kept.
    void pages()
    {
        QFETCH(int, perPage);
        QFETCH(int, page);
        QFETCH(Ids, shown);
        m_pager.RebuildShown({1, 2, 3}, m_core);
        QCOMPARE(idsOf(m_pager.ShowPage(perPage, page)), shown);
        QCOMPARE(idsOf(m_pager.ShownPage()), shown);
    }

    // Numbers without letters need no sort, and their order still holds
    // after the shown devices change.
    void digitNumbersKeepTheirOrderAcrossRebuilds()
    {
        m_pager.ClearDevices();
        std::set<int64_t> ids;
        for (int64_t id = 10; id < 40; ++id) {
            m_pager.Append(device(id, Corvex::EM_SIPDEV_ZELK, VICallStatus_Ready));
            QVERIFY(number(id, std::to_string(1000 - id).c_str()));
            ids.insert(id);
        }
        m_pager.RebuildShown(ids, m_core);
        QCOMPARE(idsOf(m_pager.PageDevices(3, 1)), (Ids{39, 38, 37}));
        ids.erase(38);
        m_pager.RebuildShown(ids, m_core);
        QCOMPARE(idsOf(m_pager.PageDevices(3, 1)), (Ids{39, 37, 36}));
        QCOMPARE(idsOf(m_pager.PageDevices(3, 10)), (Ids{11, 10}));
    }
};

QTEST_MAIN(tst_PageDeviceFilterPager)
#include "tst_page_devicefilterpager.moc"
