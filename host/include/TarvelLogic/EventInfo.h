#pragma once

#include <cstdint>
#include <string>

namespace TarvelLogic {

// One access-control event row of the host database, as the batch writer
// takes it.
struct _EventInfo
{
    int64_t iChannelID = 0;
    int64_t iDeviceID = 0;
    int32_t iChannelNo = 0;
    std::string strReserved24;
    std::string strPersonText; // UTF-8
    std::string strCardNumber;
    std::string strChannelID;
    int32_t iAlarmScheme = 0; // 1 an alarm scheme applies
    int32_t iEventType = 0;
    std::string strEventTime;
    std::string strRecvTime;
    std::string strPersonName;
    int32_t iOpenMethod = -1;
    int32_t iDirection = -1;
    int32_t iPersonType = 0;
    std::string strTemperature;
    unsigned char byReserved304[9] = {};
    std::string strBlockText;
    std::string strReserved352;
    std::string strReserved384;
};

} // namespace TarvelLogic
