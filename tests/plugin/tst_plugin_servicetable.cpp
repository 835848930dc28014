// The host service table and the resource-manager list: look-up by name,
// the directory getters, the fill and the notifications.
#include "HostServiceTable.h"

#include <DeviceFuncLogical/IDeviceFunctionManager.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>

#include <QtTest>
#include <array>
#include <cstring>
#include <memory>

using namespace Kestrava;

namespace {

using Fields = std::array<void *, 64>;
static_assert(sizeof(HostServiceTable) == sizeof(Fields), "the table is 64 pointers");

Fields fieldsOf(const HostServiceTable &table)
{
    Fields fields;
    std::memcpy(fields.data(), &table, sizeof(fields));
    return fields;
}

void setFields(HostServiceTable &table, const Fields &fields)
{
    std::memcpy(static_cast<void *>(&table), fields.data(), sizeof(fields));
}

// Which directory slot each filled field comes from.
const std::pair<int, int> kFieldFromSlot[] = {
    {19, 2},  {20, 3},  {21, 4},  {22, 5},  {23, 6},  {24, 7},  {25, 8},  {27, 28},
    {28, 29}, {29, 22}, {30, 23}, {31, 33}, {32, 34}, {33, 24}, {34, 25}, {35, 37},
    {36, 35}, {37, 36}, {38, 38}, {39, 39}, {40, 26}, {41, 27}, {42, 40}, {43, 41},
    {44, 30}, {45, 31}, {46, 32}, {47, 42}, {48, 43}, {49, 44}, {50, 10}, {51, 14},
    {52, 15}, {53, 18}, {54, 19}, {55, 13}, {58, 11}, {59, 12}, {60, 16}, {4, 46},
    {9, 51},  {8, 50},  {61, 17}, {14, 56}, {13, 55}, {1, 61},  {0, 60},  {2, 62}};

// A distinct, recognisable service for every directory slot.
struct Services
{
    std::array<char, 63> tokens{};
    void *at(int slot) { return &tokens[slot]; }
};

void scriptAll(KvPluginAPI::IAbstractResourceManager *directory, Services &services)
{
    for (int slot = 0; slot < 63; ++slot)
        QVERIFY(KestravaControl::setDirectoryAnswer(directory, slot, services.at(slot)));
}

class DeviceFunctionManager : public KvPluginAPI::IAbstractResourceManager,
                              public DeviceFuncLogical::IDeviceFunctionManager
{
public:
    std::string GetName() override { return "DeviceFunction"; }
};

} // namespace

class tst_PluginServiceTable : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void addResourceManager();
    void findResourceManager_data();
    void findResourceManager();
    void copyResourceManagers();
    void fillTakesEachFieldFromItsSlot();
    void fillWithoutDirectoryNullsFilledFieldsOnly_data();
    void fillWithoutDirectoryNullsFilledFieldsOnly();
    void fillTwiceAndAfterLosingDirectory();
    void gettersUseFirstManagerOfThatName();
    void uncalledGettersAnswerTheirSlot();
    void deviceFunctionManager();
    void showNotification_data();
    void showNotification();
    void destroyedTableReadsNull();

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

void tst_PluginServiceTable::addResourceManager()
{
    auto a = KestravaControl::makeResourceManager("A");
    auto b = KestravaControl::makeResourceManager("B");
    ResourceManagerList list;
    QVERIFY(AddResourceManager(list, a.get()));
    QVERIFY(AddResourceManager(list, b.get()));
    QVERIFY(!AddResourceManager(list, a.get()));
    QVERIFY(AddResourceManager(list, nullptr));
    QVERIFY(!AddResourceManager(list, nullptr));
    QCOMPARE(list, (ResourceManagerList{a.get(), b.get(), nullptr}));
}

void tst_PluginServiceTable::findResourceManager_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected"); // index into the list, -1 none

    QTest::newRow("exact") << "OrvanPluginManager" << 1;
    QTest::newRow("later of two names") << "Other" << 2;
    QTest::newRow("letter case") << "orvanPluginManager" << -1;
    QTest::newRow("all capitals") << "ORVANPLUGINMANAGER" << -1;
    QTest::newRow("trailing character") << "OrvanPluginManager " << -1;
    QTest::newRow("prefix") << "OrvanPluginManage" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_PluginServiceTable::findResourceManager()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    auto directory = KestravaControl::makeServiceDirectory();
    auto other = KestravaControl::makeResourceManager("Other");
    const ResourceManagerList list{nullptr, directory.get(), other.get()};
    KvPluginAPI::IAbstractResourceManager *found = FindResourceManager(list, name.toStdString());
    QCOMPARE(found, expected < 0 ? nullptr : list[expected]);
    QCOMPARE(FindResourceManager(ResourceManagerList(), name.toStdString()),
             static_cast<KvPluginAPI::IAbstractResourceManager *>(nullptr));
}

void tst_PluginServiceTable::copyResourceManagers()
{
    auto a = KestravaControl::makeResourceManager("A");
    auto b = KestravaControl::makeResourceManager("B");
    const ResourceManagerList source{a.get(), nullptr, b.get()};
    ResourceManagerList target{b.get()};
    QVERIFY(CopyResourceManagers(source, target));
    QCOMPARE(target, source);
}

void tst_PluginServiceTable::fillTakesEachFieldFromItsSlot()
{
    auto directory = KestravaControl::makeServiceDirectory();
    Services services;
    scriptAll(directory.get(), services);
    const ResourceManagerList list{directory.get()};

    HostServiceTable table;
    QVERIFY(FillHostServiceTable(list, table));
    const Fields fields = fieldsOf(table);

    Fields expected{};
    for (const auto &entry : kFieldFromSlot)
        expected[entry.first] = services.at(entry.second);
    for (int field = 0; field < 64; ++field)
        QVERIFY2(fields[field] == expected[field], qPrintable(QString::number(field)));

    // The fields the module reads, by name.
    QCOMPARE(static_cast<void *>(table.m_pMainFrame), services.at(61));
    QCOMPARE(static_cast<void *>(table.m_pCorvexEntity), services.at(2));
    QCOMPARE(static_cast<void *>(table.m_pRenderComponent), services.at(22));
    QCOMPARE(static_cast<void *>(table.m_pVizoDrawComponent), services.at(33));
    QCOMPARE(static_cast<void *>(table.m_pRealStreamComponent), services.at(24));
    QCOMPARE(static_cast<void *>(table.m_pQueryComponent), services.at(37));
    QCOMPARE(static_cast<void *>(table.m_pPlaybackComponent), services.at(35));
    QCOMPARE(static_cast<void *>(table.m_pTalkStreamComponent), services.at(26));
    QCOMPARE(static_cast<void *>(table.m_pDeviceManager), services.at(10));
    QCOMPARE(static_cast<void *>(table.m_pDoorManager), services.at(13));
    QCOMPARE(static_cast<void *>(table.m_pACSTreeModelExpand), services.at(16));
    QCOMPARE(static_cast<void *>(table.m_pACSUserDataManager), services.at(17));
}

void tst_PluginServiceTable::fillWithoutDirectoryNullsFilledFieldsOnly_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("withPlainDirectoryName");
    QTest::newRow("empty list") << 0 << false;
    QTest::newRow("null entries only") << 2 << false;
    QTest::newRow("directory name without the directory") << 0 << true;
}

void tst_PluginServiceTable::fillWithoutDirectoryNullsFilledFieldsOnly()
{
    QFETCH(int, entries);
    QFETCH(bool, withPlainDirectoryName);
    ResourceManagerList list(entries, nullptr);
    // A plain manager under the directory's name hides a real directory after it.
    auto plain = KestravaControl::makeResourceManager("OrvanPluginManager");
    auto directory = KestravaControl::makeServiceDirectory();
    Services services;
    scriptAll(directory.get(), services);
    if (withPlainDirectoryName) {
        list.push_back(plain.get());
        list.push_back(directory.get());
    }

    char marker = 0;
    Fields before;
    before.fill(&marker);
    HostServiceTable table;
    setFields(table, before);
    QVERIFY(FillHostServiceTable(list, table));

    Fields expected = before;
    for (const auto &entry : kFieldFromSlot)
        expected[entry.first] = nullptr;
    QVERIFY(fieldsOf(table) == expected);
}

void tst_PluginServiceTable::fillTwiceAndAfterLosingDirectory()
{
    auto directory = KestravaControl::makeServiceDirectory();
    Services services;
    scriptAll(directory.get(), services);
    ResourceManagerList list{directory.get()};

    HostServiceTable table;
    FillHostServiceTable(list, table);
    const Fields first = fieldsOf(table);
    FillHostServiceTable(list, table);
    QVERIFY(fieldsOf(table) == first);

    // A service the host no longer supplies reads null after the next fill.
    KestravaControl::setDirectoryAnswer(directory.get(), 10, nullptr);
    FillHostServiceTable(list, table);
    QVERIFY(!table.m_pDeviceManager);
    QCOMPARE(static_cast<void *>(table.m_pDoorManager), services.at(13));

    list.clear();
    QVERIFY(FillHostServiceTable(list, table));
    QVERIFY(fieldsOf(table) == Fields{});
}

void tst_PluginServiceTable::gettersUseFirstManagerOfThatName()
{
    auto first = KestravaControl::makeServiceDirectory();
    auto second = KestravaControl::makeServiceDirectory();
    Services a, b;
    scriptAll(first.get(), a);
    scriptAll(second.get(), b);
    const ResourceManagerList list{second.get(), first.get()};
    QCOMPARE(static_cast<void *>(GetDeviceManager(list)), b.at(10));
    QCOMPARE(static_cast<void *>(GetMainFrame(list)), b.at(61));
}

void tst_PluginServiceTable::uncalledGettersAnswerTheirSlot()
{
    auto directory = KestravaControl::makeServiceDirectory();
    Services services;
    scriptAll(directory.get(), services);
    const ResourceManagerList list{directory.get()};
    QCOMPARE(GetService45(list), services.at(45));
    QCOMPARE(GetService47(list), services.at(47));
    QCOMPARE(GetService48(list), services.at(48));
    QCOMPARE(GetService49(list), services.at(49));
    QCOMPARE(GetService52(list), services.at(52));
    QCOMPARE(GetService53(list), services.at(53));
    QCOMPARE(GetService54(list), services.at(54));
    QCOMPARE(GetService57(list), services.at(57));
    QCOMPARE(GetService58(list), services.at(58));
    QCOMPARE(GetService59(list), services.at(59));
    QVERIFY(!GetService59(ResourceManagerList()));
}

void tst_PluginServiceTable::deviceFunctionManager()
{
    DeviceFunctionManager deviceFunction;
    auto impostor = KestravaControl::makeResourceManager("DeviceFunction");
    QVERIFY(!GetDeviceFunctionManager(ResourceManagerList()));
    QVERIFY(!GetDeviceFunctionManager({impostor.get(), &deviceFunction}));
    QCOMPARE(GetDeviceFunctionManager({nullptr, &deviceFunction}),
             static_cast<DeviceFuncLogical::IDeviceFunctionManager *>(&deviceFunction));
}

void tst_PluginServiceTable::showNotification_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shownAs");
    QTest::addColumn<QString>("shownTitle");
    const int text = int(KestravaControl::NotificationKind::Text);
    QTest::newRow("0 text") << 0 << text << QString();
    QTest::newRow("1 text") << 1 << text << QString();
    QTest::newRow("5 text") << 5 << text << QString();
    QTest::newRow("-1 text") << -1 << text << QString();
    QTest::newRow("2 picture") << 2 << int(KestravaControl::NotificationKind::Picture) << "Title";
    QTest::newRow("3 record") << 3 << int(KestravaControl::NotificationKind::Record) << "Title";
    QTest::newRow("4 file") << 4 << int(KestravaControl::NotificationKind::File) << "Title";
}

void tst_PluginServiceTable::showNotification()
{
    QFETCH(int, kind);
    QFETCH(int, shownAs);
    QFETCH(QString, shownTitle);
    HostServiceTable::ShowNotification(QStringLiteral("Title"), QStringLiteral("Body"), kind);
    const QList<KestravaControl::Notification> shown = KestravaControl::notifications();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown[0].kind), shownAs);
    QCOMPARE(shown[0].title, shownTitle);
    QCOMPARE(shown[0].text, QStringLiteral("Body"));
}

void tst_PluginServiceTable::destroyedTableReadsNull()
{
    auto directory = KestravaControl::makeServiceDirectory();
    Services services;
    scriptAll(directory.get(), services);
    alignas(HostServiceTable) unsigned char storage[sizeof(HostServiceTable)];
    auto *table = new (storage) HostServiceTable;
    FillHostServiceTable({directory.get()}, *table);
    QVERIFY(table->m_pDeviceManager);
    table->~HostServiceTable();
    Fields after;
    std::memcpy(after.data(), storage, sizeof(after));
    QVERIFY(after == Fields{});
}

QTEST_GUILESS_MAIN(tst_PluginServiceTable)
#include "tst_plugin_servicetable.moc"
