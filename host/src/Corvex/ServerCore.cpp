#include <Corvex/CVideoIntercomServerCore.h>

namespace Corvex {

class ServerCorePrivate
{
};

CVideoIntercomServerCore::CVideoIntercomServerCore() : d(new ServerCorePrivate) {}

CVideoIntercomServerCore::~CVideoIntercomServerCore() = default;

CVideoIntercomServerCore *CVideoIntercomServerCore::Instance(int)
{
    static CVideoIntercomServerCore core;
    return &core;
}

int CVideoIntercomServerCore::Init(std::string, int)
{
    return EM_SIPRETURN_FAILED;
}
int CVideoIntercomServerCore::Start()
{
    return EM_SIPRETURN_FAILED;
}
int CVideoIntercomServerCore::Stop()
{
    return EM_SIPRETURN_SUCCESS;
}
void CVideoIntercomServerCore::setVICallCallBack(ServerCallNotifyCallBack, void *) {}
void CVideoIntercomServerCore::delVICallCallBack(void *) {}
void CVideoIntercomServerCore::setOperateNumCallBack(OperateNumCallBack, void *) {}
int CVideoIntercomServerCore::OperateOneSipDev(tagSIP_NUMADNDEV_INFO &)
{
    return EM_SIPRETURN_FAILED;
}
int CVideoIntercomServerCore::OperateQeltRule(tagOPERATE_Qelt_RULE_INFO &)
{
    return EM_SIPRETURN_FAILED;
}
bool CVideoIntercomServerCore::GetNumForDevId(int64_t, std::string &)
{
    return false;
}
bool CVideoIntercomServerCore::GetDevIdForNum(const std::string &, int64_t &)
{
    return false;
}
bool CVideoIntercomServerCore::GetClientNumForId(int, std::string &)
{
    return false;
}

} // namespace Corvex
