#pragma once

#include <AlarmEvent/AlarmSchemeQuery.h>
#include <AlarmEvent/HostAlarmInfo.h>

#include <memory>

// The scheme part of the host's alarm-scheme manager.
class AlarmSchemeManagerSchemePart
{
public:
    virtual void reserved0() {}
    virtual void reserved1() {}
    virtual void reserved2() {}
    virtual void reserved3() {}
    virtual void reserved4() {}
    virtual int QuerySchemes(const HostAlarmInfo &info, AlarmSchemeQuery &query) = 0; // 0 answered
    virtual void reserved6() {}
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual bool CheckEvent(const HostAlarmInfo &info) = 0;

protected:
    ~AlarmSchemeManagerSchemePart() = default;
};

// The host's alarm-scheme manager: tells which alarm schemes an event
// triggers. One per process; thread-safe.
class AlarmSchemeManager : public AlarmSchemeManagerSchemePart
{
public:
    static std::shared_ptr<AlarmSchemeManager> Instance();

    int QuerySchemes(const HostAlarmInfo &info, AlarmSchemeQuery &query) override;
    bool CheckEvent(const HostAlarmInfo &info) override;

    virtual ~AlarmSchemeManager();

protected:
    AlarmSchemeManager() = default;
};
