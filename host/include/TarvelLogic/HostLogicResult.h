#pragma once

#include <cstdint>
#include <string>

namespace TarvelLogic {

// Message numbers the host hands to ITarvelLogicObserver.
enum HostLogicMsgType {
    LOGIC_MSG_DEVICE_DELETED = 1020,
    LOGIC_MSG_DEVICE_MODIFIED = 1021,
    LOGIC_MSG_DEVICE_ONLINE_STATE = 1041,
    LOGIC_MSG_OPEN_DOOR = 1159,
    LOGIC_MSG_CLOSE_DOOR = 1160,
    LOGIC_MSG_DOOR_STATE = 1163,
};

// Head of every result handed to ITarvelLogicObserver::OnLogicResult. The
// message number says which of the derived records the pointer really is.
struct HostLogicResult
{
    int32_t iReserved0 = 0;
    int32_t iReserved4 = 0;
    int32_t iReserved8 = 0;
    int32_t iMsgType = 0; // HostLogicMsgType
    int32_t iReserved16 = 0;
    int32_t iResult = 0; // 0 success
    int64_t iReserved24 = 0;
    int64_t iDevUniqueID = -1; // -1 none
};

// 1020: a device was deleted.
struct HostDeviceDeletedResult : HostLogicResult
{
    int32_t iDeviceType = 0;
};

// 1021: a device's name or address changed.
struct HostDeviceModifiedResult : HostLogicResult
{
    std::string strDevName; // UTF-8
    std::string strDevIP;
    int32_t iDevPort = 0;
};

// 1159 (open), 1160 (close) and 1163 (state) of one door channel.
struct HostDoorResult : HostLogicResult
{
    int32_t iChannelNo = 0;
    bool bDoorOpen = false; // 1163 only
};

// A device event handed to ITarvelLogicObserver::NotifyEvent; 1041 carries
// the device's new online state.
struct HostLogicMessage
{
    int32_t iReserved0 = 0;
    int32_t iReserved4 = 0;
    int32_t iReserved8 = 0;
    int32_t iMsgType = 0; // HostLogicMsgType
    int32_t iReserved16 = 0;
    int32_t iReserved20 = 0;
    int64_t iReserved24 = 0;
    int64_t iDevUniqueID = 0;
    bool bOnline = false;
};

} // namespace TarvelLogic
