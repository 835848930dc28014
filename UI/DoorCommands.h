#pragma once

#include "EventListInfo.h"
#include "PannelDeviceInfo.h"

#include <QString>
#include <QVector>

#include <cstdint>

class IDoorManager;
namespace TarvelLogic {
class IDeviceManager;
}

// The page's commands to the doors of its devices, over the host's door and
// device managers: opening one door, setting the mode of every door of some
// devices and asking the door states of the devices shown. The door manager
// answers later, on a host thread, to the page as its observer. What a
// command has to report comes back as event rows, which the page emits;
// asking the operator first is the page's part. Holds no state of its own,
// so it is made over the managers where it is needed.
class DoorCommands
{
public:
    // The two commands over all doors of the checked door devices.
    enum Mode {
        AlwaysOpen, // doors kept open
        Reset,      // doors back to normal
    };

    DoorCommands(IDoorManager *pDoorManager, TarvelLogic::IDeviceManager *pDeviceManager);

    // The question the operator confirms before the mode command, translated.
    static QString Question(Mode mode);

    void OpenDoor(int64_t devUniqueID, int iDoorChannelNo) const;

    // Sets the mode on every door of the devices, in their order, and gives
    // the rows that record the command: first one row without a device for
    // the alarm list, then the k-th device's row for the host database, k
    // seconds after the first. A device without doors gets its row as well.
    QVector<EventListInfo_t> SetMode(Mode mode, const QVector<int64_t> &vecDevIds) const;

    // Appends the device's door channel numbers: a door station has the one
    // door 0, any other device its channels of the door type.
    void AppendDoorChannels(int64_t devUniqueID, QVector<int> &doorChannelNos) const;

    // Whether the door states can be asked: both managers are there.
    bool CanQueryDoorStates() const { return m_pDoorManager && m_pDeviceManager; }

    // Asks the state of each door in the door lists of the devices that are
    // online and of a kind with doors; devices the host does not know are
    // skipped. The states come back as the door manager's answers.
    void QueryDoorStates(const QVector<PannelDeviceInfo> &vecDevices) const;

private:
    IDoorManager *m_pDoorManager;
    TarvelLogic::IDeviceManager *m_pDeviceManager;
};
