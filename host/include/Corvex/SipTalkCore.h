#pragma once

#include <Corvex/CorvexTypes.h>

#include <memory>
#include <string>

namespace Corvex {

class SipTalkCorePrivate;

// The PC's SIP user agent: registers SIP clients with the server, receives
// invitations, byes and cancellations, places, answers, declines and ends
// calls, and carries the talk's audio.
//
// Notifications (430 to 434) come through the callback on the agent's own
// thread; received audio comes through the talk's media callback on a media
// thread. Every stop operation joins the thread it ends before it returns,
// so no callback of what it ended arrives afterwards. Thread-safe.
class SipTalkCore
{
public:
    SipTalkCore();
    ~SipTalkCore();

    void SetLocalIp(const std::string &strLocalIp);
    void SetLocalPort(int iLocalPort);
    void SetUserName(const std::string &strUserName);
    void SetPassword(const std::string &strPassword);

    // 0 when running (also when it already ran).
    int Start();
    // Ends every talk and client and joins every thread. Safe when stopped.
    int Stop();

    // Notifications 430 to 434 go to pCallBack; null removes it (and no call
    // of the old one runs after this returns).
    void setVICallCallBack(SipTalkNotifyCallBack pCallBack, void *pUser);

    // A new client that registers with the server at the address; the result
    // comes later as notification 430. Null on failure.
    const void *Register(const std::string &strServerIp, int iServerPort);
    // Ends the client, its talks and a registration result still to come.
    int UnRegister(const void *pSipTalkClient);

    // Places a call and waits for the peer's answer; 0 when the talk stands,
    // after which received audio goes to pCallBack (the peer's acceptance also
    // comes as notification 433). StopTalk (or Stop) from another thread ends
    // the wait early: the call then answers what the peer answered, but no
    // talk stands. One call per peer at a time.
    int StartTalk(const void *pSipTalkClient, const std::string &strPeerNum,
                  MediaDataCallBack pCallBack, void *pUser, const std::string &strLocalIp);
    // Answers the standing invitation of strPeerNum; 0 when the talk stands.
    // Without such an invitation (never made, cancelled, declined) it fails.
    int AcceptTalk(const void *pSipTalkClient, MediaDataCallBack pCallBack, void *pUser,
                   const std::string &strPeerNum);
    // Declines the standing invitation of strNum; fails when there is none.
    int RejectTalk(const void *pSipTalkClient, RejectReason emReason, const std::string &strNum);
    // Ends the talk with strNum, or its set-up, and joins its media thread.
    int StopTalk(const void *pSipTalkClient, const std::string &strNum);
    // Sends one frame of microphone audio to the peer of the standing talk.
    int SendTalk(const void *pSipTalkClient, char *pData, int iDataLen);

    SipTalkCore(const SipTalkCore &) = delete;
    SipTalkCore &operator=(const SipTalkCore &) = delete;

private:
    friend class SipTalkCorePrivate;
    std::shared_ptr<SipTalkCorePrivate> d; // shared with the SDK's own threads
};

} // namespace Corvex
