#include "EventRowStore.h"

#include "HostServiceTable.h"
#include "KestravaLog.h"

#include <TarvelModel/ACSUserDataManager.h>
#include <TarvelModel/Person.h>
#include <TarvelModel/VideoTalkDataManager.h>

#include <utility>

using Kestrava::g_hostServiceTable;

namespace {

// The host database row of an event row: its own fields, and the person of
// its card or person code.
TarvelLogic::_EventInfo StoredRow(const EventListInfo_t &row)
{
    TarvelLogic::_EventInfo stored;
    stored.iChannelID = row.iEventType == EventCode_DeviceOffline ? row.iDeviceID : row.iChannelID;
    stored.iDeviceID = row.iDeviceID;
    stored.iChannelNo = row.iChannelNo;
    stored.strCardNumber = row.strCardNumber.toUtf8().toStdString();
    stored.strChannelID = row.strChannelID;
    stored.iAlarmScheme = row.bAlarmScheme ? 1 : 0;
    stored.iEventType = row.iEventType;
    stored.strEventTime = row.strEventTime.toUtf8().toStdString();
    stored.strRecvTime = row.strRecvTime.toUtf8().toStdString();
    stored.iOpenMethod = row.iOpenMethod;
    stored.iDirection = row.iEventType == 106 ? 0 : row.iDirection;
    stored.strTemperature = row.strTemperature;
    stored.strBlockText = row.strBlockText.toUtf8().toStdString();

    TarvelModel::ACSUserDataManager *pUsers = g_hostServiceTable.m_pACSUserDataManager;
    TarvelModel::_PERSON person;
    if (!row.strCardNumber.isEmpty()) {
        uint uPersonID = 0;
        QString strPersonText;
        if (pUsers) {
            pUsers->GetPersonByID(row.strCardNumber, uPersonID, strPersonText);
            pUsers->GetPersonByID(uPersonID, person, true);
        }
        stored.strPersonText = strPersonText.toUtf8().toStdString();
        stored.iPersonType = person.iPersonType;
        stored.strPersonName = person.strName.toUtf8().toStdString();
    } else {
        if (pUsers)
            pUsers->GetPersonByID(row.uPersonCode, person, true);
        stored.strPersonText = person.strPersonNo.toUtf8().toStdString();
        const QString &strName = person.strName.isEmpty() ? row.strBlockName : person.strName;
        stored.strPersonName = strName.toUtf8().toStdString();
        stored.iPersonType = -1;
    }
    return stored;
}

} // namespace

void EventRowStore::Append(const EventListInfo_t &row)
{
    TarvelLogic::_EventInfo stored = StoredRow(row);
    trel::DMutexLocker lock(m_eventRowMutex);
    m_vecPendingEventRows.push_back(std::move(stored));
}

void EventRowStore::Flush(TarvelModel::VideoTalkDataManager *pDataManager, bool bLastFlush)
{
    // A refused batch is tried again with the next flushes (the host may be
    // busy with another writer); after this many refusals in a row the rows
    // are given up, so that one row the host never takes cannot hold back
    // every later one.
    const int kMaxRefusedFlushes = 3;

    trel::DMutexLocker lock(m_eventRowMutex);
    if (m_vecPendingEventRows.empty())
        return;
    const int iRows = static_cast<int>(m_vecPendingEventRows.size());
    // After shut-down the host's data manager is released: nothing takes them.
    if (!pDataManager) {
        KV_PRINT_LOG(trel::LOG_ERROR, "page shut down, %d rows dropped", iRows);
        m_vecPendingEventRows.clear();
        m_iRefusedEventFlushes = 0;
        return;
    }
    if (pDataManager->BatchWriteAlarmInfo(m_vecPendingEventRows)) {
        m_vecPendingEventRows.clear();
        m_iRefusedEventFlushes = 0;
        return;
    }
    ++m_iRefusedEventFlushes;
    if (!bLastFlush && m_iRefusedEventFlushes < kMaxRefusedFlushes) {
        KV_PRINT_LOG(trel::LOG_WARN, "BatchWriteAlarmInfo failed, %d rows kept for the next flush",
                     iRows);
        return;
    }
    if (bLastFlush)
        KV_PRINT_LOG(trel::LOG_ERROR,
                     "BatchWriteAlarmInfo failed at the last flush, %d rows dropped", iRows);
    else
        KV_PRINT_LOG(trel::LOG_ERROR, "BatchWriteAlarmInfo failed %d times, %d rows dropped",
                     m_iRefusedEventFlushes, iRows);
    m_vecPendingEventRows.clear();
    m_iRefusedEventFlushes = 0;
}
