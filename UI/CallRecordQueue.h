#pragma once

#include "WriteFailureEpisode.h"

#include <TarvelModel/VIRecordInfo.h>
#include <trel/trel.h>

#include <QList>
#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <functional>

// The call records the page has kept, waiting for the host's record
// database, which takes them one by one in order. Enqueue runs on the GUI
// thread; Drain on the record-save thread and, at shut-down, once more on
// the GUI thread. Keeping a record never waits for a write: the lock is held
// only to take or give back the queue.
//
// Records the database refuses are kept, in order, and tried again with the
// next drain; while more than the bound wait, the oldest are dropped.
class CallRecordQueue
{
public:
    static constexpr size_t kDefaultMaxWaitingRecords = 10000;

    explicit CallRecordQueue(size_t nMaxWaitingRecords = kDefaultMaxWaitingRecords);

    void Enqueue(const TarvelModel::VIRecordInfo &record);

    // Writes what waits, in order. A record the database refuses waits, with
    // those after it, for the next drain; at the last drain (bLastDrain) it
    // is dropped and the print log says so. One drain at a time: a drain
    // that finds another running returns.
    void Drain(bool bLastDrain);

    // Records waiting, the ones a running drain holds included.
    size_t WaitingRecords() const;

    // Called once per run of refused writes, on the draining thread.
    void SetFailureNotice(std::function<void()> notice);

private:
    Q_DISABLE_COPY(CallRecordQueue)

    // Drops the oldest of the records past the bound, with a log line each.
    void DropOldestLocked();

    const size_t m_nMaxWaitingRecords;
    mutable trel::DMutex m_recordMutex;
    QList<TarvelModel::VIRecordInfo> m_listPendingRecords;
    // Records a running drain has taken off the list and not yet written.
    size_t m_nInDrain = 0;
    // Set while a drain runs.
    std::atomic<bool> m_bDraining{false};
    WriteFailureEpisode m_episode{"call records"};
};
