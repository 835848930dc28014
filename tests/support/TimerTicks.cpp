#include "TimerTicks.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>

QList<QAbstractEventDispatcher::TimerInfo> OwnTimers(QObject *object)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(object->thread());
    if (!dispatcher)
        return {};
    return dispatcher->registeredTimers(object);
}

void DeliverTick(QObject *object, int timerId)
{
    QTimerEvent tick(timerId);
    QCoreApplication::sendEvent(object, &tick);
}
