#include "CallRecordQueue.h"

#include "KestravaLog.h"

#include <TarvelModel/VIRecDBManager.h>

#include <QDateTime>

void CallRecordQueue::Enqueue(const TarvelModel::VIRecordInfo &record)
{
    trel::DMutexLocker locker(m_recordMutex);
    m_listPendingRecords.append(record);
}

void CallRecordQueue::Drain(bool bLastDrain)
{
    // Refusals of one record, in drains in a row, after which it is given up
    // so that a record the database never takes cannot hold back the rest.
    const int kMaxRefusedWrites = 3;

    if (m_bDraining.exchange(true))
        return;
    // The queue is taken under the lock and written outside it.
    QList<TarvelModel::VIRecordInfo> listRecords;
    {
        trel::DMutexLocker locker(m_recordMutex);
        listRecords.swap(m_listPendingRecords);
    }
    while (!listRecords.isEmpty()) {
        const TarvelModel::VIRecordInfo &record = listRecords.constFirst();
        TarvelModel::VIRecDBManager *pDb = TarvelModel::VIRecDBManager::GetInstance();
        if (pDb && pDb->WriteVIReccord(record, QDateTime::currentMSecsSinceEpoch()) == 0) {
            listRecords.removeFirst();
            m_iRefusedRecordWrites = 0;
            continue;
        }
        ++m_iRefusedRecordWrites;
        if (!bLastDrain && m_iRefusedRecordWrites < kMaxRefusedWrites)
            break; // it and the records after it wait for the next drain, in order
        KV_PRINT_LOG(trel::LOG_ERROR,
                     "call record of device %lld \"%s\" begun %lld, result %d, dropped after %d "
                     "refused writes%s",
                     static_cast<long long>(record.nDevUniqueID), record.strDevName.c_str(),
                     static_cast<long long>(record.nBeginTime), static_cast<int>(record.emStatus),
                     m_iRefusedRecordWrites, bLastDrain ? " at shut-down" : "");
        listRecords.removeFirst();
        m_iRefusedRecordWrites = 0;
    }
    if (!listRecords.isEmpty()) {
        // Ahead of the records kept meanwhile.
        trel::DMutexLocker locker(m_recordMutex);
        listRecords.append(m_listPendingRecords);
        m_listPendingRecords.swap(listRecords);
    }
    m_bDraining.store(false);
}
