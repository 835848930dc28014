#include "AlarmControl.h"

#include <AlarmEvent/HostAlarmDetail.h>

#include "AlarmEvent/AlarmEventHub.h"
#include "HostReset.h"

#include <algorithm>
#include <cstring>

namespace KestravaControl {

namespace {

bool g_hook = addResetHook("alarms", [] {
    AlarmEventHub::instance().reset();
    SchemeState::instance().reset();
});

template <size_t N> void copyText(char (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

QByteArray makeAlarmDetail(const AlarmDetailSpec &spec)
{
    HostAlarmDetail detail;
    std::memset(&detail, 0, sizeof detail);
    detail.iOpenMethod = spec.openMethod;
    copyText(detail.szCardNo, spec.cardNo);
    copyText(detail.szReaderNo, spec.readerNo);
    copyText(detail.szPersonCode, spec.personCode);
    detail.fTemperature = spec.temperature;
    detail.iTemperatureUnit = spec.temperatureUnit;
    detail.byMask = spec.maskWorn ? 1 : 0;
    copyText(detail.szText, spec.text);
    copyText(detail.szPersonName, spec.personName);
    return QByteArray(reinterpret_cast<const char *>(&detail), int(sizeof detail));
}

HostAlarmInfo makeAcsEvent(int code, int64_t device, int channel, int state,
                           const QDateTime &deviceTime, const QByteArray &detail)
{
    HostAlarmInfo info;
    info.strKey = QStringLiteral("acs-%1-%2").arg(device).arg(code);
    info.iEventCode = code;
    info.strSourceID = QStringLiteral("%1$1$0$%2").arg(device).arg(channel);
    info.iState = state;
    info.dtRecvTime = QDateTime::currentDateTime();
    info.iDeviceTime = deviceTime.toSecsSinceEpoch();
    info.baDetail = detail;
    return info;
}

void deliverAcsEvent(const HostAlarmInfo &info, int lane)
{
    AlarmEventHub::instance().deliverAcs(info, lane);
}

void deliverAlarmEvent(const HostAlarmInfo &info, int lane)
{
    AlarmEventHub::instance().deliverAlarm(info, lane);
}

void deliverAcsEventOnRegistration(const HostAlarmInfo &info)
{
    AlarmEventHub::instance().addOnRegistration(info);
}

bool waitAlarmDeliveries(int timeoutMs)
{
    return AlarmEventHub::instance().waitDelivered(timeoutMs);
}

int acsListenerCount()
{
    return AlarmEventHub::instance().acsListeners.count();
}
int alarmListenerCount()
{
    return AlarmEventHub::instance().alarmListeners.count();
}

void setSchemeAnswer(int queryResult, const QMap<int, AlarmSchemeMatch> &matches, bool check)
{
    SchemeScript script;
    script.queryResult = queryResult;
    script.matches = matches;
    script.checkAnswer = check;
    SchemeState::instance().set(script);
}

int schemeQueries()
{
    return SchemeState::instance().get().queries;
}
int schemeChecks()
{
    return SchemeState::instance().get().checks;
}

} // namespace KestravaControl
