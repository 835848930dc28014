#pragma once

// Scripting and inspection of the host's system services: settings, host
// messages, users, the print log, file admission and the main-form hub.
// For tests and the demo host; module code never includes this.

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QString>
#include <cstdint>

class QObject;

namespace KestravaControl {

// --- Settings (host.ini in the host root) -----------------------------------

// Re-reads the host settings file into QSystem (resetHost does it too).
void reloadSystemSettings();
// Writes one value into the host settings file, e.g. ("System/LocalSipPort",
// "5070"); reloadSystemSettings() then takes it in.
void writeHostSetting(const QString &key, const QString &value);

// --- Host messages (QCommon::QtSendMessage) ---------------------------------

struct SentHostMessage
{
    QObject *receiver = nullptr;
    int msg = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;
};
QList<SentHostMessage> sentHostMessages();

// The event a host message arrives as at its receiver.
class HostMessageEvent : public QEvent
{
public:
    static QEvent::Type eventType();
    HostMessageEvent(int msg, int64_t wParam, int64_t lParam)
        : QEvent(eventType()), msg(msg), wParam(wParam), lParam(lParam)
    {
    }
    int msg;
    int64_t wParam;
    int64_t lParam;
};

// Seconds QCommon::GetDeviceUTCTime answers for a device (default 0).
void setDeviceUtcOffset(int64_t deviceId, int seconds);

// --- Thread timers (ThreadTimer) --------------------------------------------

// Every running thread timer ticks once now, on its own thread; returns once
// each tick has been emitted (slots connected directly have run, queued ones
// are posted), with the number of timers that ticked. A timer's next
// scheduled tick then comes one interval later, so a test that drives the
// timers sees no other tick unless it idles that long.
int tickThreadTimers();
// The intervals, in milliseconds, of the thread timers that are running.
QList<int> runningThreadTimerIntervals();

// --- Logged-in user (UserRoleCommon) ----------------------------------------

// After a reset user 1 "admin" is logged in with every right.
void setLoggedInUser(int64_t userId, const QString &name, uint64_t rights);
// Nobody logged in: LogInUser() is 0 and GetUserInfo fails.
void logOutUser();

// --- Print log (trel::DPrintLog) --------------------------------------------

struct PrintLogLine
{
    int level = 0;
    QString source;
    int line = 0;
    QString function;
    QString tag;
    QString text;
};
// Lines written since the last reset (the newest 10000).
QList<PrintLogLine> printLogLines();
// The host's print-log file.
QString printLogFile();

// --- File admission (ResourceManager::CResourceManager) ---------------------

struct ResourceRequest
{
    QString path;
    bool checkSpace = false;
    int reserveMB = 0;
    int kind = 0;
    int result = 0;
};
// When set, every request of that kind (0 picture, 1 video; -1 every kind)
// is refused as if the disk were full.
void setResourceRefused(int kind, bool refused);
QList<ResourceRequest> resourceRequests();

// --- Main-form hub (SlnMdlMsgToMainFormPlugin) ------------------------------

struct WidgetVisibilityRequest
{
    int state = 0;
    QString number;
};
QList<WidgetVisibilityRequest> widgetVisibilityRequests();
// The main form answers or ignores the ringing call.
void emitControlOpenVIDialog();
void emitIgnoreRinging();

// --- Account values (SystemCommon::AES_Decrypt) -----------------------------

// Enciphers a value the way SystemCommon::AES_Decrypt deciphers it, with the
// account key in force (zero-filled to whole 16-byte blocks).
QByteArray encryptAccountValue(const QByteArray &plain);

} // namespace KestravaControl
