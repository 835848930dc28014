#pragma once

#include "SdkThread.h"

#include <Corvex/CVideoIntercomServerCore.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvex {

// The server core's state. One lock guards the data; a second, recursive
// one is held while callbacks run, so that removing a callback waits for a
// call of it in flight (and a callback may still call back into the core).
class ServerCorePrivate
{
public:
    static ServerCorePrivate *of(CVideoIntercomServerCore *core) { return core->d.get(); }

    template <typename Fn> struct Listener
    {
        Fn callBack;
        void *user;
    };

    // The entry of a number or of a device id (the first one); null when none.
    const tagSIP_NUMADNDEV_INFO *entryForNumber(const std::string &number) const;
    tagSIP_NUMADNDEV_INFO *entryForId(int64_t id);
    // The two look-ups by hash, as a server core of a large site needs them.
    void reindex();

    int add(tagSIP_NUMADNDEV_INFO &request, tagSIP_NUMADNDEV_INFO &reported);
    int remove(const tagSIP_NUMADNDEV_INFO &request, tagSIP_NUMADNDEV_INFO &reported);
    int modifyIp(const tagSIP_NUMADNDEV_INFO &request, tagSIP_NUMADNDEV_INFO &reported);
    int queryRegistration(tagSIP_NUMADNDEV_INFO &request);

    void reportOperation(const tagSIP_NUMADNDEV_INFO &entry);
    // Calls every call callback with the notification, on the core's thread.
    void dispatchCall(const tagServerCallBackNotifyParam &param);
    // A device's call to the PC has ended: reported as call information
    // (type 1) on the core's thread, when the core runs and knows the device.
    // With a timeout, waits that long for the report to be delivered.
    void reportHandledCall(const std::string &caller, int status, int start, int duration,
                           int timeoutMs = -1);
    // Stops the thread and forgets the entries and rules. The callbacks stay
    // registered, as with a real SDK: only their own removal drops them.
    void stop();
    // A fresh core for a new host: stopped, with no callbacks.
    void reset();

    mutable std::mutex lock;
    std::recursive_mutex dispatchLock;
    SdkThread thread;
    bool running = false;
    std::string localIp;
    int localPort = 0;
    std::vector<tagSIP_NUMADNDEV_INFO> entries;
    std::unordered_map<int64_t, size_t> entryIndexById;
    std::unordered_map<std::string, size_t> entryIndexByNumber;
    std::vector<tagOPERATE_Qelt_RULE_INFO> rules;
    std::vector<Listener<ServerCallNotifyCallBack>> callListeners;
    std::vector<Listener<OperateNumCallBack>> numListeners;
};

} // namespace Corvex
