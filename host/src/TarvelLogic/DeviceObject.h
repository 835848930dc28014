#pragma once

#include <TarvelLogic/IDeviceLusk.h>
#include <TarvelLogic/IDeviceZelk.h>

#include "DeviceManager.h"

#include <atomic>
#include <memory>

namespace TarvelLogic {

// What the manager keeps of a device object it handed out.
class DeviceObject
{
public:
    virtual ~DeviceObject() = default;
    virtual IDevice *device() = 0;

    unsigned generation = 0;
};

// A device object: a snapshot of the device's name, address, port and
// channels, and its live online state.
template <typename Interface> class DeviceObjectT : public DeviceObject, public Interface
{
public:
    DeviceObjectT(const DeviceEntry &entry, std::shared_ptr<std::atomic<bool>> online)
        : m_entry(entry), m_online(std::move(online))
    {
    }

    IDevice *device() override { return this; }

    const char *GetName() override { return m_entry.name.c_str(); }
    const char *GetIP() override { return m_entry.ip.c_str(); }
    int GetPort() override { return m_entry.port; }
    bool IsOnline() override { return m_online->load(); }
    int GetChannelKind(int kind) override
    {
        int count = 0;
        for (const DeviceChannel &channel : m_entry.channels)
            count += channel.type == kind ? 1 : 0;
        return count;
    }
    int GetChannels(int kind, std::vector<int> &channelNos) override
    {
        channelNos.clear();
        for (const DeviceChannel &channel : m_entry.channels) {
            if (channel.type == kind)
                channelNos.push_back(channel.number);
        }
        return channelNos.empty() ? -1 : 0;
    }
    int Release() override
    {
        // The manager owns this object and destroys it here: touch nothing after.
        DeviceManager::instance().release(this);
        return 0;
    }

protected:
    const DeviceEntry m_entry;
    const std::shared_ptr<std::atomic<bool>> m_online;
};

class PlainDeviceObject final : public DeviceObjectT<IDevice>
{
public:
    using DeviceObjectT::DeviceObjectT;
};

class ZelkDeviceObject final : public DeviceObjectT<IDeviceZelk>
{
public:
    using DeviceObjectT::DeviceObjectT;
    std::string GetDeviceText() override { return m_entry.text; }
};

class LuskDeviceObject final : public DeviceObjectT<IDeviceLusk>
{
public:
    using DeviceObjectT::DeviceObjectT;
    std::string GetDeviceText() override { return m_entry.text; }
};

} // namespace TarvelLogic
