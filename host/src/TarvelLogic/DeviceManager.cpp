/*
 * Keeps the table of devices and channels, hands out device objects made from it, and passes
 * results and messages to observers. The table methods take m_mutex and then use find(), which
 * relies on the lock being held. m_channels leads from a channel id back to its device and index,
 * so it has to change together with m_devices. Deliveries run on m_thread without m_mutex, so an
 * observer may call back into the manager. reset() empties the table but leaves the handed-out
 * objects alive until their Release.
 */
#include "DeviceManager.h"

#include "DeviceObject.h"
#include "KvPluginAPI/ServiceRegistry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace TarvelLogic {

namespace {

constexpr int kDeviceManagerSlot = 10;

// The initializer runs while the program's statics are set up, which puts the manager in its slot
// without an explicit call. No thread starts here, as m_thread waits for its first post.
bool g_registered = [] {
    ServiceRegistry::set(kDeviceManagerSlot,
                         static_cast<IDeviceManager *>(&DeviceManager::instance()));
    return true;
}();

} // namespace

ITarvelLogicObserver::ITarvelLogicObserver() = default;
ITarvelLogicObserver::~ITarvelLogicObserver() = default;

DeviceManager::DeviceManager() : m_thread("host-devices") {}

DeviceManager &DeviceManager::instance()
{
    static DeviceManager manager;
    return manager;
}

int DeviceManager::AddObserver(ITarvelLogicObserver *observer)
{
    return m_observers.add(observer) ? 0 : -1;
}

// Blocks while another thread is inside a call to this observer, so the caller must not hold a
// lock which that callback needs.
int DeviceManager::RemoveObserver(ITarvelLogicObserver *observer)
{
    return m_observers.remove(observer) ? 0 : -1;
}

// Does not lock, because std::mutex cannot be taken twice by one thread. The pointer is good only
// until the caller lets go of m_mutex, since removeDevice() may then erase the entry.
const DeviceManager::LiveDevice *DeviceManager::find(int64_t id) const
{
    const auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : &it->second;
}

// On -1 info is left untouched. A device without channels succeeds with an empty set, unlike in
// GetChannelIds().
int DeviceManager::GetDeviceInfo(int64_t devUniqueID, HostDeviceInfo &info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const LiveDevice *device = find(devUniqueID);
    if (!device)
        return -1;
    info.strName = device->entry.name;
    info.setChannelIds.clear();
    for (const DeviceChannel &channel : device->entry.channels)
        info.setChannelIds.insert(channel.channelId);
    return 0;
}

// Every successful call makes a new object that needs its own Release. m_objects owns it and the
// caller gets a bare pointer. The object copies the entry but shares the online flag, so later
// renames do not reach it and setOnline() does.
IDevice *DeviceManager::GetDevice(int64_t devUniqueID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const LiveDevice *device = find(devUniqueID);
    if (!device || (m_refusedObjectId != 0 && devUniqueID == m_refusedObjectId))
        return nullptr;
    std::unique_ptr<DeviceObject> object;
    if (device->entry.hostType == HOST_DEVICE_DOOR_STATION)
        object = std::make_unique<ZelkDeviceObject>(device->entry, device->online);
    else if (device->entry.hostType == HOST_DEVICE_ACS_LAST)
        object = std::make_unique<LuskDeviceObject>(device->entry, device->online);
    else
        object = std::make_unique<PlainDeviceObject>(device->entry, device->online);
    // Lets release() tell objects handed out before a reset() from those counted since.
    object->generation = m_generation;
    IDevice *handed = object->device();
    m_objects.emplace(handed, std::move(object));
    ++m_acquired;
    return handed;
}

void DeviceManager::release(DeviceObject *object)
{
    // Declared before the lock, so it is destroyed after the lock: the object's destructor runs
    // without m_mutex held.
    std::unique_ptr<DeviceObject> dying;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_objects.find(object->device());
    if (it == m_objects.end())
        return;
    // If two objects are out when reset() zeroes the counts, their later releases would otherwise
    // give 2 released against 0 acquired.
    if (it->second->generation == m_generation)
        ++m_released;
    dying = std::move(it->second);
    m_objects.erase(it);
}

int DeviceManager::GetDeviceType(int64_t devUniqueID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const LiveDevice *device = find(devUniqueID);
    return device ? device->entry.hostType : -1;
}

bool DeviceManager::IsDeviceOnline(int64_t devUniqueID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const LiveDevice *device = find(devUniqueID);
    return device && device->online->load();
}

// An unknown device and one without channels both give -1, with the list cleared.
int DeviceManager::GetChannelIds(int64_t devUniqueID, std::vector<int64_t> &channelIds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    channelIds.clear();
    const LiveDevice *device = find(devUniqueID);
    if (!device || device->entry.channels.empty())
        return -1;
    for (const DeviceChannel &channel : device->entry.channels)
        channelIds.push_back(channel.channelId);
    return 0;
}

int DeviceManager::GetChannelInfo(int64_t channelID, HostChannelInfo &info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_channels.find(channelID);
    if (it == m_channels.end())
        return -1;
    const LiveDevice *device = find(it->second.first);
    if (!device)
        return -1;
    // If device 12 has channels 1201 and 1202, then 1202 maps to {12, 1} and reads the second
    // entry. The stored index holds because a device's channel list does not change after
    // addDevice().
    const DeviceChannel &channel = device->entry.channels.at(it->second.second);
    info.iChannelID = channel.channelId;
    info.iDevUniqueID = device->entry.id;
    // Zeroing the buffer and copying at most its size minus one keeps the name terminated; a
    // longer name is cut.
    std::memset(info.szChannelName, 0, sizeof info.szChannelName);
    std::strncpy(info.szChannelName, channel.name.c_str(), sizeof info.szChannelName - 1);
    info.iChannelNo = channel.number;
    info.iChannelType = channel.type;
    return 0;
}

int DeviceManager::SetDeviceCallState(int64_t devUniqueID, bool inCall)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The mark is recorded, and 0 returned, for an unknown device too.
    m_callMarks.emplace_back(devUniqueID, inCall);
    const auto it = m_devices.find(devUniqueID);
    if (it != m_devices.end())
        it->second.inCall = inCall;
    return 0;
}

// Checks everything before it writes to either map, so a refused device leaves the table as it
// was. The channel numbering changes only the by-value copy. error may be null.
bool DeviceManager::addDevice(DeviceEntry entry, std::string *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    if (entry.id <= 0)
        return fail("device id must be positive");
    if (m_devices.count(entry.id))
        return fail("device " + std::to_string(entry.id) + " exists already");
    for (size_t i = 0; i < entry.channels.size(); ++i) {
        DeviceChannel &channel = entry.channels[i];
        if (channel.channelId == 0) {
            // Made from the device id; a device id too large for that has
            // its channels numbered by whoever adds it.
            const int64_t offset = int64_t(i) + 1;
            // Tests by division, because id * 100 + offset could itself overflow. Device 12 gets
            // channels 1201, 1202 and so on.
            if (entry.id > (INT64_MAX - offset) / 100)
                return fail("device " + std::to_string(entry.id) +
                            " is too large to number its channels");
            channel.channelId = entry.id * 100 + offset;
        }
        if (m_channels.count(channel.channelId))
            return fail("channel " + std::to_string(channel.channelId) + " exists already");
        // m_channels does not hold this device's channels yet, so duplicates within the entry are
        // looked for separately.
        for (size_t j = 0; j < i; ++j) {
            if (entry.channels[j].channelId == channel.channelId)
                return fail("channel " + std::to_string(channel.channelId) + " given twice");
        }
    }
    for (size_t i = 0; i < entry.channels.size(); ++i)
        m_channels[entry.channels[i].channelId] = {entry.id, i};
    LiveDevice live;
    live.online = std::make_shared<std::atomic<bool>>(entry.online);
    live.entry = std::move(entry);
    const int64_t id = live.entry.id;
    m_devices.emplace(id, std::move(live));
    return true;
}

bool DeviceManager::removeDevice(int64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(id);
    if (it == m_devices.end())
        return false;
    // The channel list belongs to the entry, so it has to be read before the entry is erased.
    // Objects already handed out keep working on their own copy and the shared flag.
    for (const DeviceChannel &channel : it->second.entry.channels)
        m_channels.erase(channel.channelId);
    m_devices.erase(it);
    return true;
}

bool DeviceManager::setOnline(int64_t id, bool online)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(id);
    if (it == m_devices.end())
        return false;
    // The entry's copy serves devices(); the shared flag serves IsDeviceOnline() and the objects
    // already handed out.
    it->second.entry.online = online;
    it->second.online->store(online);
    return true;
}

bool DeviceManager::modifyDevice(int64_t id, const std::string &name, const std::string &ip,
                                 int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(id);
    if (it == m_devices.end())
        return false;
    it->second.entry.name = name;
    it->second.entry.ip = ip;
    it->second.entry.port = port;
    return true;
}

bool DeviceManager::hasDevice(int64_t id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return find(id) != nullptr;
}

bool DeviceManager::hasChannel(int64_t id, int type, int number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const LiveDevice *device = find(id);
    if (!device)
        return false;
    for (const DeviceChannel &channel : device->entry.channels) {
        if (channel.type == type && channel.number == number)
            return true;
    }
    return false;
}

// Returns copies in ascending id order, which stay valid after the lock is gone.
std::vector<DeviceEntry> DeviceManager::devices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DeviceEntry> all;
    for (const auto &device : m_devices)
        all.push_back(device.second.entry);
    return all;
}

std::vector<std::pair<int64_t, bool>> DeviceManager::callStateMarks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callMarks;
}

bool DeviceManager::inCall(int64_t id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const LiveDevice *device = find(id);
    return device && device->inCall;
}

int DeviceManager::acquired() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquired;
}

int DeviceManager::released() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_released;
}

void DeviceManager::deliverResult(std::shared_ptr<const HostLogicResult> result)
{
    // The task holds a reference to the result, so the raw pointer given to the observers stays
    // valid through the last call.
    m_thread.post([this, result] {
        m_observers.forEach(
            [&](ITarvelLogicObserver *observer) { observer->OnLogicResult(result.get()); });
    });
}

void DeviceManager::deliverMessage(std::shared_ptr<const HostLogicMessage> message)
{
    m_thread.post([this, message] {
        m_observers.forEach(
            [&](ITarvelLogicObserver *observer) { observer->NotifyEvent(message.get()); });
    });
}

void DeviceManager::reset()
{
    // Comes before m_mutex is taken: stop() waits for a running observer, and that observer may
    // itself need m_mutex to finish.
    m_thread.stop();
    m_observers.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
    m_channels.clear();
    m_callMarks.clear();
    // Objects still out stay alive for their Release, uncounted.
    ++m_generation;
    m_acquired = 0;
    m_released = 0;
    m_refusedObjectId = 0;
}

// Holds one id at a time: a second call replaces the first.
void DeviceManager::refuseObjectFor(int64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusedObjectId = id;
}

} // namespace TarvelLogic
