#pragma once

#include "EventListInfo.h"

#include <TarvelModel/AcsReaderInfo.h>
#include <TarvelModel/Person.h>

#include <QString>

#include <cstdint>

struct HostAlarmInfo;

// Turns what the host reports into event rows: access-control events and
// alarms, a device gone offline, the answers to door commands, and the rows
// that record the operator's door commands. Each builder fills a row in
// place and says whether there is one to emit; the page emits it. Every
// function may run on any thread: it reads the host's services and touches
// nothing of the page. bRemoteDoorTexts is the page's switch that chooses
// some door texts (set once the page has taken a row).
namespace EventRowBuilder {

// An access-control event; false when it makes no row.
bool AcsEventRow(const HostAlarmInfo &info, bool bRemoteDoorTexts, EventListInfo_t *pRow);
// An access-control alarm (codes 200 to 299, but 212); false when it makes
// no row.
bool AcsAlarmRow(const HostAlarmInfo &info, bool bRemoteDoorTexts, EventListInfo_t *pRow);
// The row of a device the host reports offline.
EventListInfo_t DeviceOfflineRow(int64_t devUniqueID);
// The answer to a remote open (bOpen) or close of a door; false when it makes
// no row (an open that succeeded, no device).
bool DoorResultRow(bool bOpen, int iResult, int64_t devUniqueID, int iChannelNo,
                   bool bRemoteDoorTexts, EventListInfo_t *pRow);
// A door command over the checked doors: the summary row (device 0, now), or
// the row of the k-th device, k seconds later.
EventListInfo_t DoorCommandRow(int iEventCode, const QString &strDetail, int64_t devUniqueID,
                               int iSecondsLater);

// The device's name, or "device/channel" for its channel iNo of the kind,
// with the channel's id; iNo -1 names the device alone. Returns 0.
int NameByUniqueIDAndChnType(int iNo, int64_t iUniqueID, int64_t *pChannelID, QString *pName,
                             int iChnType);
// The reader names and orientation of a door channel.
bool DoorReaderNames(int64_t iDoorChannelID, TarvelModel::_AcsReaderInfo &info);
// The card number padded as the host's card configuration asks.
QString FormatCardNumber(QString strCard);
bool IsDuressCard(QString strCard, const TarvelModel::_PERSON &person);

// The local time, iSecondsLater on, as event rows show it.
QString NowText(int iSecondsLater = 0);

} // namespace EventRowBuilder
