#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

// An access-control or alarm event as the host reports it to its listeners.
struct HostAlarmInfo
{
    QString strKey;
    int32_t iEventCode = 0;
    unsigned char byReserved12[28] = {};
    QString strSourceID; // "devid$unit$unit$channel"
    int32_t iState = 1;  // 1 occurred, 2 disappeared
    unsigned char byReserved52[12] = {};
    QString strSourceText;
    unsigned char byReserved72[16] = {};
    QDateTime dtRecvTime;
    int64_t iDeviceTime = 0; // seconds since 1970 UTC
    QByteArray baDetail;     // a HostAlarmDetail block
    unsigned char byReserved112[264] = {};
    QString strSourceNote;
};
