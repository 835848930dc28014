#include <TarvelModel/VideoTalkDataManager.h>

#include "DataState.h"
#include "HostDatabase.h"
#include "SqlText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <chrono>

namespace TarvelModel {

namespace {

// Runs the given query text and hands each row to the mapper; false when the
// text does not run.
template <typename Map> bool runQuery(const char *sql, Map map)
{
    DataState &state = DataState::instance();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.queries.push_back(sql ? sql : "");
    }
    if (!sql)
        return false;
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QString::fromUtf8(sql))) {
        qWarning("host database: query failed: %s", qPrintable(query.lastError().text()));
        return false;
    }
    while (query.next())
        map(query);
    return true;
}

QVariant column(const QSqlQuery &query, const char *name)
{
    const int index = query.record().indexOf(QString::fromLatin1(name));
    return index < 0 ? QVariant() : query.value(index);
}

std::string text(const QSqlQuery &query, const char *name)
{
    return column(query, name).toString().toStdString();
}

} // namespace

VideoTalkDataManager *VideoTalkDataManager::GetInstance()
{
    static VideoTalkDataManager manager;
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.videoTalk.gets;
    state.videoTalk.released = false;
    return &manager;
}

void VideoTalkDataManager::UnInstance()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.videoTalk.releases;
    state.videoTalk.released = true;
}

bool VideoTalkDataManager::QueryVIDevNum(const char *sql, std::vector<VIDevNumInfo> &rows)
{
    rows.clear();
    std::vector<VIDevNumInfo> found;
    const bool ran = runQuery(sql, [&](const QSqlQuery &query) {
        VIDevNumInfo row;
        row.nDevUniqueID = column(query, "DevUniqueID").toLongLong();
        row.strSipNum = text(query, "SipNum");
        row.strDevName = text(query, "DevName");
        row.strDevIP = text(query, "DevIP");
        row.iDevPort = column(query, "DevPort").toInt();
        const QVariant type = column(query, "DevType");
        row.emDevType = type.isNull() ? Corvex::EM_SIPDEV_UNKNOWN
                                      : static_cast<Corvex::EM_SIPDEV_TYPE>(type.toInt());
        row.strSipPassword = text(query, "SipPassword");
        found.push_back(std::move(row));
    });
    if (ran)
        rows = std::move(found);
    return ran;
}

bool VideoTalkDataManager::QueryPriorityRule(const char *sql, std::vector<VIPriorityRuleInfo> &rows)
{
    rows.clear();
    std::vector<VIPriorityRuleInfo> found;
    const bool ran = runQuery(sql, [&](const QSqlQuery &query) {
        VIPriorityRuleInfo row;
        row.nRuleID = column(query, "RuleID").toLongLong();
        row.iPriority = column(query, "Priority").toInt();
        row.strRuleName = text(query, "RuleName");
        const QStringList callers =
            column(query, "CallerNums").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &caller : callers)
            row.vecCallerRange.push_back(caller.trimmed().toStdString());
        const QStringList members =
            column(query, "MemberIDs").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &member : members) {
            bool ok = false;
            const qlonglong id = member.trimmed().toLongLong(&ok);
            if (ok)
                row.vecMemberDevIds.push_back(id);
        }
        found.push_back(std::move(row));
    });
    if (ran)
        rows = std::move(found);
    return ran;
}

bool VideoTalkDataManager::DeleteDevForID(int64_t devUniqueID)
{
    {
        DataState &state = DataState::instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.deletedDevNums.push_back(devUniqueID);
    }
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM VideoTalkDevNum WHERE DevUniqueID = ?"));
    query.addBindValue(qlonglong(devUniqueID));
    if (!query.exec()) {
        qWarning("host database: delete failed: %s", qPrintable(query.lastError().text()));
        return false;
    }
    return query.numRowsAffected() > 0;
}

bool VideoTalkDataManager::BatchWriteAlarmInfo(std::vector<TarvelLogic::_EventInfo> &rows)
{
    int failAt = -1;
    {
        DataState &state = DataState::instance();
        std::unique_lock<std::mutex> lock(state.mutex);
        ++state.batches;
        // A batch the control API holds up, until it lets go (at most ten
        // seconds, so that a forgotten hold cannot hang a test).
        if (state.batchHold) {
            ++state.batchesHeld;
            state.batchHoldChanged.wait_for(lock, std::chrono::seconds(10),
                                            [&state] { return !state.batchHold; });
            --state.batchesHeld;
        }
        failAt = state.batchFailAtRow;
    }
    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return false;
    if (!db.transaction()) {
        qWarning("host database: no transaction: %s", qPrintable(db.lastError().text()));
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO AcsEventInfo (ChannelID, DeviceID, ChannelNo, PersonText, CardNumber,"
        " ChannelIDText, AlarmScheme, EventType, EventTime, RecvTime, PersonName, OpenMethod,"
        " Direction, PersonType, Temperature, BlockText)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const auto str = [](const std::string &s) { return sqlText(s); };
    for (size_t i = 0; i < rows.size(); ++i) {
        const TarvelLogic::_EventInfo &row = rows[i];
        query.addBindValue(qlonglong(row.iChannelID));
        query.addBindValue(qlonglong(row.iDeviceID));
        query.addBindValue(row.iChannelNo);
        query.addBindValue(str(row.strPersonText));
        query.addBindValue(str(row.strCardNumber));
        query.addBindValue(str(row.strChannelID));
        query.addBindValue(row.iAlarmScheme);
        query.addBindValue(row.iEventType);
        query.addBindValue(str(row.strEventTime));
        query.addBindValue(str(row.strRecvTime));
        query.addBindValue(str(row.strPersonName));
        query.addBindValue(row.iOpenMethod);
        query.addBindValue(row.iDirection);
        query.addBindValue(row.iPersonType);
        query.addBindValue(str(row.strTemperature));
        query.addBindValue(str(row.strBlockText));
        const bool scriptedFailure = int(i) == failAt;
        if (scriptedFailure || !query.exec()) {
            qWarning("host database: event batch of %zu rows not stored (row %zu): %s", rows.size(),
                     i, scriptedFailure ? "write refused" : qPrintable(query.lastError().text()));
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        qWarning("host database: event batch not committed: %s", qPrintable(db.lastError().text()));
        db.rollback();
        return false;
    }
    return true;
}

} // namespace TarvelModel
