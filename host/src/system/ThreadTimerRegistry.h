#pragma once

#include <QList>

// The live thread timers, for the control API: tests make them tick when
// they want instead of waiting their intervals out.
class ThreadTimerRegistry
{
public:
    // Every running timer emits one tick now, on its own thread; returns once
    // each tick has been emitted (slots connected directly have run, queued
    // ones are posted), with the number of timers that ticked. A timer's next
    // scheduled tick then comes one interval later.
    static int tickRunning();
    // The intervals, in milliseconds, of the running timers.
    static QList<int> runningIntervals();
};
