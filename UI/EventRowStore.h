#pragma once

#include "EventListInfo.h"

#include <TarvelLogic/EventInfo.h>
#include <trel/trel.h>

#include <QtGlobal>

#include <vector>

namespace TarvelModel {
class VideoTalkDataManager;
}

// The host database rows of the event rows the page has taken, waiting for
// their batch write. Both operations run on the GUI thread; the lock keeps
// an append out of a running write.
class EventRowStore
{
public:
    EventRowStore() = default;

    // Keeps the database row of an event row (with its person looked up).
    void Append(const EventListInfo_t &row);

    // Writes the waiting rows in one batch. A batch the host refuses waits
    // for the next flushes, up to three refusals in a row; the last flush
    // (bLastFlush) gives up at once, and without a data manager (released at
    // shut-down) the rows are dropped. Every loss goes to the print log.
    void Flush(TarvelModel::VideoTalkDataManager *pDataManager, bool bLastFlush);

private:
    Q_DISABLE_COPY(EventRowStore)

    trel::DMutex m_eventRowMutex;
    std::vector<TarvelLogic::_EventInfo> m_vecPendingEventRows;
    // Flushes in a row that the host refused.
    int m_iRefusedEventFlushes = 0;
};
