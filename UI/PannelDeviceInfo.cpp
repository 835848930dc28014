/*
 * Moves device records so that the source ends in one fixed state, and makes their door list known
 * to Qt's meta-type system. The move constructor and the move assignment list the members one by
 * one, so a new member needs a line in both.
 */
#include "PannelDeviceInfo.h"

#include <utility>

PannelDeviceInfo::PannelDeviceInfo(PannelDeviceInfo &&other) noexcept
    : iPort(other.iPort)
    , devUniqueID(other.devUniqueID)
    , qstrDevName(std::move(other.qstrDevName))
    , qstrDevNum(std::move(other.qstrDevNum))
    , qstrMissed(std::move(other.qstrMissed))
    , strIP(std::move(other.strIP))
    , eVICallStatus(other.eVICallStatus)
    , emDevType(other.emDevType)
    , vecDoorStatus(std::move(other.vecDoorStatus))
{
    // A moved-from std::string has an unspecified value, so clearing is what guarantees the empty
    // state.
    other.qstrDevName.clear();
    other.qstrDevNum.clear();
    other.qstrMissed.clear();
    other.strIP.clear();
    other.vecDoorStatus.clear();
}

PannelDeviceInfo &PannelDeviceInfo::operator=(PannelDeviceInfo &&other) noexcept
{
    // Without this check a self-move would clear the record's own texts and door list below.
    if (this == &other)
        return *this;
    iPort = other.iPort;
    devUniqueID = other.devUniqueID;
    qstrDevName = std::move(other.qstrDevName);
    qstrDevNum = std::move(other.qstrDevNum);
    qstrMissed = std::move(other.qstrMissed);
    strIP = std::move(other.strIP);
    eVICallStatus = other.eVICallStatus;
    emDevType = other.emDevType;
    vecDoorStatus = std::move(other.vecDoorStatus);
    other.qstrDevName.clear();
    other.qstrDevNum.clear();
    other.qstrMissed.clear();
    other.strIP.clear();
    other.vecDoorStatus.clear();
    return *this;
}

void RegisterDoorStatusMetaTypes()
{
    qRegisterMetaType<QPair<int, bool>>("QPair<int,bool>");
    qRegisterMetaType<QVector<QPair<int, bool>>>("QVector<QPair<int,bool> >");
}
