#pragma once

#include <AlarmEvent/HostAlarmInfo.h>

// Follows the host's alarm events; called on host threads.
class IAlarmEventListener
{
public:
    virtual int OnAlarmEventOccur(const HostAlarmInfo &info) = 0;
    virtual int OnAlarmEventNotify(const HostAlarmInfo &info) = 0;

protected:
    ~IAlarmEventListener() = default;
};
