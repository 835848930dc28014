// The host's data managers over the host database: start-up queries, call
// records written from another thread, event batches in one transaction, and
// the park, user and reader data the page reads.
#include <DataControl.h>
#include <HostSandbox.h>

#include <TarvelModel/ACSTreeModelExpand.h>
#include <TarvelModel/ACSUserDataManager.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VIRecDBManager.h>
#include <TarvelModel/VideoTalkDataManager.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <memory>
#include <thread>

using namespace KestravaControl;
using TarvelModel::VideoTalkDataManager;

namespace {

// Builds a device row whose password is derived from its number, so "10010012" gets "pw-10010012".
// The address is the same in all rows.
TarvelModel::VIDevNumInfo sipRow(int64_t id, const char *number, Corvex::EM_SIPDEV_TYPE kind)
{
    TarvelModel::VIDevNumInfo row;
    row.nDevUniqueID = id;
    row.strSipNum = number;
    row.emDevType = kind;
    row.strSipPassword = std::string("pw-") + number;
    row.strDevIP = "10.0.0.1";
    return row;
}

// Equal arguments give equal records, so a case can build the expected record again instead of
// keeping the one it wrote. The begin time follows the device: device 5 gets 1700000005.
TarvelModel::VIRecordInfo callRecord(int64_t device, TarvelModel::VIStatus status)
{
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = device;
    record.nBeginTime = 1700000000 + device;
    // A hex escape runs on for as long as hex digits follow. It ends here because s is not one; a
    // letter from a to f in that place would become part of the escape.
    record.strDevName = "Gate \xc3\xa9st"; // UTF-8 survives
    record.strPicturePath = "/pictures/a.jpg";
    record.strRecordPath = "/records/a.mp4";
    record.emStatus = status;
    record.nTalkTime = 42;
    return record;
}

// Only the event type varies between rows. iOpenMethod and iDirection are left alone on purpose of
// the check in eventBatchIsOneTransaction, which expects their default of -1 to come back.
TarvelLogic::_EventInfo eventRow(int code)
{
    TarvelLogic::_EventInfo row;
    row.iChannelID = 7701;
    row.iDeviceID = 77;
    row.iChannelNo = 1;
    row.strPersonText = "P0001";
    row.strCardNumber = "30457812";
    row.strChannelID = "77$1$0$1";
    row.iAlarmScheme = 1;
    row.iEventType = code;
    row.strEventTime = "2027-01-01 06:00:00";
    row.strRecvTime = "2027-01-01 06:00:01";
    row.strPersonName = "Mara";
    row.iPersonType = 2;
    row.strTemperature = "36.5C";
    row.strBlockText = "text";
    return row;
}

// Runs f on a thread of its own and waits for it, as the record-save timer
// writes from its thread.
template <typename F> void onOtherThread(F f)
{
    // The thread gets its own copy of f, but what a lambda captured by reference still belongs to
    // the caller. That works because the caller cannot return before the join.
    std::thread worker(f);
    // The join also makes everything the thread wrote visible to the caller, so cases can collect
    // results in plain variables without a lock.
    worker.join();
}

} // namespace

class tst_HostLogicData : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and for a data-driven one
    // around each row. Rows, switches and counters set by one case are therefore not expected to
    // reach the next.
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void sipNumberRowsComeBackFromTheQuery_data();
    void sipNumberRowsComeBackFromTheQuery();
    void priorityRulesComeBackFromTheQuery();
    void queriesReportFailureAndEmptiness();
    void deletingASipRow();
    void callRecordsAreStoredFromAnotherThread();
    void failingAndSlowRecordWrites();
    void eventBatchIsOneTransaction();
    void recordAndEventWritesRunTogether();
    void eachCaseHasItsOwnDatabase();
    void singletonsAreCountedAndToleratePairedReleases();
    void parkDevicesByBuildingLevel();
    void personsCardsAndReaders();
    void accessTree();

private:
    // Held by pointer so that a case can destroy the sandbox and build another one in the middle,
    // as eachCaseHasItsOwnDatabase does.
    std::unique_ptr<HostSandbox> m_sandbox;
};

void tst_HostLogicData::sipNumberRowsComeBackFromTheQuery_data()
{
    // The column holds an int, a type Qt's meta-type system knows without registration; the test
    // casts it back to the enum.
    QTest::addColumn<int>("kind");
    QTest::newRow("door station") << int(Corvex::EM_SIPDEV_ZELK);
    QTest::newRow("indoor unit") << int(Corvex::EM_SIPDEV_BROM);
    QTest::newRow("apartment") << int(Corvex::EM_SIPDEV_APARTMENT_ZELK);
}

void tst_HostLogicData::sipNumberRowsComeBackFromTheQuery()
{
    QFETCH(int, kind);
    // Row 12 goes in before row 11, while the checks below expect 11 first: the result order
    // follows the id, not the order of insertion.
    QVERIFY(addSipDeviceRow(sipRow(12, "10010012", Corvex::EM_SIPDEV_TYPE(kind))));
    QVERIFY(addSipDeviceRow(sipRow(11, "10010011", Corvex::EM_SIPDEV_QELT)));
    QString error;
    // Id 11 is taken, so this insert must be refused with an error text. The count of two further
    // down shows that it left no row behind.
    QVERIFY(!addSipDeviceRow(sipRow(11, "x", Corvex::EM_SIPDEV_QELT), &error));
    QVERIFY(!error.isEmpty());

    // Starts with three blank rows to show that the query replaces the contents. Appending would
    // give 5 rows instead of 2.
    std::vector<TarvelModel::VIDevNumInfo> rows(3);
    QVERIFY(
        VideoTalkDataManager::GetInstance()->QueryVIDevNum("SELECT * from VideoTalkDevNum", rows));
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0].nDevUniqueID, int64_t(11));
    QCOMPARE(rows[1].nDevUniqueID, int64_t(12));
    QCOMPARE(rows[1].strSipNum, std::string("10010012"));
    QCOMPARE(int(rows[1].emDevType), kind);
    QCOMPARE(rows[1].strSipPassword, std::string("pw-10010012"));
    // The query log holds the statement text exactly as passed, and just this one entry: adding
    // rows does not count as a query.
    QCOMPARE(dataQueries(), std::vector<std::string>{"SELECT * from VideoTalkDevNum"});
    QVERIFY(QFileInfo::exists(hostDatabasePath()));
    // The database file has to lie below the sandbox root, so that each sandbox brings its own.
    QVERIFY(hostDatabasePath().startsWith(m_sandbox->root()));
}

void tst_HostLogicData::priorityRulesComeBackFromTheQuery()
{
    TarvelModel::VIPriorityRuleInfo rule;
    rule.nRuleID = 3;
    rule.strRuleName = "Lobbies";
    rule.vecCallerRange = {"10010001", "10010002"};
    // The member list mixes a device id with the special PC member value; both have to survive
    // storage in this order.
    rule.vecMemberDevIds = {7001, TarvelModel::VI_PRIORITY_PC_MEMBER};
    QVERIFY(addPriorityRuleRow(rule));
    // A rule with nothing but an id. Its empty lists must come back empty, not as a list with one
    // blank or zero entry.
    TarvelModel::VIPriorityRuleInfo empty;
    empty.nRuleID = 4;
    QVERIFY(addPriorityRuleRow(empty));

    std::vector<TarvelModel::VIPriorityRuleInfo> rows;
    QVERIFY(VideoTalkDataManager::GetInstance()->QueryPriorityRule(
        "SELECT * from VideoTalkPriority", rows));
    QCOMPARE(int(rows.size()), 2);
    // Rule 3 comes before rule 4, so rows[0] is the filled rule and rows[1] the empty one.
    QCOMPARE(rows[0].strRuleName, rule.strRuleName);
    QCOMPARE(rows[0].vecCallerRange, rule.vecCallerRange);
    QCOMPARE(rows[0].vecMemberDevIds, rule.vecMemberDevIds);
    QVERIFY(rows[1].vecCallerRange.empty());
    QVERIFY(rows[1].vecMemberDevIds.empty());
}

void tst_HostLogicData::queriesReportFailureAndEmptiness()
{
    VideoTalkDataManager *data = VideoTalkDataManager::GetInstance();
    // Two blank rows are put in beforehand, since an untouched vector would otherwise look the
    // same as a cleared one.
    std::vector<TarvelModel::VIDevNumInfo> rows(2);
    // A table without rows is a success with an empty result. Only the return value tells it from
    // the failed query below, because both leave the vector empty.
    QVERIFY(data->QueryVIDevNum("SELECT * from VideoTalkDevNum", rows));
    QVERIFY(rows.empty());
    rows.resize(2);
    QVERIFY(!data->QueryVIDevNum("SELECT * from NoSuchTable", rows));
    QVERIFY(rows.empty());
    // A null statement is reported as an ordinary failure.
    QVERIFY(!data->QueryVIDevNum(nullptr, rows));
}

void tst_HostLogicData::deletingASipRow()
{
    QVERIFY(addSipDeviceRow(sipRow(1, "1", Corvex::EM_SIPDEV_ZELK)));
    QVERIFY(addSipDeviceRow(sipRow(2, "2", Corvex::EM_SIPDEV_ZELK)));
    QVERIFY(VideoTalkDataManager::GetInstance()->DeleteDevForID(1));
    // No row has id 99, so the call returns false and must leave row 2 in place.
    QVERIFY(!VideoTalkDataManager::GetInstance()->DeleteDevForID(99));
    QCOMPARE(int(sipDeviceRows().size()), 1);
    QCOMPARE(sipDeviceRows().front().nDevUniqueID, int64_t(2));
    // The log records requests, not successes, which is why the failed deletion of 99 appears next
    // to 1.
    QCOMPARE(deletedSipRows(), (std::vector<int64_t>{1, 99}));
}

void tst_HostLogicData::callRecordsAreStoredFromAnotherThread()
{
    // Starts at -1 so that the 0 expected below can only come from the write itself.
    int first = -1;
    int second = -1;
    // The lambda only stores results; the comparisons wait until the thread has been joined,
    // because a failing QCOMPARE just returns from the function it stands in.
    onOtherThread([&] {
        TarvelModel::VIRecDBManager *db = TarvelModel::VIRecDBManager::GetInstance();
        first = db->WriteVIReccord(callRecord(5, TarvelModel::VIStatus_Success), 1700000000123);
        second = db->WriteVIReccord(callRecord(6, TarvelModel::VIStatus_Missed), 1700000000456);
    });
    QCOMPARE(first, 0);
    QCOMPARE(second, 0);

    const std::vector<StoredCallRecord> stored = storedCallRecords();
    QCOMPARE(int(stored.size()), 2);
    const TarvelModel::VIRecordInfo expected = callRecord(5, TarvelModel::VIStatus_Success);
    // Refers into the local vector stored, a snapshot taken after both writes, so it stays valid
    // to the end of the case.
    const TarvelModel::VIRecordInfo &record = stored[0].record;
    QCOMPARE(record.nDevUniqueID, expected.nDevUniqueID);
    QCOMPARE(record.nBeginTime, expected.nBeginTime);
    QCOMPARE(record.strDevName, expected.strDevName);
    QCOMPARE(record.strPicturePath, expected.strPicturePath);
    QCOMPARE(record.strRecordPath, expected.strRecordPath);
    QCOMPARE(record.emStatus, expected.emStatus);
    QCOMPARE(record.nTalkTime, expected.nTalkTime);
    // The write time is kept apart from the record and in full, down to the last milliseconds:
    // ...123 for the first call and ...456 for the second.
    QCOMPARE(stored[0].writeTimeMs, int64_t(1700000000123));
    QCOMPARE(stored[1].record.emStatus, TarvelModel::VIStatus_Missed);
    QCOMPARE(stored[1].writeTimeMs, int64_t(1700000000456));

    // Records of calls without a talk window carry no picture, recording or name.
    TarvelModel::VIRecordInfo bare;
    bare.nDevUniqueID = 7;
    // This write comes from the test's own thread, so records from two threads end up in the same
    // store.
    QCOMPARE(TarvelModel::VIRecDBManager::GetInstance()->WriteVIReccord(bare, 3), 0);
    QCOMPARE(int(storedCallRecords().size()), 3);
    QVERIFY(storedCallRecords().back().record.strPicturePath.empty());
}

void tst_HostLogicData::failingAndSlowRecordWrites()
{
    TarvelModel::VIRecDBManager *db = TarvelModel::VIRecDBManager::GetInstance();
    setCallRecordWritesFail(true);
    // Preset to the success value, so the -1 below proves that the write reported the failure.
    int result = 0;
    onOtherThread(
        [&] { result = db->WriteVIReccord(callRecord(5, TarvelModel::VIStatus_Failed), 1); });
    QCOMPARE(result, -1);
    // A failed write must not leave a partial or complete record behind.
    QVERIFY(storedCallRecords().empty());

    setCallRecordWritesFail(false);
    setCallRecordWriteDelay(150);
    // The clock spans the start of the thread, the write and the join. It can only reach 150 ms if
    // the delay is spent inside the write, since nothing else here waits.
    QElapsedTimer clock;
    clock.start();
    onOtherThread(
        [&] { result = db->WriteVIReccord(callRecord(5, TarvelModel::VIStatus_Failed), 2); });
    QVERIFY(clock.elapsed() >= 150);
    QCOMPARE(result, 0);
    QCOMPARE(int(storedCallRecords().size()), 1);
    // Counts attempts: the failed write and the slow one make 2, although only one record was
    // stored.
    QCOMPARE(callRecordWrites(), 2);
}

void tst_HostLogicData::eventBatchIsOneTransaction()
{
    std::vector<TarvelLogic::_EventInfo> rows{eventRow(108), eventRow(120), eventRow(10003)};
    // The row index counts from zero, so 2 makes the third and last row fail, after two rows have
    // already been written.
    setEventBatchFailAtRow(2);
    QVERIFY(!VideoTalkDataManager::GetInstance()->BatchWriteAlarmInfo(rows));
    QVERIFY(storedEvents().empty()); // the two rows before the failure are gone too

    // No row has index -1, so this turns the failure off and the same batch can go through.
    setEventBatchFailAtRow(-1);
    QVERIFY(VideoTalkDataManager::GetInstance()->BatchWriteAlarmInfo(rows));
    // The batch that was rolled back is counted as well.
    QCOMPARE(eventBatches(), 2);
    const std::vector<TarvelLogic::_EventInfo> stored = storedEvents();
    QCOMPARE(int(stored.size()), 3);
    const TarvelLogic::_EventInfo expected = eventRow(108);
    const TarvelLogic::_EventInfo &row = stored[0];
    QCOMPARE(row.iChannelID, expected.iChannelID);
    QCOMPARE(row.iDeviceID, expected.iDeviceID);
    QCOMPARE(row.iChannelNo, expected.iChannelNo);
    QCOMPARE(row.strPersonText, expected.strPersonText);
    QCOMPARE(row.strCardNumber, expected.strCardNumber);
    QCOMPARE(row.strChannelID, expected.strChannelID);
    QCOMPARE(row.iAlarmScheme, expected.iAlarmScheme);
    QCOMPARE(row.iEventType, 108);
    QCOMPARE(row.strEventTime, expected.strEventTime);
    QCOMPARE(row.strRecvTime, expected.strRecvTime);
    QCOMPARE(row.strPersonName, expected.strPersonName);
    // eventRow never sets this field or the next one. The -1 is the default of the structure,
    // which must be stored as it is and not turned into 0.
    QCOMPARE(row.iOpenMethod, -1);
    QCOMPARE(row.iDirection, -1);
    QCOMPARE(row.iPersonType, 2);
    QCOMPARE(row.strTemperature, expected.strTemperature);
    QCOMPARE(row.strBlockText, expected.strBlockText);
    QCOMPARE(stored[2].iEventType, 10003);
}

// The record-save thread writes call records while the GUI thread writes
// event batches: each waits for the other's lock instead of failing.
void tst_HostLogicData::recordAndEventWritesRunTogether()
{
    // Written only by the recordSaver thread and read only after its join, so it needs no atomic.
    int failedRecords = 0;
    std::thread recordSaver([&] {
        TarvelModel::VIRecDBManager *db = TarvelModel::VIRecDBManager::GetInstance();
        for (int i = 0; i < 40; ++i)
            failedRecords +=
                db->WriteVIReccord(callRecord(i, TarvelModel::VIStatus_Success), i) != 0;
    });
    int failedBatches = 0;
    for (int i = 0; i < 20; ++i) {
        std::vector<TarvelLogic::_EventInfo> rows{eventRow(108), eventRow(109)};
        // The negated result adds 1 for each failed batch. Counting lets the loop finish, where a
        // failing check would return while recordSaver is still joinable, and destroying such a
        // thread ends the program.
        failedBatches += !VideoTalkDataManager::GetInstance()->BatchWriteAlarmInfo(rows);
    }
    recordSaver.join();
    QCOMPARE(failedRecords, 0);
    QCOMPARE(failedBatches, 0);
    QCOMPARE(int(storedCallRecords().size()), 40);
    // 20 batches of 2 rows give 40 events, which happens to equal the 40 call records.
    QCOMPARE(int(storedEvents().size()), 40);
}

// A reset moves the host to a new root with a new, empty database, for every
// thread's connection.
void tst_HostLogicData::eachCaseHasItsOwnDatabase()
{
    QVERIFY(addSipDeviceRow(sipRow(1, "1", Corvex::EM_SIPDEV_ZELK)));
    // Has to be read before the reset, since the path changes with the sandbox.
    const QString before = hostDatabasePath();
    // The old sandbox must be gone before the new one is built. Assigning directly would construct
    // the second while the first still exists.
    m_sandbox.reset();
    m_sandbox = std::make_unique<HostSandbox>();
    QVERIFY(hostDatabasePath() != before);
    QVERIFY(sipDeviceRows().empty());
    std::vector<TarvelModel::VIDevNumInfo> rows;
    // A query from a different thread must see the new, empty database too, not the one that held
    // row 1.
    onOtherThread([&] {
        VideoTalkDataManager::GetInstance()->QueryVIDevNum("SELECT * from VideoTalkDevNum", rows);
    });
    QVERIFY(rows.empty());
}

void tst_HostLogicData::singletonsAreCountedAndToleratePairedReleases()
{
    // The argument makes no difference to which object comes back. Both calls count, which gives
    // the 2 gets expected below.
    QCOMPARE(TarvelModel::VIParkDataManagerEx::GetInstance(1),
             TarvelModel::VIParkDataManagerEx::GetInstance(0));
    VideoTalkDataManager::GetInstance();
    TarvelModel::VIRecDBManager::GetInstance();
    TarvelModel::VIRecDBManager::UnInstance();
    // One release more than there were gets. It must be harmless and still be counted, hence 1 get
    // against 2 releases.
    TarvelModel::VIRecDBManager::UnInstance();
    VideoTalkDataManager::UnInstance();
    VideoTalkDataManager::UnInstance();
    TarvelModel::VIParkDataManagerEx::UnInstance();

    QCOMPARE(recordDbInstances().gets, 1);
    QCOMPARE(recordDbInstances().releases, 2);
    QVERIFY(recordDbInstances().released);
    QCOMPARE(videoTalkInstances().releases, 2);
    QCOMPARE(parkInstances().gets, 2);
    QVERIFY(parkInstances().released);

    // Still usable after the releases: the module's pointers stay valid.
    QVERIFY(VideoTalkDataManager::GetInstance()->BatchWriteAlarmInfo(
        *std::make_unique<std::vector<TarvelLogic::_EventInfo>>()));
    // The get in the statement above puts the instance back in use, even though two releases came
    // before it.
    QVERIFY(!videoTalkInstances().released);
}

void tst_HostLogicData::parkDevicesByBuildingLevel()
{
    // The values are id, parent id, level, name and devices. Blocks are level 0 with parent 0,
    // units level 1 and floors level 2; a parent is added before its children.
    QVERIFY(addBuilding({1, 0, 0, "Block A", {100}}));
    QVERIFY(addBuilding({11, 1, 1, "Unit 1", {110}}));
    QVERIFY(addBuilding({111, 11, 2, "Floor 1", {111, 112}}));
    QVERIFY(addBuilding({12, 1, 1, "Unit 2", {120}}));
    QVERIFY(addBuilding({2, 0, 0, "Block B", {200}}));
    QString error;
    // Level 3 does not exist, so the room is refused although its parent, floor 111, does.
    QVERIFY(!addBuilding({3, 111, 3, "Room", {}}, &error));
    // Building 2 is a block, and a floor has to hang below a unit. The error text must mention the
    // parent.
    QVERIFY(!addBuilding({4, 2, 2, "Floor without unit", {}}, &error));
    QVERIFY2(error.contains(QLatin1String("parent")), qPrintable(error));

    TarvelModel::VIParkDataManagerEx *park = TarvelModel::VIParkDataManagerEx::GetInstance(0);
    // The 999 must vanish: a successful lookup replaces the set instead of adding to it.
    std::set<int64_t> devices{999};
    // Collects the devices of the building and of everything below it: 100 from the block, 110 and
    // 120 from its units, 111 and 112 from the floor. Block B's 200 stays out.
    QVERIFY(park->GetDeviceByBuildingId(1, 0, devices));
    QCOMPARE(devices, (std::set<int64_t>{100, 110, 111, 112, 120}));
    QVERIFY(park->GetDeviceByBuildingId(11, 1, devices));
    QCOMPARE(devices, (std::set<int64_t>{110, 111, 112}));
    QVERIFY(park->GetDeviceByBuildingId(111, 2, devices));
    QCOMPARE(devices, (std::set<int64_t>{111, 112}));
    QVERIFY(!park->GetDeviceByBuildingId(11, 0, devices)); // wrong level: set untouched
    QCOMPARE(devices, (std::set<int64_t>{111, 112}));

    QVERIFY(park->DeleteOneDeviceEx(111, 0));
    // The device is already gone, so a second deletion reports false.
    QVERIFY(!park->DeleteOneDeviceEx(111, 0));
    QVERIFY(park->GetDeviceByBuildingId(1, 0, devices));
    QCOMPARE(devices, (std::set<int64_t>{100, 110, 112, 120}));
    // Deleting a device keeps its floor, and the two refused buildings were never added, so five
    // remain.
    QCOMPARE(int(park->GetAllBuildings().size()), 5);
}

void tst_HostLogicData::personsCardsAndReaders()
{
    TarvelModel::_PERSON person;
    person.uPersonID = 9;
    person.strPersonNo = "P0009";
    person.strName = "Ada";
    person.iPersonType = TarvelModel::PERSON_VIP;
    person.strCardNo = "1111";
    TarvelModel::_PERSON_CARD duress;
    duress.strCardNo = "2222";
    duress.bDuress = true;
    person.vecCards = {TarvelModel::_PERSON_CARD(), duress};
    person.vecCards[0].strCardNo = "1111";
    QVERIFY(addPerson(person, "4109"));
    QString error;
    // The same person id is refused even with a new code.
    QVERIFY(!addPerson(person, "4110", &error));

    TarvelModel::ACSUserDataManager *users = TarvelModel::ACSUserDataManager::GetInstance();
    // Preset to a number no person has, so the checks show that the lookup writes it.
    uint id = 77;
    QString text;
    // Card 2222 is the person's second card, so the search has to go through the whole card list
    // and not just strCardNo.
    QVERIFY(users->GetPersonByID(QStringLiteral("2222"), id, text));
    QCOMPARE(id, 9u);
    QCOMPARE(text, QStringLiteral("P0009"));
    QVERIFY(!users->GetPersonByID(QStringLiteral("3333"), id, text));
    // A miss sets the id back to 0, so a caller cannot mistake the person found before for a
    // match.
    QCOMPARE(id, 0u);

    TarvelModel::_PERSON found;
    // An unsigned argument selects the overload that looks up by person id; a QString selects the
    // one for card numbers.
    QVERIFY(users->GetPersonByID(9u, found, true));
    QCOMPARE(found.strName, QStringLiteral("Ada"));
    QCOMPARE(found.iPersonType, int(TarvelModel::PERSON_VIP));
    QCOMPARE(int(found.vecCards.size()), 2);
    QVERIFY(found.vecCards[1].bDuress);
    QVERIFY(!users->GetPersonByID(10u, found, true));
    QCOMPARE(users->GetPersonCode(QStringLiteral("4109")), 9u);
    // 0 stands for "no person with this code", so it cannot serve as a person id here.
    QCOMPARE(users->GetPersonCode(QStringLiteral("0000")), 0u);

    TarvelModel::_AcsReaderInfo readers;
    readers.bOrientation = false;
    readers.strEntryReaderName = "In";
    setDoorReaders(7701, readers);
    TarvelModel::_AcsReaderInfo read;
    QVERIFY(users->GetDoorReaderByDoorID(7701, read));
    QVERIFY(!read.bOrientation);
    QCOMPARE(read.strEntryReaderName, QStringLiteral("In"));
    QVERIFY(!users->GetDoorReaderByDoorID(7702, read));
}

void tst_HostLogicData::accessTree()
{
    AcsDeviceSpec spec;
    spec.expand = true;
    // Sub-control 2 is marked bidirectional and has readers 5 and 6. The tree queries below take
    // the same number 2 as the door.
    spec.subControls[2] = {true, {5, 6}};
    setAcsDevice(80, spec);
    AcsDeviceSpec plain;
    plain.bidirection = true;
    setAcsDevice(81, plain);

    TarvelModel::ACSTreeModelExpand *tree = TarvelModel::ACSTreeModelExpand::GetInstance();
    QVERIFY(tree->DeviceIsInExpandList(80));
    QVERIFY(!tree->DeviceIsInExpandList(81));
    QVERIFY(tree->IsExitsDoor(80, 2));
    QVERIFY(!tree->IsExitsDoor(80, 3));
    QVERIFY(tree->SubControlIsBidirection(80, 2));
    std::vector<int> readers;
    QVERIFY(tree->GetReadersOfSubControl(80, 2, readers));
    QCOMPARE(readers, (std::vector<int>{5, 6}));
    QVERIFY(!tree->GetReadersOfSubControl(80, 3, readers));
    // The failed lookup clears the list, so the readers of door 2 do not linger in it.
    QVERIFY(readers.empty());
    QVERIFY(tree->IsBidirectionDevice(81));
    // Device 82 was never set up, and an unknown device answers false.
    QVERIFY(!tree->IsBidirectionDevice(82));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QTEST_GUILESS_MAIN(tst_HostLogicData)
#include "tst_hostlogic_data.moc"
