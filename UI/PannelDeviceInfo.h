#pragma once

#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>
#include <string>

#include <Corvex/CorvexTypes.h>

// Call status of an intercom device.
enum VICallStatus_e {
    VICallStatus_Offline = 1,      // the host reports the device offline
    VICallStatus_Unregistered = 2, // online, not registered for SIP
    VICallStatus_Ready = 3,        // ready for calls
};

// One intercom device as the page lists it and the panel draws it. The door
// list holds one (door channel number, open) pair per door, in the host's
// channel order.
struct PannelDeviceInfo
{
    int32_t iPort = 0;
    int64_t devUniqueID = 0;
    QString qstrDevName;
    QString qstrDevNum = QStringLiteral("###");
    QString qstrMissed;
    std::string strIP;
    VICallStatus_e eVICallStatus = VICallStatus_Offline;
    Corvex::EM_SIPDEV_TYPE emDevType = Corvex::EM_SIPDEV_UNKNOWN;
    QVector<QPair<int, bool>> vecDoorStatus;

    PannelDeviceInfo() = default;
    PannelDeviceInfo(const PannelDeviceInfo &) = default;
    PannelDeviceInfo &operator=(const PannelDeviceInfo &) = default;
    // A moved-from record keeps its numbers and has empty texts, IP address
    // and door list (Qt's own move assignment would swap them instead).
    PannelDeviceInfo(PannelDeviceInfo &&other) noexcept;
    PannelDeviceInfo &operator=(PannelDeviceInfo &&other) noexcept;
};

// Registers the door pair "QPair<int,bool>" and the door list with the
// meta-type system, for QVariant data and queued signals. Safe to call often.
void RegisterDoorStatusMetaTypes();
