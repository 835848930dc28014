#pragma once

#include <TarvelModel/VIRecordInfo.h>
#include <trel/trel.h>

#include <QList>
#include <QtGlobal>

#include <atomic>

// The call records the page has kept, waiting for the host's record
// database, which takes them one by one in order. Enqueue runs on the GUI
// thread; Drain on the record-save thread and, at shut-down, once more on
// the GUI thread. Keeping a record never waits for a write: the lock is held
// only to take or give back the queue.
class CallRecordQueue
{
public:
    CallRecordQueue() = default;

    void Enqueue(const TarvelModel::VIRecordInfo &record);

    // Writes what waits, in order. A record the database refuses waits, with
    // those after it, for the next drain; after three refusals in a row, or
    // at the last drain (bLastDrain), it is dropped and the print log says
    // so. One drain at a time: a drain that finds another running returns.
    void Drain(bool bLastDrain);

private:
    Q_DISABLE_COPY(CallRecordQueue)

    trel::DMutex m_recordMutex;
    QList<TarvelModel::VIRecordInfo> m_listPendingRecords;
    // Set while a drain runs; the refusals of the first pending record, in
    // drains in a row (only the running drain touches it).
    std::atomic<bool> m_bDraining{false};
    int m_iRefusedRecordWrites = 0;
};
