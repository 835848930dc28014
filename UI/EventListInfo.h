#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

// One row of the access-control and alarm event lists, and the source of the
// host database row that stores it. Built in a local variable by its writer
// and handed to the GUI thread as a copy through a queued signal.
struct EventListInfo_t
{
    int64_t iDeviceID = 0;  // 0: a row the page makes without a device
    int64_t iChannelID = 0; // channel whose name the row shows; 0 none
    int32_t iChannelNo = 0;
    int32_t iIndex = 0; // running number of the rows taken
    int32_t iEventType = 0;
    uint32_t uPersonCode = 0;
    QString strRecvTime;  // "yyyy-MM-dd hh:mm:ss"
    QString strEventTime; // "yyyy-MM-dd hh:mm:ss"
    QString strName;
    QString strDetail;
    bool bAlarmScheme = false;
    bool bHasSourceText = false;
    bool bTypeFlag = false;
    int32_t iListType = 0; // 0 alarm table, 1 not listed, 2 access-event table
    QString strCardNumber;
    QString strReserved;
    int32_t iOpenMethod = 0;
    int32_t iDirection = 0; // 0 none, 1 in, 2 out
    std::string strChannelID;
    std::string strReserved1;
    std::string strSourceText;
    std::string strSourceNote;
    std::string strReserved2;
    std::string strTemperature;
    QString strBlockText;
    QString strBlockName;
};
Q_DECLARE_METATYPE(EventListInfo_t)
