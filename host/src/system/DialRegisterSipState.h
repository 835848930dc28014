#pragma once

// Inspection of the dial-registration singleton for the control API.
namespace DialRegisterSipState {

struct Counts
{
    int instances = 0; // GetInstance calls
    int releases = 0;  // UnInstance calls
    bool alive = false;
};

Counts counts();
void reset();

} // namespace DialRegisterSipState
