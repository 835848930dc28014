#pragma once

#include <Corvex/CorvexTypes.h>

#include <cstdint>
#include <string>

namespace TarvelModel {

// One intercom device with its SIP number, a row of VideoTalkDevNum.
struct VIDevNumInfo
{
    int64_t nDevUniqueID = 0;
    std::string strSipNum;
    std::string strDevName; // UTF-8
    std::string strDevIP;
    int32_t iDevPort = 0;
    int32_t iReserved108 = 0;
    Corvex::EM_SIPDEV_TYPE emDevType = Corvex::EM_SIPDEV_UNKNOWN;
    std::string strSipPassword;
    unsigned char byReserved152[248] = {};
};

} // namespace TarvelModel
