#pragma once

// Types of the intercom SDK: device kinds, results, the SIP device entry, the
// call-rule record, the notification records of the user agent and of the
// server core, and the callback types through which the SDK reports.
//
// Records with a fixed byte layout keep their fields in offset order (x86-64:
// std::string 32 bytes, std::vector 24 bytes).

#include <cstdint>
#include <string>
#include <vector>

namespace Corvex {

// Kind of a SIP device entry.
enum EM_SIPDEV_TYPE : int32_t {
    EM_SIPDEV_ZELK = 0,           // door station
    EM_SIPDEV_BROM = 1,           // station without doors
    EM_SIPDEV_FENCE = 2,          // fence station
    EM_SIPDEV_QELT = 3,           // management station, no doors
    EM_SIPDEV_VILLA = 4,          // villa station
    EM_SIPDEV_SECOND_CONFIRM = 5, // second-confirmation station
    EM_SIPDEV_APARTMENT_ZELK = 6, // apartment door station
    EM_SIPDEV_FENN = 7,           // the PC's own SIP entry
    EM_SIPDEV_UNKNOWN = 8         // not yet known
};

// Results of the SDK's operations: 0 is success, anything else a failure.
enum EM_SIPRETURN_TYPE : int32_t {
    EM_SIPRETURN_SUCCESS = 0,
    EM_SIPRETURN_FAILED = -1,      // general failure (scripted, or the SIP peer refused)
    EM_SIPRETURN_NOT_STARTED = -2, // the core or user agent is not running
    EM_SIPRETURN_INVALID_PARAM = -3,
    EM_SIPRETURN_REFUSED = -4,   // refused entry (duplicate or not admitted)
    EM_SIPRETURN_NOT_FOUND = -5, // no such entry, client or call
    EM_SIPRETURN_CANCELLED = -6  // ended by StopTalk or Stop while it ran
};

// Why an invitation is declined.
enum RejectReason : int32_t {
    RejectReason_Busy = 1,        // busy, or declined by the operator
    RejectReason_NotCallable = 2, // the device cannot be called
    RejectReason_Timeout = 3      // ring timeout, or the device went offline
};

// Kind of the data handed to a media callback.
enum MediaDataType : int32_t { MediaDataType_Audio = 1 };

// Operation of a SIP device entry request.
enum EM_SIPOPERATE_TYPE : int32_t {
    EM_SIPOPERATE_ADD = 0,
    EM_SIPOPERATE_DELETE = 1,
    EM_SIPOPERATE_MODIFY_IP = 2,
    EM_SIPOPERATE_QUERY_REGISTER = 3
};

// One SIP device entry of the server core, and one request on it (120 bytes).
struct tagSIP_NUMADNDEV_INFO
{
    std::string strSipNum;                        // 0
    EM_SIPDEV_TYPE emDevType = EM_SIPDEV_UNKNOWN; // 32
    std::string strPassword;                      // 40
    std::string strIP;                            // 72
    int64_t iDevUniqueID = 0;                     // 104, the PC's own entry: 0
    int32_t iOperateType = EM_SIPOPERATE_ADD;     // 112, EM_SIPOPERATE_TYPE
    bool bRegistered = false;                     // 116, answer of a registration query
    uint8_t byReserved = 0;                       // 117
};

// A call rule: which stations (or the PC) answer the calls of which callers
// (120 bytes).
struct tagOPERATE_Qelt_RULE_INFO
{
    std::string strRuleId;                     // 0
    std::string strRuleName;                   // 32
    int32_t iOperateType = 0;                  // 64, 0: set the rule
    std::vector<std::string> vecCallerRange;   // 72, the callers the rule covers
    std::vector<std::string> vecAnswerSipNums; // 96, SIP numbers of the answering stations
};

// Fixed size of every text field inside notification data, terminator
// included: a reader may read each field bounded by it.
constexpr int kNotifyTextSize = 64;

// Notification types of the SIP user agent.
enum VtCallNotifyType : int32_t {
    VtCallNotify_Register = 430, // registration result of a client
    VtCallNotify_Invite = 431,   // a device calls the PC
    VtCallNotify_Bye = 432,      // the peer hung up
    VtCallNotify_Answer = 433,   // the peer answered a call the PC placed
    VtCallNotify_Cancel = 434    // the caller gave up before an answer
};

// Data of notification 430.
struct VtRegisterNotifyData
{
    char szServerAddr[kNotifyTextSize]; // 0, "ip:port" the client registered with
    int32_t iRegistered;                // 64, non-zero: registered (online)
    int32_t iStatusCode;                // 68, SIP status of the answer
};

// Data of notification 431.
struct VtInviteNotifyData
{
    char szCallId[kNotifyTextSize];    // 0
    char szRemoteAddr[24];             // 64, the caller's IP address
    char szCallerNum[kNotifyTextSize]; // 88, the caller's SIP number
};

// Data of notifications 432, 433 and 434: the peer's number first. In a bye
// the number is URI-coded: "#" is sent as "%23".
struct VtPeerNotifyData
{
    char szPeerNum[kNotifyTextSize]; // 0
    char szCallId[kNotifyTextSize];  // 64
};

// A notification of the SIP user agent.
struct VtCallNotifyParam
{
    int32_t iNotifyType = 0;              // 0, VtCallNotifyType
    int32_t iDataLen = 0;                 // 4, size of the data
    const void *pNotifyData = nullptr;    // 8, the type's data record
    int64_t iSequence = 0;                // 16, running number of the notification
    int64_t iReserved = 0;                // 24
    const void *pSipTalkClient = nullptr; // 32, the client handle it concerns
};

// Notification types of the server core.
enum ServerCallNotifyType : int32_t {
    ServerCallNotify_DevSipState = 0, // a device's SIP state changed
    ServerCallNotify_CallInfo = 1     // a call the server core handled
};

// Data of server notification 0.
struct tagSIPDEV_STATE_INFO
{
    std::string strSipNum; // 0
    std::string strIP;     // 32
    bool bOnline = false;  // 64
};

// Data of server notification 1.
struct tagCALL_INFO
{
    std::string strCallerNum;     // 0, the calling side
    int64_t iDevUniqueID = 0;     // 32, the device of the call
    std::string strPeerNum;       // 40, the other end of the call
    int64_t iPeerDevUniqueID = 0; // 72
    int32_t iTalkTime = 0;        // 80, duration in seconds
    int32_t iStartTime = 0;       // 84, start, seconds since the epoch
    int32_t iCallStatus = 0;      // 88, 1 success, 2 failed, 3 missed, 4 rejected
};

// A notification of the server core.
struct tagServerCallBackNotifyParam
{
    int32_t iNotifyType = 0;           // 0, ServerCallNotifyType
    int32_t iDataLen = 0;              // 4
    const void *pNotifyData = nullptr; // 8, tagSIPDEV_STATE_INFO or tagCALL_INFO
};

// Callbacks. Each is called on a thread of the SDK, never inside the caller's
// own call into the SDK.
typedef void (*SipTalkNotifyCallBack)(const VtCallNotifyParam &param, void *pUser);
typedef void (*ServerCallNotifyCallBack)(const tagServerCallBackNotifyParam &param, void *pUser);
typedef void (*OperateNumCallBack)(const tagSIP_NUMADNDEV_INFO &info, void *pUser);
// Received media of a talk; pSdk is the user agent that delivers it.
typedef void (*MediaDataCallBack)(void *pSdk, MediaDataType type, char *pData, int iDataLen,
                                  void *pUser);

} // namespace Corvex
