#pragma once

#include <QString>
#include <cstdint>

// One host user as the rights check sees it.
struct TarvelUserInfo_t
{
    int64_t nUserID = 0;
    QString strUserName;
    // One bit per right; bit 42 allows viewing the video-intercom records.
    uint64_t nRights = 0;
};

class UserRoleCommon
{
public:
    // Id of the user logged in to the host; 0 when nobody is.
    static int64_t LogInUser();

    // The record of a user; false when the user is not known.
    static bool GetUserInfo(int64_t nUserID, TarvelUserInfo_t &info);
};
