#include "CallRecordQueue.h"

#include "KestravaLog.h"

#include <TarvelModel/VIRecDBManager.h>

#include <QDateTime>

#include <utility>

namespace {

void LogDropped(const TarvelModel::VIRecordInfo &record, const char *pszWhy)
{
    KV_PRINT_LOG(
        trel::LOG_ERROR, "call record of device %lld \"%s\" begun %lld, result %d, dropped %s",
        static_cast<long long>(record.nDevUniqueID), record.strDevName.c_str(),
        static_cast<long long>(record.nBeginTime), static_cast<int>(record.emStatus), pszWhy);
}

} // namespace

CallRecordQueue::CallRecordQueue(size_t nMaxWaitingRecords)
    : m_nMaxWaitingRecords(nMaxWaitingRecords)
{
}

void CallRecordQueue::Enqueue(const TarvelModel::VIRecordInfo &record)
{
    trel::DMutexLocker locker(m_recordMutex);
    m_listPendingRecords.append(record);
    DropOldestLocked();
}

void CallRecordQueue::DropOldestLocked()
{
    size_t nDropped = 0;
    while (!m_listPendingRecords.isEmpty() &&
           size_t(m_listPendingRecords.size()) + m_nInDrain > m_nMaxWaitingRecords) {
        LogDropped(m_listPendingRecords.constFirst(), "as the oldest past the bound");
        m_listPendingRecords.removeFirst();
        ++nDropped;
    }
    m_episode.Dropped(nDropped, m_nMaxWaitingRecords);
}

void CallRecordQueue::Drain(bool bLastDrain)
{
    if (m_bDraining.exchange(true))
        return;
    // The queue is taken under the lock and written outside it.
    QList<TarvelModel::VIRecordInfo> listRecords;
    {
        trel::DMutexLocker locker(m_recordMutex);
        listRecords.swap(m_listPendingRecords);
        m_nInDrain = size_t(listRecords.size());
    }
    bool bRefused = false;
    while (!listRecords.isEmpty()) {
        const TarvelModel::VIRecordInfo &record = listRecords.constFirst();
        TarvelModel::VIRecDBManager *pDb = TarvelModel::VIRecDBManager::GetInstance();
        if (pDb && pDb->WriteVIReccord(record, QDateTime::currentMSecsSinceEpoch()) == 0) {
            listRecords.removeFirst();
            m_episode.Taken();
        } else if (bLastDrain) {
            // No drain follows: what the database refuses now is lost.
            LogDropped(record, "at shut-down, refused by the database");
            listRecords.removeFirst();
        } else {
            bRefused = true;
            break; // it and the records after it wait for the next drain, in order
        }
        trel::DMutexLocker locker(m_recordMutex);
        m_nInDrain = size_t(listRecords.size());
    }
    size_t nWaiting = 0;
    {
        // Ahead of the records kept meanwhile.
        trel::DMutexLocker locker(m_recordMutex);
        listRecords.append(m_listPendingRecords);
        m_listPendingRecords.swap(listRecords);
        m_nInDrain = 0;
        DropOldestLocked();
        nWaiting = size_t(m_listPendingRecords.size());
    }
    if (bRefused)
        m_episode.Refused(nWaiting);
    m_bDraining.store(false);
}

size_t CallRecordQueue::WaitingRecords() const
{
    trel::DMutexLocker locker(m_recordMutex);
    return size_t(m_listPendingRecords.size()) + m_nInDrain;
}

void CallRecordQueue::SetFailureNotice(std::function<void()> notice)
{
    m_episode.SetNotice(std::move(notice));
}
