#pragma once

#include <cstdint>
#include <set>
#include <string>

// The device summary GetDeviceInfo reports: its name and its channels.
struct HostDeviceInfo
{
    std::string strName;             // UTF-8
    std::set<int64_t> setChannelIds; // channel unique ids, ascending
};
