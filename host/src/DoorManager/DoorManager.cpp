#include "DoorManager.h"

#include "KvPluginAPI/ServiceRegistry.h"
#include "TarvelLogic/DeviceManager.h"

namespace {

constexpr int kDoorManagerSlot = 13;
constexpr int kFailed = -1;

bool g_registered = [] {
    ServiceRegistry::set(kDoorManagerSlot, static_cast<IDoorManager *>(&DoorManager::instance()));
    return true;
}();

} // namespace

DoorManager::DoorManager() : m_thread("host-doors") {}

DoorManager &DoorManager::instance()
{
    static DoorManager manager;
    return manager;
}

int DoorManager::AddObserver(TarvelLogic::ITarvelLogicObserver *observer)
{
    return m_observers.add(observer) ? 0 : -1;
}

int DoorManager::RemoveObserver(TarvelLogic::ITarvelLogicObserver *observer)
{
    return m_observers.remove(observer) ? 0 : -1;
}

// A door of an online device of the table.
bool DoorManager::isDoor(int64_t devUniqueID, int channelNo) const
{
    auto &devices = TarvelLogic::DeviceManager::instance();
    return devices.IsDeviceOnline(devUniqueID) &&
           devices.hasChannel(devUniqueID, HOST_CHANNEL_DOOR, channelNo);
}

int DoorManager::OpenDoor(int64_t devUniqueID, int channelNo, int openType,
                          const std::string &password)
{
    const bool door = isDoor(devUniqueID, channelNo);
    int result = kFailed;
    bool answering = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back({DoorCommandEntry::Open, devUniqueID, channelNo, openType, password});
        if (door)
            result = m_openResult;
        answering = m_answering;
    }
    if (answering)
        deliver(TarvelLogic::LOGIC_MSG_OPEN_DOOR, devUniqueID, channelNo, result, false);
    return door ? 0 : kFailed;
}

int DoorManager::SetDoorMode(int64_t devUniqueID, int channelNo, int mode)
{
    const bool door = isDoor(devUniqueID, channelNo) &&
                      (mode == DOOR_MODE_NORMAL || mode == DOOR_MODE_ALWAYS_OPEN);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.push_back({DoorCommandEntry::SetMode, devUniqueID, channelNo, mode, {}});
    if (!door)
        return kFailed;
    m_open[{devUniqueID, channelNo}] = mode == DOOR_MODE_ALWAYS_OPEN;
    return 0;
}

int DoorManager::QueryDoorState(int64_t devUniqueID, int channelNo)
{
    const bool door = isDoor(devUniqueID, channelNo);
    int result = kFailed;
    bool open = false;
    bool answering = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back({DoorCommandEntry::QueryState, devUniqueID, channelNo, 0, {}});
        if (door)
            result = m_queryResult;
        const auto it = m_open.find({devUniqueID, channelNo});
        open = it != m_open.end() && it->second;
        answering = m_answering;
    }
    if (answering)
        deliver(TarvelLogic::LOGIC_MSG_DOOR_STATE, devUniqueID, channelNo, result, open);
    return door ? 0 : kFailed;
}

std::vector<DoorCommandEntry> DoorManager::commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

bool DoorManager::doorOpen(int64_t devUniqueID, int channelNo) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_open.find({devUniqueID, channelNo});
    return it != m_open.end() && it->second;
}

void DoorManager::setDoorOpen(int64_t devUniqueID, int channelNo, bool open)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open[{devUniqueID, channelNo}] = open;
}

void DoorManager::setOpenResult(int result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openResult = result;
}

void DoorManager::setQueryResult(int result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queryResult = result;
}

void DoorManager::setAnswering(bool answering)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answering = answering;
}

void DoorManager::deliver(int msgType, int64_t devUniqueID, int channelNo, int result, bool open)
{
    auto record = std::make_shared<TarvelLogic::HostDoorResult>();
    record->iMsgType = msgType;
    record->iResult = result;
    record->iDevUniqueID = devUniqueID;
    record->iChannelNo = channelNo;
    record->bDoorOpen = open;
    m_thread.post([this, record] {
        m_observers.forEach([&](TarvelLogic::ITarvelLogicObserver *observer) {
            observer->OnLogicResult(record.get());
        });
    });
}

void DoorManager::reset()
{
    m_thread.stop();
    m_observers.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.clear();
    m_open.clear();
    m_openResult = 0;
    m_queryResult = 0;
    m_answering = true;
}
