#pragma once

#include <TarvelLogic/EventInfo.h>
#include <TarvelModel/AcsReaderInfo.h>
#include <TarvelModel/Person.h>
#include <TarvelModel/VIDevNumInfo.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VIPriorityRuleInfo.h>
#include <TarvelModel/VIRecordInfo.h>

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Seeding and inspection of the host's data: the host database's rows, the
// park, the access-control users and readers, and the switches that make the
// record store fail or slow.
namespace KestravaControl {

QString hostDatabasePath();

// Rows the start-up queries read ("SELECT * from VideoTalkDevNum" and
// "SELECT * from VideoTalkPriority").
bool addSipDeviceRow(const TarvelModel::VIDevNumInfo &row, QString *error = nullptr);
bool addPriorityRuleRow(const TarvelModel::VIPriorityRuleInfo &rule, QString *error = nullptr);
std::vector<TarvelModel::VIDevNumInfo> sipDeviceRows();
// A site's rows in one transaction, replacing rows of the same ids (a kept
// host folder loads its site again); all of them or none.
bool storeSiteRows(const std::vector<TarvelModel::VIDevNumInfo> &rows,
                   const std::vector<TarvelModel::VIPriorityRuleInfo> &rules,
                   QString *error = nullptr);

// Call records as stored, oldest first, with the write time they were given.
struct StoredCallRecord
{
    TarvelModel::VIRecordInfo record;
    int64_t writeTimeMs = 0;
};
std::vector<StoredCallRecord> storedCallRecords();
bool waitForStoredCallRecords(int count, int timeoutMs = 5000);
int callRecordWrites(); // WriteVIReccord calls, stored or not
void setCallRecordWritesFail(bool fail);
void setCallRecordWriteDelay(int delayMs); // before each write, on the writer's thread
// While held, each record write waits on the writer's thread until the hold
// is released (at most ten seconds): a write as slow as a test wants it.
void holdCallRecordWrites(bool hold);
int heldCallRecordWrites(); // writes waiting at the hold now
bool waitForHeldCallRecordWrite(int timeoutMs = 5000);

// Event rows as stored, oldest first.
std::vector<TarvelLogic::_EventInfo> storedEvents();
int eventBatches(); // BatchWriteAlarmInfo calls
// Makes a batch fail when it reaches the row with this index (-1: never);
// the batch then stores nothing.
void setEventBatchFailAtRow(int row);
// While held, each event batch waits on the writing thread until the hold is
// released (at most ten seconds).
void holdEventBatches(bool hold);
int heldEventBatches(); // batches waiting at the hold now
bool waitForHeldEventBatch(int timeoutMs = 5000);

// Person look-ups (either form of GetPersonByID) made on the calling thread,
// and on every thread, since the last reset.
int personLookupsOnThisThread();
int personLookups();

// Query texts run through QueryVIDevNum and QueryPriorityRule, and the ids
// given to DeleteDevForID.
std::vector<std::string> dataQueries();
std::vector<int64_t> deletedSipRows();

// GetInstance and UnInstance calls of the three counted data singletons.
struct InstanceBalance
{
    int gets = 0;
    int releases = 0;
    bool released = false; // UnInstance came after the last GetInstance
};
InstanceBalance recordDbInstances();
InstanceBalance videoTalkInstances();
InstanceBalance parkInstances();

// Park: building nodes in order, parents before children.
bool addBuilding(const TarvelModel::VIBuildingInfo &building, QString *error = nullptr);

// Access-control users: a person with its cards; personCode may be empty.
bool addPerson(const TarvelModel::_PERSON &person, const QString &personCode,
               QString *error = nullptr);
void setDoorReaders(int64_t doorChannelId, const TarvelModel::_AcsReaderInfo &readers);

// What the access-control tree knows of a device.
struct AcsSubControlSpec
{
    bool bidirection = false;
    std::vector<int> readers;
};
struct AcsDeviceSpec
{
    bool expand = false; // has sub-controllers
    bool bidirection = false;
    std::map<int, AcsSubControlSpec> subControls; // by channel number
};
void setAcsDevice(int64_t device, const AcsDeviceSpec &spec);

} // namespace KestravaControl
