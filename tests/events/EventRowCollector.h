#pragma once

#include <EventListInfo.h>

#include <QList>
#include <QObject>
#include <QThread>

namespace EventsTest {

// Takes the rows the page emits with SignalLoadDoorEventInfo, through a
// queued connection of its own, on the thread it lives on.
class EventRowCollector : public QObject
{
    Q_OBJECT

public:
    explicit EventRowCollector(QObject *page)
    {
        connect(page, SIGNAL(SignalLoadDoorEventInfo(EventListInfo_t &)), this,
                SLOT(onRow(EventListInfo_t &)), Qt::QueuedConnection);
    }

    QList<EventListInfo_t> rows;
    QList<QThread *> threads;

public slots:
    void onRow(EventListInfo_t &row)
    {
        rows.append(row);
        threads.append(QThread::currentThread());
    }
};

} // namespace EventsTest
