#pragma once

#include <AlarmEvent/IACSAlarmEventListener.h>
#include <AlarmEvent/IAlarmEventListener.h>

#include <memory>

// The access-control part of the host's event manager.
class AlarmEventManagerACSPart
{
public:
    virtual void reserved0() {}
    virtual void reserved1() {}
    virtual void reserved2() {}
    virtual void reserved3() {}
    virtual void reserved4() {}
    virtual void reserved5() {}
    virtual void reserved6() {}
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual void reserved9() {}
    virtual void reserved10() {}
    virtual int AddACSListener(IACSAlarmEventListener *listener) = 0;
    virtual int RemoveACSListener(IACSAlarmEventListener *listener) = 0; // no call after it returns

protected:
    ~AlarmEventManagerACSPart() = default;
};

// The alarm-listener part of the host's event manager.
class AlarmEventManagerListenerPart
{
public:
    virtual void reserved0() {}
    virtual void reserved1() {}
    virtual void reserved2() {}
    virtual int AddAlarmListener(IAlarmEventListener *listener) = 0;
    virtual int RemoveAlarmListener(IAlarmEventListener *listener) = 0; // no call after it returns

protected:
    ~AlarmEventManagerListenerPart() = default;
};

// The host's event manager: one per process. Listeners are called on host
// threads, never inside a call into the manager.
class AlarmEventManager : public AlarmEventManagerACSPart, public AlarmEventManagerListenerPart
{
public:
    static std::shared_ptr<AlarmEventManager> Instance();

    int AddACSListener(IACSAlarmEventListener *listener) override;
    int RemoveACSListener(IACSAlarmEventListener *listener) override;
    int AddAlarmListener(IAlarmEventListener *listener) override;
    int RemoveAlarmListener(IAlarmEventListener *listener) override;

    virtual ~AlarmEventManager();

protected:
    AlarmEventManager() = default;
};
