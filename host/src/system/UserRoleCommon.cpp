#include "system/UserRoleCommon.h"

#include "SystemState.h"

int64_t UserRoleCommon::LogInUser()
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    return s.userLoggedIn ? s.userId : 0;
}

bool UserRoleCommon::GetUserInfo(int64_t nUserID, TarvelUserInfo_t &info)
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    if (!s.userLoggedIn || nUserID != s.userId)
        return false;
    info.nUserID = s.userId;
    info.strUserName = s.userName;
    info.nRights = s.userRights;
    return true;
}
