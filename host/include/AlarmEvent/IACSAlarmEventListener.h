#pragma once

#include <AlarmEvent/HostAlarmInfo.h>

// Follows the host's access-control events; called on host threads.
class IACSAlarmEventListener
{
public:
    virtual int OnACSEventOccur(const HostAlarmInfo &info) = 0;
    virtual int OnACSEventNotify(const HostAlarmInfo &info) = 0;

protected:
    ~IACSAlarmEventListener() = default;
};
