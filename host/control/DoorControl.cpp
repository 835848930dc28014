#include "DoorControl.h"

#include "DoorManager/DoorManager.h"
#include "HostReset.h"
#include "Wait.h"

namespace KestravaControl {

namespace {

bool g_hook = addResetHook("doors", [] { DoorManager::instance().reset(); });

} // namespace

IDoorManager *doorManager()
{
    return &DoorManager::instance();
}

std::vector<DoorCommand> doorCommands()
{
    std::vector<DoorCommand> all;
    for (const DoorCommandEntry &entry : DoorManager::instance().commands()) {
        all.push_back({static_cast<DoorCommand::Kind>(entry.kind), entry.devUniqueID,
                       entry.channelNo, entry.value, entry.password});
    }
    return all;
}

bool waitForDoorCommands(int count, int timeoutMs)
{
    return waitFor([count] { return int(DoorManager::instance().commands().size()) >= count; },
                   timeoutMs);
}

bool doorOpen(int64_t device, int channel)
{
    return DoorManager::instance().doorOpen(device, channel);
}

void setDoorOpen(int64_t device, int channel, bool open)
{
    DoorManager::instance().setDoorOpen(device, channel, open);
}

void setOpenDoorResult(int result)
{
    DoorManager::instance().setOpenResult(result);
}
void setDoorStateResult(int result)
{
    DoorManager::instance().setQueryResult(result);
}
void setDoorAnswers(bool answering)
{
    DoorManager::instance().setAnswering(answering);
}

void deliverDoorResult(int msgType, int64_t device, int channel, int result, bool open)
{
    DoorManager::instance().deliver(msgType, device, channel, result, open);
}

int doorObserverCount()
{
    return DoorManager::instance().observerCount();
}
bool waitDoorDeliveries(int timeoutMs)
{
    return DoorManager::instance().waitDelivered(timeoutMs);
}

} // namespace KestravaControl
