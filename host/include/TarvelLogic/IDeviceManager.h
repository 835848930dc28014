#pragma once

#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/HostDeviceInfo.h>
#include <TarvelLogic/IDevice.h>
#include <TarvelLogic/ITarvelLogicObserver.h>

#include <cstdint>
#include <vector>

namespace TarvelLogic {

// Host device types the module tells apart.
enum HostDeviceType {
    HOST_DEVICE_DOOR_STATION = 10, // a door station with one door, channel 0
    HOST_DEVICE_ACS_FIRST = 10,    // 10 to 13: access-capable devices
    HOST_DEVICE_ACS_LAST = 13,
};

// The host's device manager: every device of the site with its channels and
// online state. Thread-safe. Observers are called on a host thread, never
// inside a call into the manager. Declared in the host's slot order.
class IDeviceManager
{
public:
    virtual void reserved0() {}
    virtual void reserved1() {}
    virtual int AddObserver(ITarvelLogicObserver *observer) = 0;    // 2
    virtual int RemoveObserver(ITarvelLogicObserver *observer) = 0; // no call after it returns // 3
    virtual void reserved4() {}
    virtual void reserved5() {}
    virtual void reserved6() {}
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual void reserved9() {}
    virtual void reserved10() {}
    virtual void reserved11() {}
    virtual void reserved12() {}
    virtual void reserved13() {}
    virtual void reserved14() {}
    virtual void reserved15() {}
    virtual void reserved16() {}
    virtual void reserved17() {}
    virtual void reserved18() {}
    virtual void reserved19() {}
    virtual void reserved20() {}
    virtual void reserved21() {}
    virtual void reserved22() {}
    virtual void reserved23() {}
    virtual void reserved24() {}
    virtual void reserved25() {}
    virtual void reserved26() {}
    virtual void reserved27() {}
    virtual void reserved28() {}
    virtual void reserved29() {}
    virtual void reserved30() {}
    virtual void reserved31() {}
    virtual void reserved32() {}
    virtual void reserved33() {}
    virtual void reserved34() {}
    virtual void reserved35() {}
    virtual void reserved36() {}
    virtual void reserved37() {}
    virtual void reserved38() {}
    virtual void reserved39() {}
    virtual void reserved40() {}
    virtual void reserved41() {}
    virtual void reserved42() {}
    virtual void reserved43() {}
    virtual void reserved44() {}
    virtual void reserved45() {}
    virtual void reserved46() {}
    virtual void reserved47() {}
    virtual void reserved48() {}
    virtual int GetDeviceInfo(int64_t devUniqueID, HostDeviceInfo &info) = 0; // 0, -1 unknown // 49
    virtual IDevice *GetDevice(int64_t devUniqueID) = 0;  // null unknown; Release it // 50
    virtual int GetDeviceType(int64_t devUniqueID) = 0;   // host device type, -1 unknown // 51
    virtual bool IsDeviceOnline(int64_t devUniqueID) = 0; // 52
    virtual void reserved53() {}
    virtual void reserved54() {}
    virtual void reserved55() {}
    virtual void reserved56() {}
    virtual void reserved57() {}
    virtual void reserved58() {}
    virtual void reserved59() {}
    virtual void reserved60() {}
    virtual void reserved61() {}
    virtual void reserved62() {}
    virtual void reserved63() {}
    virtual void reserved64() {}
    virtual void reserved65() {}
    virtual void reserved66() {}
    virtual void reserved67() {}
    virtual void reserved68() {}
    virtual void reserved69() {}
    virtual void reserved70() {}
    virtual void reserved71() {}
    virtual void reserved72() {}
    virtual void reserved73() {}
    virtual void reserved74() {}
    virtual void reserved75() {}
    virtual void reserved76() {}
    virtual void reserved77() {}
    virtual void reserved78() {}
    virtual void reserved79() {}
    virtual void reserved80() {}
    virtual void reserved81() {}
    virtual int GetChannelIds(int64_t devUniqueID,
                              std::vector<int64_t> &channelIds) = 0; // -1 none // 82
    virtual void reserved83() {}
    virtual void reserved84() {}
    virtual int GetChannelInfo(int64_t channelID, HostChannelInfo &info) = 0; // 0, -1 unknown // 85
    virtual void reserved86() {}
    virtual void reserved87() {}
    virtual void reserved88() {}
    virtual void reserved89() {}
    virtual void reserved90() {}
    virtual void reserved91() {}
    virtual void reserved92() {}
    virtual void reserved93() {}
    virtual void reserved94() {}
    virtual void reserved95() {}
    virtual void reserved96() {}
    virtual void reserved97() {}
    virtual void reserved98() {}
    virtual void reserved99() {}
    virtual void reserved100() {}
    virtual void reserved101() {}
    virtual void reserved102() {}
    virtual void reserved103() {}
    virtual void reserved104() {}
    virtual void reserved105() {}
    virtual void reserved106() {}
    virtual void reserved107() {}
    virtual void reserved108() {}
    virtual void reserved109() {}
    virtual int SetDeviceCallState(int64_t devUniqueID, bool inCall) = 0; // 110

protected:
    ~IDeviceManager() = default;
};

} // namespace TarvelLogic
