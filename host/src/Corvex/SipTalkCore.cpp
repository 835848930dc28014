#include <Corvex/SipTalkCore.h>

namespace Corvex {

class SipTalkCorePrivate
{
};

SipTalkCore::SipTalkCore() : d(new SipTalkCorePrivate) {}

SipTalkCore::~SipTalkCore() = default;

void SipTalkCore::SetLocalIp(const std::string &) {}
void SipTalkCore::SetLocalPort(int) {}
void SipTalkCore::SetUserName(const std::string &) {}
void SipTalkCore::SetPassword(const std::string &) {}
int SipTalkCore::Start()
{
    return EM_SIPRETURN_FAILED;
}
int SipTalkCore::Stop()
{
    return EM_SIPRETURN_SUCCESS;
}
void SipTalkCore::setVICallCallBack(SipTalkNotifyCallBack, void *) {}
const void *SipTalkCore::Register(const std::string &, int)
{
    return nullptr;
}
int SipTalkCore::UnRegister(const void *)
{
    return EM_SIPRETURN_FAILED;
}
int SipTalkCore::StartTalk(const void *, const std::string &, MediaDataCallBack, void *,
                           const std::string &)
{
    return EM_SIPRETURN_FAILED;
}
int SipTalkCore::AcceptTalk(const void *, MediaDataCallBack, void *, const std::string &)
{
    return EM_SIPRETURN_FAILED;
}
int SipTalkCore::RejectTalk(const void *, RejectReason, const std::string &)
{
    return EM_SIPRETURN_FAILED;
}
int SipTalkCore::StopTalk(const void *, const std::string &)
{
    return EM_SIPRETURN_FAILED;
}
int SipTalkCore::SendTalk(const void *, char *, int)
{
    return EM_SIPRETURN_FAILED;
}

} // namespace Corvex
