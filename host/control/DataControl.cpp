#include "DataControl.h"

#include "HostReset.h"
#include "TarvelModel/DataState.h"
#include "TarvelModel/HostDatabase.h"
#include "TarvelModel/SqlText.h"
#include "Wait.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace KestravaControl {

namespace {

bool g_hook = addResetHook("data", [] {
    HostDatabase::closeAll();
    DataState::instance().reset();
});

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool exec(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    return fail(error, query.lastError().text());
}

InstanceBalance balance(const InstanceCount &count)
{
    return {count.gets, count.releases, count.released};
}

} // namespace

QString hostDatabasePath()
{
    return HostDatabase::filePath();
}

namespace {

bool insertSipDeviceRow(QSqlDatabase &db, const char *verb, const TarvelModel::VIDevNumInfo &row,
                        QString *error)
{
    QSqlQuery query(db);
    query.prepare(
        QLatin1String(verb) +
        QStringLiteral(" INTO VideoTalkDevNum (DevUniqueID, SipNum, DevType,"
                       " SipPassword, DevName, DevIP, DevPort) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(qlonglong(row.nDevUniqueID));
    query.addBindValue(sqlText(row.strSipNum));
    query.addBindValue(int(row.emDevType));
    query.addBindValue(sqlText(row.strSipPassword));
    query.addBindValue(sqlText(row.strDevName));
    query.addBindValue(sqlText(row.strDevIP));
    query.addBindValue(row.iDevPort);
    return exec(query, error);
}

bool insertPriorityRuleRow(QSqlDatabase &db, const char *verb,
                           const TarvelModel::VIPriorityRuleInfo &rule, QString *error)
{
    QStringList callers;
    for (const std::string &caller : rule.vecCallerRange) {
        if (caller.find(',') != std::string::npos)
            return fail(error, QStringLiteral("a caller number may not hold ','"));
        callers << QString::fromStdString(caller);
    }
    QStringList members;
    for (int64_t member : rule.vecMemberDevIds)
        members << QString::number(member);
    QSqlQuery query(db);
    query.prepare(QLatin1String(verb) +
                  QStringLiteral(" INTO VideoTalkPriority (RuleID, RuleName, Priority,"
                                 " CallerNums, MemberIDs) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(qlonglong(rule.nRuleID));
    query.addBindValue(sqlText(rule.strRuleName));
    query.addBindValue(rule.iPriority);
    query.addBindValue(sqlText(callers.join(QLatin1Char(','))));
    query.addBindValue(sqlText(members.join(QLatin1Char(','))));
    return exec(query, error);
}

} // namespace

bool addSipDeviceRow(const TarvelModel::VIDevNumInfo &row, QString *error)
{
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return fail(error, QStringLiteral("host database not open"));
    return insertSipDeviceRow(db, "INSERT", row, error);
}

bool addPriorityRuleRow(const TarvelModel::VIPriorityRuleInfo &rule, QString *error)
{
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return fail(error, QStringLiteral("host database not open"));
    return insertPriorityRuleRow(db, "INSERT", rule, error);
}

// Every refusal names the database file, so that it is not taken for a
// fault of the site that is being stored.
bool storeSiteRows(const std::vector<TarvelModel::VIDevNumInfo> &rows,
                   const std::vector<TarvelModel::VIPriorityRuleInfo> &rules, QString *error)
{
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen()) {
        const QString why = HostDatabase::openError();
        return fail(error,
                    why.isEmpty() ? HostDatabase::filePath() + QStringLiteral(": not open") : why);
    }
    const auto inDatabase = [error](const QString &why) {
        return fail(error, QStringLiteral("%1: %2").arg(HostDatabase::filePath(), why));
    };
    if (!db.transaction())
        return inDatabase(db.lastError().text());
    bool stored = true;
    QString why;
    for (const TarvelModel::VIDevNumInfo &row : rows)
        stored = stored && insertSipDeviceRow(db, "INSERT OR REPLACE", row, &why);
    for (const TarvelModel::VIPriorityRuleInfo &rule : rules)
        stored = stored && insertPriorityRuleRow(db, "INSERT OR REPLACE", rule, &why);
    if (stored && db.commit())
        return true;
    if (stored)
        why = db.lastError().text();
    db.rollback();
    return inDatabase(why);
}

std::vector<TarvelModel::VIDevNumInfo> sipDeviceRows()
{
    std::vector<TarvelModel::VIDevNumInfo> rows;
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return rows;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT DevUniqueID, SipNum, DevType, SipPassword, DevName,"
                                   " DevIP, DevPort FROM VideoTalkDevNum ORDER BY DevUniqueID")))
        return rows;
    while (query.next()) {
        TarvelModel::VIDevNumInfo row;
        row.nDevUniqueID = query.value(0).toLongLong();
        row.strSipNum = query.value(1).toString().toStdString();
        row.emDevType = static_cast<Corvex::EM_SIPDEV_TYPE>(query.value(2).toInt());
        row.strSipPassword = query.value(3).toString().toStdString();
        row.strDevName = query.value(4).toString().toStdString();
        row.strDevIP = query.value(5).toString().toStdString();
        row.iDevPort = query.value(6).toInt();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<StoredCallRecord> storedCallRecords()
{
    std::vector<StoredCallRecord> records;
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return records;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT RecordID, DevUniqueID, DevNum, BeginTime, DevName,"
                                   " PicturePath, RecordPath, Status, TalkTime, WriteTime"
                                   " FROM VideoTalkRecord ORDER BY RecordID")))
        return records;
    while (query.next()) {
        StoredCallRecord stored;
        TarvelModel::VIRecordInfo &r = stored.record;
        r.nRecordID = query.value(0).toLongLong();
        r.nDevUniqueID = query.value(1).toLongLong();
        r.strDevNum = query.value(2).toString().toStdString();
        r.nBeginTime = query.value(3).toLongLong();
        r.strDevName = query.value(4).toString().toStdString();
        r.strPicturePath = query.value(5).toString().toStdString();
        r.strRecordPath = query.value(6).toString().toStdString();
        r.emStatus = static_cast<TarvelModel::VIStatus>(query.value(7).toInt());
        r.nTalkTime = query.value(8).toLongLong();
        stored.writeTimeMs = query.value(9).toLongLong();
        records.push_back(std::move(stored));
    }
    return records;
}

bool waitForStoredCallRecords(int count, int timeoutMs)
{
    return waitFor([count] { return int(storedCallRecords().size()) >= count; }, timeoutMs);
}

int callRecordWrites()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.recordWrites;
}

void setCallRecordWritesFail(bool failing)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.recordWritesFail = failing;
}

void setCallRecordWriteDelay(int delayMs)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.recordWriteDelayMs = std::max(0, delayMs);
}

void holdCallRecordWrites(bool hold)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.recordWriteHold = hold;
    state.recordHoldChanged.notify_all();
}

int heldCallRecordWrites()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.recordWritesHeld;
}

bool waitForHeldCallRecordWrite(int timeoutMs)
{
    return waitFor([] { return heldCallRecordWrites() > 0; }, timeoutMs);
}

std::vector<TarvelLogic::_EventInfo> storedEvents()
{
    std::vector<TarvelLogic::_EventInfo> rows;
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return rows;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT ChannelID, DeviceID, ChannelNo, PersonText, CardNumber, ChannelIDText,"
            " AlarmScheme, EventType, EventTime, RecvTime, PersonName, OpenMethod, Direction,"
            " PersonType, Temperature, BlockText FROM AcsEventInfo ORDER BY EventID")))
        return rows;
    const auto str = [&](int i) { return query.value(i).toString().toStdString(); };
    while (query.next()) {
        TarvelLogic::_EventInfo row;
        row.iChannelID = query.value(0).toLongLong();
        row.iDeviceID = query.value(1).toLongLong();
        row.iChannelNo = query.value(2).toInt();
        row.strPersonText = str(3);
        row.strCardNumber = str(4);
        row.strChannelID = str(5);
        row.iAlarmScheme = query.value(6).toInt();
        row.iEventType = query.value(7).toInt();
        row.strEventTime = str(8);
        row.strRecvTime = str(9);
        row.strPersonName = str(10);
        row.iOpenMethod = query.value(11).toInt();
        row.iDirection = query.value(12).toInt();
        row.iPersonType = query.value(13).toInt();
        row.strTemperature = str(14);
        row.strBlockText = str(15);
        rows.push_back(std::move(row));
    }
    return rows;
}

int eventBatches()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.batches;
}

void setEventBatchFailAtRow(int row)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.batchFailAtRow = row;
}

void holdEventBatches(bool hold)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.batchHold = hold;
    state.batchHoldChanged.notify_all();
}

int heldEventBatches()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.batchesHeld;
}

bool waitForHeldEventBatch(int timeoutMs)
{
    return waitFor([] { return heldEventBatches() > 0; }, timeoutMs);
}

int personLookupsOnThisThread()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.personLookups.find(std::this_thread::get_id());
    return it == state.personLookups.end() ? 0 : it->second;
}

int personLookups()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    int count = 0;
    for (const auto &entry : state.personLookups)
        count += entry.second;
    return count;
}

std::vector<std::string> dataQueries()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.queries;
}

std::vector<int64_t> deletedSipRows()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.deletedDevNums;
}

InstanceBalance recordDbInstances()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return balance(state.recordDb);
}

InstanceBalance videoTalkInstances()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return balance(state.videoTalk);
}

InstanceBalance parkInstances()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return balance(state.park);
}

bool addBuilding(const TarvelModel::VIBuildingInfo &building, QString *error)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto &all = state.buildings;
    if (building.nBuildingID <= 0)
        return fail(error, QStringLiteral("building id must be positive"));
    if (building.level < 0 || building.level > 2)
        return fail(
            error,
            QStringLiteral("building %1: level must be 0, 1 or 2").arg(building.nBuildingID));
    const auto byId = [&](int64_t id) {
        return std::find_if(all.begin(), all.end(), [&](const TarvelModel::VIBuildingInfo &b) {
            return b.nBuildingID == id;
        });
    };
    if (byId(building.nBuildingID) != all.end())
        return fail(error, QStringLiteral("building %1 exists already").arg(building.nBuildingID));
    if (building.level == 0 && building.nParentID != 0)
        return fail(
            error,
            QStringLiteral("building %1: a level-0 node has no parent").arg(building.nBuildingID));
    if (building.level > 0) {
        const auto parent = byId(building.nParentID);
        if (parent == all.end() || parent->level != building.level - 1)
            return fail(error, QStringLiteral("building %1: parent %2 is not a level-%3 node")
                                   .arg(building.nBuildingID)
                                   .arg(building.nParentID)
                                   .arg(building.level - 1));
    }
    all.push_back(building);
    return true;
}

bool addPerson(const TarvelModel::_PERSON &person, const QString &personCode, QString *error)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (person.uPersonID == 0)
        return fail(error, QStringLiteral("person id must not be 0"));
    if (state.persons.count(person.uPersonID))
        return fail(error, QStringLiteral("person %1 exists already").arg(person.uPersonID));
    if (!personCode.isEmpty() && state.personCodes.count(personCode))
        return fail(error, QStringLiteral("person code %1 is taken").arg(personCode));
    state.persons[person.uPersonID] = person;
    if (!personCode.isEmpty())
        state.personCodes[personCode] = person.uPersonID;
    return true;
}

void setDoorReaders(int64_t doorChannelId, const TarvelModel::_AcsReaderInfo &readers)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.doorReaders[doorChannelId] = readers;
}

void setAcsDevice(int64_t device, const AcsDeviceSpec &spec)
{
    AcsDevice entry;
    entry.expand = spec.expand;
    entry.bidirection = spec.bidirection;
    for (const auto &sub : spec.subControls)
        entry.subControls[sub.first] = {sub.second.bidirection, sub.second.readers};
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.acsDevices[device] = entry;
}

} // namespace KestravaControl
