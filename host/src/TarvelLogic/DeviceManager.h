#pragma once

#include <TarvelLogic/IDeviceManager.h>

#include "HostCallbackThread.h"
#include "ObserverList.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TarvelLogic {

class DeviceObject;

// One channel of a device in the device table.
struct DeviceChannel
{
    int64_t channelId = 0;
    int number = 0;
    int type = 0; // HostChannelType
    std::string name;
};

// One device of the device table, as the site describes it.
struct DeviceEntry
{
    int64_t id = 0;
    std::string name; // UTF-8
    std::string ip;
    int port = 0;
    int hostType = 0;
    bool online = false;
    std::vector<DeviceChannel> channels; // host order
    std::string text;                    // descriptive text of door stations and type 13
};

// The host's device manager: a mutex-guarded device table, device objects
// counted by GetDevice and Release, and observers called on the device
// manager's host thread.
class DeviceManager final : public IDeviceManager
{
public:
    static DeviceManager &instance();

    int AddObserver(ITarvelLogicObserver *observer) override;
    int RemoveObserver(ITarvelLogicObserver *observer) override;
    int GetDeviceInfo(int64_t devUniqueID, HostDeviceInfo &info) override;
    IDevice *GetDevice(int64_t devUniqueID) override;
    int GetDeviceType(int64_t devUniqueID) override;
    bool IsDeviceOnline(int64_t devUniqueID) override;
    int GetChannelIds(int64_t devUniqueID, std::vector<int64_t> &channelIds) override;
    int GetChannelInfo(int64_t channelID, HostChannelInfo &info) override;
    int SetDeviceCallState(int64_t devUniqueID, bool inCall) override;

    // The site's side, for the control API.
    bool addDevice(DeviceEntry entry, std::string *error);
    bool removeDevice(int64_t id);
    bool setOnline(int64_t id, bool online);
    bool modifyDevice(int64_t id, const std::string &name, const std::string &ip, int port);
    bool hasDevice(int64_t id) const;
    // Whether the device has a channel of this type and number.
    bool hasChannel(int64_t id, int type, int number) const;
    std::vector<DeviceEntry> devices() const;
    std::vector<std::pair<int64_t, bool>> callStateMarks() const;
    bool inCall(int64_t id) const;
    int acquired() const;
    int released() const;
    // GetDevice hands out no object for this device (0: refuses none).
    void refuseObjectFor(int64_t id);
    int observerCount() const { return m_observers.count(); }

    // Calls every observer on the host thread with a result or message built
    // by the caller; the record lives until the last observer has returned.
    void deliverResult(std::shared_ptr<const HostLogicResult> result);
    void deliverMessage(std::shared_ptr<const HostLogicMessage> message);
    bool waitDelivered(int timeoutMs) { return m_thread.waitIdle(timeoutMs); }

    // Drops every device, observer, mark and count, and stops the host thread.
    void reset();

    // Called by a device object's Release.
    void release(DeviceObject *object);

private:
    DeviceManager();

    struct LiveDevice
    {
        DeviceEntry entry;
        std::shared_ptr<std::atomic<bool>> online;
        bool inCall = false;
    };

    const LiveDevice *find(int64_t id) const; // m_mutex held

    mutable std::mutex m_mutex;
    std::map<int64_t, LiveDevice> m_devices;
    std::map<int64_t, std::pair<int64_t, size_t>> m_channels; // channel id -> device, index
    std::map<IDevice *, std::unique_ptr<DeviceObject>> m_objects;
    std::vector<std::pair<int64_t, bool>> m_callMarks;
    unsigned m_generation = 0; // raised by reset(); older objects are not counted
    int64_t m_refusedObjectId = 0;
    int m_acquired = 0;
    int m_released = 0;

    ObserverList<ITarvelLogicObserver> m_observers;
    HostCallbackThread m_thread;
};

} // namespace TarvelLogic
