#pragma once

#include <AlarmEvent/AlarmEventManager.h>
#include <AlarmEvent/AlarmSchemeManager.h>

#include "TarvelLogic/HostCallbackThread.h"
#include "TarvelLogic/ObserverList.h"

#include <memory>
#include <mutex>
#include <vector>

// The listeners of the event manager and the host threads that call them.
// Events go out on the event thread; a second thread lets two events be
// handled at once, as the host may do.
class AlarmEventHub
{
public:
    static AlarmEventHub &instance();

    ObserverList<IACSAlarmEventListener> acsListeners;
    ObserverList<IAlarmEventListener> alarmListeners;

    // Sends the event to every listener of its kind; lane 0 or 1 picks the
    // host thread.
    void deliverAcs(const HostAlarmInfo &info, int lane = 0);
    void deliverAlarm(const HostAlarmInfo &info, int lane = 0);
    bool waitDelivered(int timeoutMs);
    void reset();

    // Events for the next access-control listener that registers, handed to
    // it by deliverOnRegistration() before its registration returns.
    void addOnRegistration(const HostAlarmInfo &info);
    void deliverOnRegistration(IACSAlarmEventListener *listener);

private:
    AlarmEventHub();
    HostCallbackThread &lane(int index);

    HostCallbackThread m_first;
    HostCallbackThread m_second;
    std::mutex m_registrationMutex;
    std::vector<HostAlarmInfo> m_onRegistration; // under m_registrationMutex
};

// What the scheme manager answers, as scripted.
struct SchemeScript
{
    int queryResult = -1; // not answered
    QMap<int, AlarmSchemeMatch> matches;
    bool checkAnswer = true;
    int queries = 0;
    int checks = 0;
};

class SchemeState
{
public:
    static SchemeState &instance();
    SchemeScript get() const;
    void set(const SchemeScript &script);
    void countQuery();
    void countCheck();
    void reset();

private:
    mutable std::mutex m_mutex;
    SchemeScript m_script;
};
