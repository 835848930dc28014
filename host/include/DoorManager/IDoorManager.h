#pragma once

#include <TarvelLogic/ITarvelLogicObserver.h>

#include <cstdint>
#include <string>

// Door modes of SetDoorMode.
enum DoorMode { DOOR_MODE_NORMAL = 0, DOOR_MODE_ALWAYS_OPEN = 1 };

// The host's access-control door manager. Commands return at once; their
// answers come later to the observers on a host thread: OpenDoor as 1159,
// QueryDoorState as 1163 with the door's state. Declared in the host's slot
// order.
class IDoorManager
{
public:
    virtual void reserved0() {}
    virtual void reserved1() {}
    virtual int AddObserver(TarvelLogic::ITarvelLogicObserver *observer) = 0;
    virtual int RemoveObserver(TarvelLogic::ITarvelLogicObserver *observer) = 0;
    virtual void reserved4() {}
    virtual void reserved5() {}
    virtual void reserved6() {}
    virtual int OpenDoor(int64_t devUniqueID, int channelNo, int openType,
                         const std::string &password) = 0;
    virtual void reserved8() {}
    virtual void reserved9() {}
    virtual int SetDoorMode(int64_t devUniqueID, int channelNo, int mode) = 0;
    virtual int QueryDoorState(int64_t devUniqueID, int channelNo) = 0;

protected:
    ~IDoorManager() = default;
};
