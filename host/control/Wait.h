#pragma once

#include <functional>

namespace KestravaControl {

// Waits until the condition holds, processing the calling thread's events
// meanwhile, and gives up after the timeout. Returns whether it held.
// Conditions that read state written on other threads must do so under that
// state's own lock (every control getter does).
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

} // namespace KestravaControl
