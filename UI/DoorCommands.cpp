#include "DoorCommands.h"

#include "EventRowBuilder.h"
#include "HostDevicePtr.h"
#include "KestravaConstants.h"

#include <DoorManager/IDoorManager.h>
#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/IDeviceManager.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace {

// The texts are the page's: it asks the question and lists the rows.
const char kTextContext[] = "KestravaCenterWidget";

struct ModeCommand
{
    const char *question;
    int doorMode;
    int eventCode;
    const char *detail;
};

const ModeCommand &ModeCommandOf(DoorCommands::Mode mode)
{
    static const ModeCommand kAlwaysOpen = {
        QT_TRANSLATE_NOOP("KestravaCenterWidget", "Are you sure to keep door always open?"),
        DOOR_MODE_ALWAYS_OPEN, EventCode_AlwaysOpen,
        QT_TRANSLATE_NOOP("KestravaCenterWidget", "Always Open")};
    static const ModeCommand kReset = {
        QT_TRANSLATE_NOOP("KestravaCenterWidget", "Are you sure to Reset door status?"),
        DOOR_MODE_NORMAL, EventCode_DoorReset,
        QT_TRANSLATE_NOOP("KestravaCenterWidget", "Manage Get Right of All Doors")};
    return mode == DoorCommands::AlwaysOpen ? kAlwaysOpen : kReset;
}

} // namespace

DoorCommands::DoorCommands(IDoorManager *pDoorManager, TarvelLogic::IDeviceManager *pDeviceManager)
    : m_pDoorManager(pDoorManager), m_pDeviceManager(pDeviceManager)
{
}

QString DoorCommands::Question(Mode mode)
{
    return QCoreApplication::translate(kTextContext, ModeCommandOf(mode).question);
}

void DoorCommands::OpenDoor(int64_t devUniqueID, int iDoorChannelNo) const
{
    if (m_pDoorManager)
        m_pDoorManager->OpenDoor(devUniqueID, iDoorChannelNo, 0, std::string());
}

QVector<EventListInfo_t> DoorCommands::SetMode(Mode mode, const QVector<int64_t> &vecDevIds) const
{
    const ModeCommand &command = ModeCommandOf(mode);
    const QString strDetail = QCoreApplication::translate(kTextContext, command.detail);
    QVector<EventListInfo_t> rows;
    rows.reserve(vecDevIds.size() + 1);
    rows.append(EventRowBuilder::DoorCommandRow(command.eventCode, strDetail, 0, 0));
    int k = 0;
    for (int64_t devUniqueID : vecDevIds) {
        ++k;
        QVector<int> vecChannels;
        AppendDoorChannels(devUniqueID, vecChannels);
        for (int iChannelNo : vecChannels) {
            if (m_pDoorManager)
                m_pDoorManager->SetDoorMode(devUniqueID, iChannelNo, command.doorMode);
        }
        rows.append(EventRowBuilder::DoorCommandRow(command.eventCode, strDetail, devUniqueID, k));
    }
    return rows;
}

void DoorCommands::AppendDoorChannels(int64_t devUniqueID, QVector<int> &doorChannelNos) const
{
    if (!m_pDeviceManager)
        return;
    std::vector<int64_t> vecChannelIds;
    if (m_pDeviceManager->GetChannelIds(devUniqueID, vecChannelIds) == -1)
        return;
    if (m_pDeviceManager->GetDeviceType(devUniqueID) == kHostTypeDoorStation) {
        doorChannelNos.append(0);
        return;
    }
    for (int64_t channelID : vecChannelIds) {
        HostChannelInfo channel;
        if (m_pDeviceManager->GetChannelInfo(channelID, channel) != -1 &&
            channel.iChannelType == HOST_CHANNEL_DOOR)
            doorChannelNos.append(channel.iChannelNo);
    }
}

void DoorCommands::QueryDoorStates(const QVector<PannelDeviceInfo> &vecDevices) const
{
    if (!CanQueryDoorStates())
        return;
    for (const PannelDeviceInfo &device : vecDevices) {
        const HostDevicePtr pDevice = AcquireHostDevice(m_pDeviceManager, device.devUniqueID);
        if (!pDevice || !pDevice->IsOnline() || !IsDoorKind(device.emDevType))
            continue;
        for (const QPair<int, bool> &door : device.vecDoorStatus)
            m_pDoorManager->QueryDoorState(device.devUniqueID, door.first);
    }
}
