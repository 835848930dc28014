#pragma once

#include <DoorManager/IDoorManager.h>
#include <TarvelLogic/HostLogicResult.h>

#include "TarvelLogic/HostCallbackThread.h"
#include "TarvelLogic/ObserverList.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// One command the door manager was given.
struct DoorCommandEntry
{
    enum Kind { Open, SetMode, QueryState };
    Kind kind = Open;
    int64_t devUniqueID = 0;
    int channelNo = 0;
    int value = 0; // open type, or door mode
    std::string password;
};

// The host's door manager over the device table: a log of commands, a door
// state per door channel (always open or not), and answers on its own host
// thread.
class DoorManager final : public IDoorManager
{
public:
    static DoorManager &instance();

    int AddObserver(TarvelLogic::ITarvelLogicObserver *observer) override;
    int RemoveObserver(TarvelLogic::ITarvelLogicObserver *observer) override;
    int OpenDoor(int64_t devUniqueID, int channelNo, int openType,
                 const std::string &password) override;
    int SetDoorMode(int64_t devUniqueID, int channelNo, int mode) override;
    int QueryDoorState(int64_t devUniqueID, int channelNo) override;

    std::vector<DoorCommandEntry> commands() const;
    bool doorOpen(int64_t devUniqueID, int channelNo) const;
    void setDoorOpen(int64_t devUniqueID, int channelNo, bool open);
    // Result codes the answers carry for a door that can be commanded.
    void setOpenResult(int result);
    void setQueryResult(int result);
    // Whether OpenDoor and QueryDoorState are answered at all.
    void setAnswering(bool answering);
    int observerCount() const { return m_observers.count(); }

    // Sends a door result (1159, 1160 or 1163) to the observers.
    void deliver(int msgType, int64_t devUniqueID, int channelNo, int result, bool open);
    bool waitDelivered(int timeoutMs) { return m_thread.waitIdle(timeoutMs); }

    void reset();

private:
    DoorManager();
    bool isDoor(int64_t devUniqueID, int channelNo) const;

    mutable std::mutex m_mutex;
    std::vector<DoorCommandEntry> m_commands;
    std::map<std::pair<int64_t, int>, bool> m_open;
    int m_openResult = 0;
    int m_queryResult = 0;
    bool m_answering = true;

    ObserverList<TarvelLogic::ITarvelLogicObserver> m_observers;
    HostCallbackThread m_thread;
};
