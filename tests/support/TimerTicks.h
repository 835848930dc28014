#pragma once

#include <QAbstractEventDispatcher>
#include <QList>

class QObject;
class QTimer;

// Drives an object's own timers (QObject::startTimer) from a test, so that a
// test runs a tick when it wants it instead of waiting the interval out.

// The timers object has started itself, as its thread's event dispatcher
// holds them (interval and type included).
QList<QAbstractEventDispatcher::TimerInfo> OwnTimers(QObject *object);

// Delivers one tick of object's timer timerId, as the event loop delivers a
// timer that is due.
void DeliverTick(QObject *object, int timerId);

// What a rest of withinMs runs of object's own timers: one tick of each whose
// interval is at most withinMs. Returns how many ticked.
int DeliverDueTicks(QObject *object, int withinMs);

// Delivers the tick of a running QTimer now, as if its interval had passed
// (a single-shot timer stops, and timeout is emitted); false when the timer
// is not running.
bool FireTimer(QTimer *timer);

// Hides the tool tip at once: QToolTip::hideText() lets it go on its label's
// hide timer (300 ms), whose tick is made here.
void HideToolTipNow();
