/*
 * Stores video call records in the host database, after applying the hold, delay and failure
 * switches kept in DataState. The switches are read under the state's mutex, which is released
 * before the delay and the SQL, so a slow write does not block other users of the state. The
 * insert goes through the calling thread's own connection.
 */
#include <TarvelModel/VIRecDBManager.h>

#include "DataState.h"
#include "HostDatabase.h"
#include "SqlText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <chrono>
#include <thread>

namespace TarvelModel {

// A record that nobody fills in counts as a failed call, not as an answered one.
VIRecordInfo::VIRecordInfo()
    : nDevUniqueID(0), nBeginTime(0), emStatus(VIStatus_Failed), nTalkTime(0), nRecordID(0)
{
}

VIRecDBManager *VIRecDBManager::GetInstance()
{
    static VIRecDBManager manager;
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.recordDb.gets;
    state.recordDb.released = false;
    return &manager;
}

void VIRecDBManager::UnInstance()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.recordDb.releases;
    state.recordDb.released = true;
}

// Returns 0 once the row is stored and -1 on a requested failure, a database that does not open or
// a failed insert. The call is counted before any of these, so failed writes count too. The
// record's nRecordID is not used; the table numbers its rows itself.
int VIRecDBManager::WriteVIReccord(const VIRecordInfo &record, int64_t writeTimeMs)
{
    DataState &state = DataState::instance();
    int delayMs = 0;
    bool fail = false;
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        ++state.recordWrites;
        // A write the control API holds up, until it lets go (or at most
        // ten seconds, so that a forgotten hold cannot hang a test).
        if (state.recordWriteHold) {
            ++state.recordWritesHeld;
            // The wait gives up the mutex, so the hold can be cleared meanwhile. The predicate
            // also handles early wake-ups. After the time limit the write goes on even though the
            // hold is still set.
            state.recordHoldChanged.wait_for(lock, std::chrono::seconds(10),
                                             [&state] { return !state.recordWriteHold; });
            --state.recordWritesHeld;
        }
        // Read after the hold, so a delay or failure set while the write was waiting still applies
        // to it.
        delayMs = state.recordWriteDelayMs;
        fail = state.recordWritesFail;
    }
    // A slow disk, as the control API asks for.
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (fail)
        return -1;

    QSqlDatabase db = HostDatabase::connection();
    if (!db.isOpen())
        return -1;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO VideoTalkRecord (DevUniqueID, DevNum, BeginTime, DevName, PicturePath,"
        " RecordPath, Status, TalkTime, WriteTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Values are bound by position, so these calls must keep the order of the column list above.
    query.addBindValue(qlonglong(record.nDevUniqueID));
    // A null text would be bound as NULL and break the NOT NULL columns; sqlText turns it into an
    // empty one.
    query.addBindValue(sqlText(record.strDevNum));
    query.addBindValue(qlonglong(record.nBeginTime));
    query.addBindValue(sqlText(record.strDevName));
    query.addBindValue(sqlText(record.strPicturePath));
    query.addBindValue(sqlText(record.strRecordPath));
    query.addBindValue(int(record.emStatus));
    query.addBindValue(qlonglong(record.nTalkTime));
    query.addBindValue(qlonglong(writeTimeMs));
    if (!query.exec()) {
        qWarning("host database: call record not stored: %s", qPrintable(query.lastError().text()));
        return -1;
    }
    return 0;
}

} // namespace TarvelModel
