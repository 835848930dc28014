#pragma once

#include <DoorManager/IDoorManager.h>

#include <cstdint>
#include <string>
#include <vector>

// Scripting and inspection of the host's door manager. Answers go to the
// observers on the door manager's host thread.
namespace KestravaControl {

// The door manager the host hands to the module.
IDoorManager *doorManager();

struct DoorCommand
{
    enum Kind { Open, SetMode, QueryState };
    Kind kind = Open;
    int64_t device = 0;
    int channel = 0;
    int value = 0; // OpenDoor's open type, SetDoorMode's mode
    std::string password;
};

// Every command the door manager was given, oldest first.
std::vector<DoorCommand> doorCommands();
bool waitForDoorCommands(int count, int timeoutMs = 5000);

// The state QueryDoorState reports (SetDoorMode 1 opens, 0 closes).
bool doorOpen(int64_t device, int channel);
void setDoorOpen(int64_t device, int channel, bool open);

// Results the answers carry for a door that exists on an online device (a
// missing door or an offline device always fails).
void setOpenDoorResult(int result);
void setDoorStateResult(int result);
// Whether OpenDoor and QueryDoorState are answered at all.
void setDoorAnswers(bool answering);

// Sends a door result (1159 open, 1160 close, 1163 state) to the observers.
void deliverDoorResult(int msgType, int64_t device, int channel, int result, bool open = false);

int doorObserverCount();
bool waitDoorDeliveries(int timeoutMs = 5000);

} // namespace KestravaControl
