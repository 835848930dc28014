#pragma once
// The access-event storm: access-control events arrive through the host's
// listener threads at a steady rate while stations call the PC. Measured:
// the GUI thread's gaps between the ticks of a 1 ms timer (its stalls), the
// time from each invitation to the ringing popup, and whether every event's
// row is stored once and in the order of its host thread.

namespace Bench {

struct StormOptions
{
    int stations = 1000;
    int eventsPerSecond = 8000;
    double seconds = 10;
    int timeoutMs = 600000;
};

// Samples: storm_gap_ms, storm_ring_ms; notes: storm_sent, storm_stored,
// storm_repeated, storm_out_of_order. 0 on success.
int runStorm(const StormOptions &options);

} // namespace Bench
