#pragma once

#include <TarvelLogic/HostLogicResult.h>

namespace TarvelLogic {

// Implemented by whoever follows the host's device and door results. The host
// calls both operations on its own threads, never inside the observer's own
// call into the host; the records are valid only during the call.
class ITarvelLogicObserver
{
public:
    ITarvelLogicObserver();

    virtual int OnLogicResult(const HostLogicResult *result) = 0; // 1020 1021 1159 1160 1163
    virtual int NotifyEvent(const HostLogicMessage *message) = 0; // 1041

protected:
    ~ITarvelLogicObserver();
};

} // namespace TarvelLogic
