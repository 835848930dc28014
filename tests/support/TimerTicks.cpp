#include "TimerTicks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QTimerEvent>
#include <QToolTip>
#include <QWidget>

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

int DeliverDueTicks(QObject *object, int withinMs)
{
    int ticked = 0;
    for (const QAbstractEventDispatcher::TimerInfo &timer : OwnTimers(object)) {
        if (timer.interval <= withinMs) {
            DeliverTick(object, timer.timerId);
            ++ticked;
        }
    }
    return ticked;
}

bool FireTimer(QTimer *timer)
{
    if (!timer || !timer->isActive())
        return false;
    DeliverTick(timer, timer->timerId());
    return true;
}

void HideToolTipNow()
{
    QToolTip::hideText();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String("qtooltip_label"))
            DeliverDueTicks(window, 300);
    }
}
