#pragma once

#include <cstdint>

// The binary detail block carried in HostAlarmInfo::baDetail (little-endian,
// fields at fixed byte positions). A block shorter than the whole record
// carries no detail.
struct HostAlarmDetail
{
    unsigned char byReserved0[28];
    int32_t iOpenMethod;
    char szCardNo[32]; // host code page, NUL-terminated
    unsigned char byReserved64[64];
    char szReaderNo[32]; // decimal text
    char szPersonCode[32];
    unsigned char byReserved192[80];
    float fTemperature;       // 0 none
    int32_t iTemperatureUnit; // 0 Celsius, 1 Fahrenheit, 2 Kelvin
    uint8_t byMask;           // 0 no mask worn
    char szText[20];          // UTF-8, NUL-terminated
    char szPersonName[64];    // local 8-bit, NUL-terminated
};
