#pragma once

#include <Corvex/CorvexTypes.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <vector>

namespace KestravaControl {

// One call the module made on the intercom SDK, with its arguments.
// Operations: "Start", "Stop", "Register", "UnRegister", "StartTalk",
// "AcceptTalk", "RejectTalk", "StopTalk" (user agent); "ServerInit",
// "ServerStart", "ServerStop" (server core). SendTalk is only counted.
struct SdkCall
{
    QString operation;
    const void *client = nullptr; // the client handle it used or (Register) got
    QString number;               // peer number (talk operations)
    QString ip;                   // Register: server address; StartTalk: local address; ServerInit
    int port = 0;                 // Register, ServerInit
    int reason = 0;               // RejectTalk: the Corvex::RejectReason
    int result = 0;               // what the SDK answered (Register: 0 with a handle)
    Qt::HANDLE thread = nullptr;  // the calling thread
};

// One OperateOneSipDev request as the module made it, and its result.
struct SdkEntryOperation
{
    Corvex::tagSIP_NUMADNDEV_INFO request;
    int result = 0;
};

// The user agent's settings as the module gave them (the newest live agent).
struct SdkUserAgentSettings
{
    QString localIp;
    int localPort = 0;
    QString userName;
    QString password;
    bool running = false;
};

// Scripting and inspection of the intercom SDK stand-in. Everything here is
// thread-safe; the simulated-device operations deliver their notification on
// the SDK's thread and return once the module's callback has returned (false
// when nothing could be delivered in time, e.g. the SDK is not running).
// resetHost() stops every SDK thread and drops all state and scripts.
namespace SdkControl {

enum class RegisterAnswer { Online, Offline, None };

// --- scripted answers ----------------------------------------------------
// Results of the user agent's Start, in order; 0 once they are used up.
void setStartResults(const QVector<int> &results);
// Register gives no handle while set.
void setRegisterFails(bool fails);
// The registration result (notification 430) that follows Register, and its
// delay (default: online after 20 ms). None sends no result at all.
void setRegisterAnswer(RegisterAnswer answer, int delayMs = 20);
// While held, that result waits until the hold is released, and goes out at
// once then (a result for a client unregistered meanwhile is dropped): a test
// decides when the answer comes, e.g. after it has made its signal counter.
void holdRegisterAnswers(bool hold);
int heldRegisterAnswers(); // results waiting at the hold now
// StartTalk waits delayMs for the peer (StopTalk ends the wait) and then
// answers result (default 0 at once).
void setStartTalkResult(int result, int delayMs = 0);
// While held, StartTalk waits on entry, before the SDK holds the call (at
// most ten seconds); releasing lets the held calls go on.
void holdStartTalk(bool hold);
int heldStartTalks(); // calls waiting at the hold now
bool waitForHeldStartTalk(int timeoutMs = 5000);
// While held, the server core's look-up of the device's number waits (at most
// ten seconds), as if its lock were taken; 0 releases.
void holdNumberLookUp(qint64 devUniqueID);
int heldNumberLookUps();
bool waitForHeldNumberLookUp(int timeoutMs = 5000);
// AcceptTalk's answer for a standing invitation (default 0).
void setAcceptTalkResult(int result);
// While on, the server core reports each device call to the PC once it ends
// (cancelled, declined, or hung up after an answer) as call information
// (type 1): the device's number and id, the PC's own number as the other end,
// start, talk time and result (1 success, 2 failed: declined as not callable,
// 3 missed: cancelled or timed out, 4 rejected: declined as busy). An ending
// by a simulated device returns once its report was delivered; one by the
// module's call comes later. Off by default; the demo host turns it on, so
// that missed calls reach the page as they would from a real server.
void setReportHandledCalls(bool report);
// The server core refuses to add an entry with this number.
void refuseSipNumber(const QString &number, bool refuse = true);
// A device's SIP registration with the server, as a registration query
// answers it. Silent: reportDeviceSipState() also notifies.
void setDeviceRegistered(const QString &number, bool registered);
bool isDeviceRegistered(const QString &number);

// --- simulated devices (user agent notifications) ------------------------
// 431: the device calls the PC; the invitation stands until it is answered,
// declined, cancelled or hung up.
bool deviceInvites(const QString &number, int timeoutMs = 5000);
// 434: the device gives up before an answer.
bool deviceCancels(const QString &number, int timeoutMs = 5000);
// 432: the device hangs up; its talk ends (media thread joined) first. The
// number goes out coded, "#" as "%23".
bool deviceHangsUp(const QString &number, int timeoutMs = 5000);
// Any other notification (433: the peer answered), the number at byte 0.
bool sendNotification(int type, const QString &number, int timeoutMs = 5000);
// A notification exactly as given, as a faulty or foreign SDK build may send
// it: the data in a buffer of its own size (a null array: no data pointer),
// the length the record states (-1: the data's size) and the client handle
// (null: none).
bool sendRawNotification(int type, const QByteArray &data, int dataLen = -1,
                         const void *client = nullptr, int timeoutMs = 5000);

// --- server core notifications -------------------------------------------
// Type 0: the device's SIP state; also sets its registration.
bool reportDeviceSipState(const QString &number, bool online, int timeoutMs = 5000);
// Type 1: a call that the server core handled.
bool reportCallInfo(const Corvex::tagCALL_INFO &info, int timeoutMs = 5000);
// The same two records with a stated length other than their size, and a SIP
// state whose online byte holds any value; nothing else is changed.
bool reportCallInfoWithLength(const Corvex::tagCALL_INFO &info, int dataLen, int timeoutMs = 5000);
bool reportDeviceSipStateByte(const QString &number, unsigned char onlineByte, int dataLen = -1,
                              int timeoutMs = 5000);

// --- inspection ------------------------------------------------------------
QVector<SdkCall> calls(const QString &operation = QString());
int callCount(const QString &operation);
bool waitForCallCount(const QString &operation, int count, int timeoutMs = 5000);
int sendTalkCount();    // every SendTalk call
qint64 sendTalkBytes(); // bytes of the frames sent in a standing talk

QVector<SdkEntryOperation> entryOperations();
std::vector<Corvex::tagSIP_NUMADNDEV_INFO> entries();   // the server core's current entries
std::vector<Corvex::tagOPERATE_Qelt_RULE_INFO> rules(); // every rule handed over, in order
bool serverRunning();
int serverCallbackCount(); // registered call and SIP-number callbacks

SdkUserAgentSettings userAgent();
int userAgentCount();             // live user agents
int clientCount();                // registered clients of the live agents
QStringList standingTalks();      // peer numbers
QStringList talksInSetUp();       // StartTalk still waiting for the peer
QStringList pendingInvitations(); // peer numbers
int mediaFrameCount();            // frames handed to media callbacks
Qt::HANDLE mediaThread();         // the thread of the latest frame
int mediaThreadsRunning();        // media threads not ended yet (a joined one has)
bool waitForMediaFrames(int count, int timeoutMs = 5000);

} // namespace SdkControl
} // namespace KestravaControl
