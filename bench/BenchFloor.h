#pragma once
// The floor of the start-up figures: what the host's stand-in itself does for
// a site of that size (tree model and control, database queries, server
// core entries and their reports) and one page of 20 cells shown, without
// the page. A start-up cannot be cheaper than this.

namespace Bench {

// Writes the sample floor_ms. 0 on success, 2 when the server core's reports
// do not all come within timeoutMs.
int runStartUpFloor(int stations, int timeoutMs);

} // namespace Bench
