#pragma once

#include <AlarmEvent/AlarmSchemeQuery.h>
#include <AlarmEvent/HostAlarmInfo.h>

#include <QByteArray>
#include <QDateTime>
#include <QMap>

#include <cstdint>
#include <string>

// Scripting of the host's access-control and alarm events and of the
// alarm-scheme answers.
namespace KestravaControl {

// The fields of a detail block; the rest of the block stays zero.
struct AlarmDetailSpec
{
    int openMethod = 0;
    std::string cardNo;   // host code page
    std::string readerNo; // decimal text
    std::string personCode;
    float temperature = 0;   // 0 none
    int temperatureUnit = 0; // 0 Celsius, 1 Fahrenheit, 2 Kelvin
    bool maskWorn = true;
    std::string text;       // UTF-8
    std::string personName; // local 8-bit
};

// A whole detail block (texts longer than their fields are cut).
QByteArray makeAlarmDetail(const AlarmDetailSpec &spec);

// An event of the device's channel ("device$1$0$channel"), received now.
HostAlarmInfo makeAcsEvent(int code, int64_t device, int channel, int state = 1,
                           const QDateTime &deviceTime = QDateTime::currentDateTimeUtc(),
                           const QByteArray &detail = QByteArray());

// Hands the event to every listener of its kind on a host thread; lane 0 or
// 1 picks one of two host threads, so two events can be handled at once.
void deliverAcsEvent(const HostAlarmInfo &info, int lane = 0);
void deliverAlarmEvent(const HostAlarmInfo &info, int lane = 0);
bool waitAlarmDeliveries(int timeoutMs = 5000);
// Hands the event to the next access-control listener that registers, on a
// host thread, at once: AddACSListener returns when the listener has handled
// it. The host may call a listener at any moment after its registration;
// this is the earliest.
void deliverAcsEventOnRegistration(const HostAlarmInfo &info);

int acsListenerCount();
int alarmListenerCount();

// What AlarmSchemeManager answers: QuerySchemes gives queryResult and, when
// it is 0, the matches; CheckEvent gives check. By default no scheme answers.
void setSchemeAnswer(int queryResult, const QMap<int, AlarmSchemeMatch> &matches, bool check);
int schemeQueries();
int schemeChecks();

} // namespace KestravaControl
