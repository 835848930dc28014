#include "DeviceControl.h"

#include "HostReset.h"
#include "TarvelLogic/DeviceManager.h"

#include <memory>

namespace KestravaControl {

namespace {

using TarvelLogic::DeviceManager;

bool g_hook = addResetHook("devices", [] { DeviceManager::instance().reset(); });

TarvelLogic::DeviceEntry toEntry(const SiteDevice &device)
{
    TarvelLogic::DeviceEntry entry;
    entry.id = device.id;
    entry.name = device.name;
    entry.ip = device.ip;
    entry.port = device.port;
    entry.hostType = device.hostType;
    entry.online = device.online;
    entry.text = device.text;
    for (const SiteChannel &channel : device.channels)
        entry.channels.push_back({channel.channelId, channel.number, channel.type, channel.name});
    return entry;
}

SiteDevice fromEntry(const TarvelLogic::DeviceEntry &entry)
{
    SiteDevice device;
    device.id = entry.id;
    device.name = entry.name;
    device.ip = entry.ip;
    device.port = entry.port;
    device.hostType = entry.hostType;
    device.online = entry.online;
    device.text = entry.text;
    for (const TarvelLogic::DeviceChannel &channel : entry.channels)
        device.channels.push_back({channel.channelId, channel.number, channel.type, channel.name});
    return device;
}

} // namespace

TarvelLogic::IDeviceManager *deviceManager()
{
    return &DeviceManager::instance();
}

bool addDevice(const SiteDevice &device, QString *error)
{
    std::string why;
    const bool added = DeviceManager::instance().addDevice(toEntry(device), &why);
    if (!added && error)
        *error = QString::fromStdString(why);
    return added;
}

bool setDeviceOnline(int64_t id, bool online)
{
    if (!DeviceManager::instance().setOnline(id, online))
        return false;
    auto message = std::make_shared<TarvelLogic::HostLogicMessage>();
    message->iMsgType = TarvelLogic::LOGIC_MSG_DEVICE_ONLINE_STATE;
    message->iDevUniqueID = id;
    message->bOnline = online;
    DeviceManager::instance().deliverMessage(message);
    return true;
}

bool deleteDevice(int64_t id, int result)
{
    DeviceManager &manager = DeviceManager::instance();
    const int type = manager.GetDeviceType(id);
    if (!manager.removeDevice(id))
        return false;
    auto record = std::make_shared<TarvelLogic::HostDeviceDeletedResult>();
    record->iMsgType = TarvelLogic::LOGIC_MSG_DEVICE_DELETED;
    record->iResult = result;
    record->iDevUniqueID = id;
    record->iDeviceType = type;
    manager.deliverResult(record);
    return true;
}

bool modifyDevice(int64_t id, const std::string &name, const std::string &ip, int port, int result)
{
    DeviceManager &manager = DeviceManager::instance();
    if (result == 0 && !manager.modifyDevice(id, name, ip, port))
        return false;
    auto record = std::make_shared<TarvelLogic::HostDeviceModifiedResult>();
    record->iMsgType = TarvelLogic::LOGIC_MSG_DEVICE_MODIFIED;
    record->iResult = result;
    record->iDevUniqueID = id;
    record->strDevName = name;
    record->strDevIP = ip;
    record->iDevPort = port;
    manager.deliverResult(record);
    return true;
}

std::vector<SiteDevice> devices()
{
    std::vector<SiteDevice> all;
    for (const TarvelLogic::DeviceEntry &entry : DeviceManager::instance().devices())
        all.push_back(fromEntry(entry));
    return all;
}

bool hasDevice(int64_t id)
{
    return DeviceManager::instance().hasDevice(id);
}

std::vector<std::pair<int64_t, bool>> callStateMarks()
{
    return DeviceManager::instance().callStateMarks();
}

bool deviceInCall(int64_t id)
{
    return DeviceManager::instance().inCall(id);
}
int deviceObjectsAcquired()
{
    return DeviceManager::instance().acquired();
}
int deviceObjectsReleased()
{
    return DeviceManager::instance().released();
}
void refuseDeviceObject(int64_t id)
{
    DeviceManager::instance().refuseObjectFor(id);
}

int deviceObserverCount()
{
    return DeviceManager::instance().observerCount();
}

bool waitDeviceDeliveries(int timeoutMs)
{
    return DeviceManager::instance().waitDelivered(timeoutMs);
}

} // namespace KestravaControl
