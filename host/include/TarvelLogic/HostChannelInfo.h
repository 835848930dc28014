#pragma once

#include <cstdint>

// One channel of a host device as GetChannelInfo reports it.
struct HostChannelInfo
{
    int64_t iChannelID = 0;   // channel unique id
    int64_t iDevUniqueID = 0; // owning device
    int64_t iReserved16 = 0;
    char szChannelName[256] = {}; // NUL-terminated UTF-8
    int32_t iChannelNo = 0;
    int32_t iChannelType = 0; // HostChannelType
};

// Channel kinds of the host: readers and doors of access-capable devices.
enum HostChannelType { HOST_CHANNEL_READER = 3, HOST_CHANNEL_DOOR = 6 };
