#pragma once

#include "KestravaConstants.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

// One row of the page's access-control and alarm event lists, and the source
// of the host database row stored for it. Rows are built on host threads (and
// by the door commands on the GUI thread) and cross to the GUI thread as the
// copy that the queued signal makes. A default row is all zeros, false and
// empty texts; every writer starts from one.
struct EventListInfo_t
{
    int64_t iDeviceID = 0;  // 0: a row the page makes itself, without a device
    int64_t iChannelID = 0; // channel (reader, door) whose name the row shows
    int32_t iChannelNo = 0;
    int32_t iIndex = 0; // running number given when the page takes the row
    int32_t iEventType = 0;
    uint32_t uPersonCode = 0;
    QString strRecvTime;  // "yyyy-MM-dd hh:mm:ss"
    QString strEventTime; // shown in the Time column
    QString strName;      // Device Name column
    QString strDetail;    // Event Detail column
    bool bAlarmScheme = false;
    bool bHasSourceText = false;
    bool bTypeFlag = false;
    int32_t iListType = EventList_Alarm; // EventListType
    QString strCardNumber;
    QString strReserved;
    int32_t iOpenMethod = 0;
    int32_t iDirection = 0; // 0 none, 1 in, 2 out
    std::string strChannelID;
    std::string strReserved1;
    std::string strSourceText; // UTF-8
    std::string strSourceNote; // UTF-8
    std::string strReserved2;
    std::string strTemperature; // UTF-8
    QString strBlockText;
    QString strBlockName;
    // The person of the host database row, looked up where the row is built
    // (a host thread), so that storing it needs no host look-up on the GUI
    // thread: the person text, name and kind of the card's person, or the
    // number and name of the person of uPersonCode.
    QString strStoredPersonText;
    QString strStoredPersonName;
    int32_t iStoredPersonType = 0;
};

Q_DECLARE_METATYPE(EventListInfo_t)

// Registers the row under the name the page's signal carries it by
// ("EventListInfo_t&"), so that a queued emission copies it. Safe to call
// often.
void RegisterEventListInfoMetaType();
