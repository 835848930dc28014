#include "EventRowStore.h"

#include "KestravaLog.h"

#include <TarvelModel/VideoTalkDataManager.h>

#include <chrono>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The host database row of an event row: its own fields, and the person of
// its card or person code as looked up where the row was built.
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

    stored.strPersonText = row.strStoredPersonText.toUtf8().toStdString();
    if (!row.strCardNumber.isEmpty()) {
        stored.iPersonType = row.iStoredPersonType;
        stored.strPersonName = row.strStoredPersonName.toUtf8().toStdString();
    } else {
        const QString &strName =
            row.strStoredPersonName.isEmpty() ? row.strBlockName : row.strStoredPersonName;
        stored.strPersonName = strName.toUtf8().toStdString();
        stored.iPersonType = -1;
    }
    return stored;
}

} // namespace

EventRowStore::EventRowStore(size_t nMaxWaitingRows) : m_nMaxWaitingRows(nMaxWaitingRows) {}

EventRowStore::~EventRowStore()
{
    {
        std::lock_guard<std::mutex> lock(m_eventRowMutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

void EventRowStore::Append(const EventListInfo_t &row)
{
    TarvelLogic::_EventInfo stored = StoredRow(row);
    std::lock_guard<std::mutex> lock(m_eventRowMutex);
    m_pendingEventRows.push_back(std::move(stored));
    DropOldestLocked();
}

void EventRowStore::DropOldestLocked()
{
    size_t nDropped = 0;
    while (!m_pendingEventRows.empty() &&
           m_pendingEventRows.size() + m_nInFlight > m_nMaxWaitingRows) {
        m_pendingEventRows.pop_front();
        ++nDropped;
    }
    m_episode.Dropped(nDropped, m_nMaxWaitingRows);
}

void EventRowStore::Flush(TarvelModel::VideoTalkDataManager *pDataManager, bool bLastFlush)
{
    if (!bLastFlush) {
        std::lock_guard<std::mutex> lock(m_eventRowMutex);
        if (m_pendingEventRows.empty())
            return;
        m_pDataManager = pDataManager;
        m_bWriteAsked = true;
        if (!m_writer.joinable()) {
            m_bStop = false;
            m_writer = std::thread([this] { WriterLoop(); });
        }
        m_wake.notify_all();
        return;
    }

    // The last flush: the writer ends after the batch it may be writing, and
    // what waits then is written here, once.
    {
        std::lock_guard<std::mutex> lock(m_eventRowMutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    std::vector<TarvelLogic::_EventInfo> rows;
    {
        std::lock_guard<std::mutex> lock(m_eventRowMutex);
        rows.assign(std::make_move_iterator(m_pendingEventRows.begin()),
                    std::make_move_iterator(m_pendingEventRows.end()));
        m_pendingEventRows.clear();
        m_bWriteAsked = false;
    }
    m_written.notify_all();
    if (rows.empty())
        return;
    const int iRows = static_cast<int>(rows.size());
    // After shut-down the host's data manager is released: nothing takes them.
    if (!pDataManager) {
        KV_PRINT_LOG(trel::LOG_ERROR, "page shut down, %d rows dropped", iRows);
        return;
    }
    if (pDataManager->BatchWriteAlarmInfo(rows)) {
        m_episode.Taken();
        return;
    }
    KV_PRINT_LOG(trel::LOG_ERROR, "BatchWriteAlarmInfo failed at the last flush, %d rows dropped",
                 iRows);
}

void EventRowStore::WriterLoop()
{
    std::unique_lock<std::mutex> lock(m_eventRowMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || m_bWriteAsked; });
        if (m_bStop)
            break;
        m_bWriteAsked = false;
        std::vector<TarvelLogic::_EventInfo> batch(
            std::make_move_iterator(m_pendingEventRows.begin()),
            std::make_move_iterator(m_pendingEventRows.end()));
        m_pendingEventRows.clear();
        m_nInFlight = batch.size();
        TarvelModel::VideoTalkDataManager *pDataManager = m_pDataManager;
        lock.unlock();

        bool bTaken = batch.empty();
        if (!bTaken && !pDataManager) {
            KV_PRINT_LOG(trel::LOG_ERROR, "page shut down, %d rows dropped",
                         static_cast<int>(batch.size()));
            bTaken = true;
        }
        if (!bTaken)
            bTaken = pDataManager->BatchWriteAlarmInfo(batch);
        if (bTaken)
            m_episode.Taken();

        lock.lock();
        m_nInFlight = 0;
        if (!bTaken) {
            // Kept ahead of the rows taken meanwhile, for the next flush.
            m_pendingEventRows.insert(m_pendingEventRows.begin(),
                                      std::make_move_iterator(batch.begin()),
                                      std::make_move_iterator(batch.end()));
            DropOldestLocked();
            const size_t nWaiting = m_pendingEventRows.size();
            lock.unlock();
            m_episode.Refused(nWaiting);
            lock.lock();
        }
        m_written.notify_all();
    }
    m_written.notify_all();
}

bool EventRowStore::WaitForWrites(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_eventRowMutex);
    return m_written.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return !m_bWriteAsked && m_nInFlight == 0; });
}

size_t EventRowStore::WaitingRows() const
{
    std::lock_guard<std::mutex> lock(m_eventRowMutex);
    return m_pendingEventRows.size() + m_nInFlight;
}

void EventRowStore::SetFailureNotice(std::function<void()> notice)
{
    m_episode.SetNotice(std::move(notice));
}
