#pragma once

#include "EventListInfo.h"
#include "WriteFailureEpisode.h"

#include <TarvelLogic/EventInfo.h>

#include <QtGlobal>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace TarvelModel {
class VideoTalkDataManager;
}

// The host database rows of the event rows the page has taken, waiting for
// their batch write. Append and Flush run on the GUI thread; the batch is
// written on a writer thread of the store's own, so that a storm of events
// never holds the GUI thread in a database write. The lock guards the
// waiting rows only and is never held across a write.
//
// Rows the database refuses are kept, in order, and written with the next
// flush; while more than the bound wait, the oldest are dropped.
class EventRowStore
{
public:
    static constexpr size_t kDefaultMaxWaitingRows = 100000;

    explicit EventRowStore(size_t nMaxWaitingRows = kDefaultMaxWaitingRows);
    ~EventRowStore();

    // Keeps the database row of an event row (its person fields filled where
    // the row was built).
    void Append(const EventListInfo_t &row);

    // Hands the waiting rows to the writer, which writes them in one batch;
    // returns at once. The last flush (bLastFlush) writes what waits once
    // more, waits for it and ends the writer: rows refused then are dropped,
    // and without a data manager (released at shut-down) nothing is written.
    // Every loss goes to the print log.
    void Flush(TarvelModel::VideoTalkDataManager *pDataManager, bool bLastFlush);

    // Waits until the writer has written, or been refused, every row handed
    // to it; false when that takes longer than timeoutMs.
    bool WaitForWrites(int timeoutMs);

    // Rows waiting: not yet handed, handed, or refused and kept.
    size_t WaitingRows() const;

    // Called once per run of refused writes, on the writer thread.
    void SetFailureNotice(std::function<void()> notice);

private:
    Q_DISABLE_COPY(EventRowStore)

    void WriterLoop();
    void DropOldestLocked();

    const size_t m_nMaxWaitingRows;
    mutable std::mutex m_eventRowMutex;
    std::condition_variable m_wake;    // the writer: rows handed, or stop
    std::condition_variable m_written; // WaitForWrites: the writer is idle
    // Oldest first; the rows of a batch being written are taken out and put
    // back at the front when the database refuses them.
    std::deque<TarvelLogic::_EventInfo> m_pendingEventRows;
    size_t m_nInFlight = 0;     // rows of the batch being written
    bool m_bWriteAsked = false; // a flush has asked the writer for a batch
    TarvelModel::VideoTalkDataManager *m_pDataManager = nullptr;
    bool m_bStop = false;
    std::thread m_writer;
    WriteFailureEpisode m_episode{"event rows"};
};
