#pragma once
// The measurements of the benchmark, each run in a process of its own (the
// host's singletons and the resident memory start fresh). A measurement
// writes its samples to standard output, one line each:
//   SAMPLE <key> <value>
// and NOTE <key> <text> for figures that are not timed.

#include <QStringList>
#include <QVector>

namespace Bench {

struct OpsOptions
{
    int stations = 10000;
    int changes = 21; // page changes and status-filter changes
    int ticks = 5;    // door-poll ticks
    int flushes = 7;  // 100-record flushes
    int calls = 500;  // invitations
    QVector<int> eventRows = {100, 1000, 10000};
    int eventRepeats = 5;
    int timeoutMs = 600000;
    // The record model's refresh ticks are delivered at once instead of
    // waited out (a check that the bench works; its flush figures then say
    // nothing).
    bool ticksByHand = false;
};

// Start-up with the given number of stations: Init, Init until idle, and the
// resident memory after it. 0 on success.
int runStartUp(int stations, int timeoutMs);
// Start-up, then the page's operations at that size. 0 on success.
int runOperations(const OpsOptions &options);

void emitSample(const QString &key, double value);
void emitNote(const QString &key, const QString &text);

} // namespace Bench
