// Door control of the page: remote opening, always-open and reset of the
// checked doors, the door-state poll and the host's device and door results.
#include "KestravaCenterWidget.h"
#include "ui_KestravaCenterWidget.h"

#include "KestravaPannelView.h"

#include <DoorManager/IDoorManager.h>
#include <KvGUI/KvMessageBox.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/IDevice.h>
#include <TarvelLogic/IDeviceManager.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QStandardItem>

#include <algorithm>

using Kestrava::g_hostServiceTable;

namespace {

const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// Item roles of the host device tree.
const int kRoleDeviceID = 1057;
const int kRoleNodeType = 1058;
const int kRoleDeviceKind = 1059;
const int kNodeTypeDevice = 2;

// Host device type of a door station with its one door on channel 0.
const int kHostTypeDoorStation = 10;

bool isDoorKind(int kind)
{
    switch (kind) {
    case Corvex::EM_SIPDEV_ZELK:
    case Corvex::EM_SIPDEV_FENCE:
    case Corvex::EM_SIPDEV_VILLA:
    case Corvex::EM_SIPDEV_SECOND_CONFIRM:
    case Corvex::EM_SIPDEV_APARTMENT_ZELK:
        return true;
    default:
        return false;
    }
}

QString pageTr(const char *text)
{
    return QCoreApplication::translate("KestravaCenterWidget", text);
}

QString nowText(int secondsLater = 0)
{
    return QDateTime::currentDateTime().addSecs(secondsLater).toString(QLatin1String(kTimeFormat));
}

// One of the two commands over the checked door devices.
struct DoorModeCommand
{
    const char *question;
    int mode;
    int eventCode;
    const char *detail;
};

const DoorModeCommand kAlwaysOpen = {
    QT_TRANSLATE_NOOP("KestravaCenterWidget", "Are you sure to keep door always open?"),
    DOOR_MODE_ALWAYS_OPEN, 20001, QT_TRANSLATE_NOOP("KestravaCenterWidget", "Always Open")};

const DoorModeCommand kDoorReset = {
    QT_TRANSLATE_NOOP("KestravaCenterWidget", "Are you sure to Reset door status?"),
    DOOR_MODE_NORMAL, 20002,
    QT_TRANSLATE_NOOP("KestravaCenterWidget", "Manage Get Right of All Doors")};

// Asks the operator, sets the mode of every door of the devices and records
// the command: one summary row for the alarm list, then one row per device
// for the host database, each a second after the one before.
void RunDoorModeCommand(KestravaCenterWidget &page, const QVector<int64_t> &vecDevIds,
                        const DoorModeCommand &command)
{
    const QString strPrompt = pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Prompt"));
    if (vecDevIds.isEmpty()) {
        KvGUI::KvMessageBox::ShowInformation(
            &page, strPrompt,
            pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Please select door first.")),
            KvGUI::KvMessageBox::Acknowledge);
        return;
    }
    // The question is modal: the host may unload or delete the page before
    // the operator answers.
    const QPointer<KestravaCenterWidget> self(&page);
    const int iAnswer = KvGUI::KvMessageBox::ShowInformation(
        &page, strPrompt, pageTr(command.question),
        KvGUI::KvMessageBox::Confirm | KvGUI::KvMessageBox::Cancel);
    if (!KestravaCenterWidget::StillRunning(self, "RunDoorModeCommand"))
        return;
    if (iAnswer != KvGUI::KvMessageBox::Confirm)
        return;

    EventListInfo_t row;
    row.iDeviceID = 0;
    row.iEventType = command.eventCode;
    row.strRecvTime = nowText();
    row.strEventTime = row.strRecvTime;
    row.strName = pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Selected ACS Control"));
    row.strDetail = pageTr(command.detail);
    row.iListType = EventList_Alarm;
    emit page.SignalLoadDoorEventInfo(row);

    IDoorManager *pDoorManager = g_hostServiceTable.m_pDoorManager;
    int k = 0;
    for (int64_t devUniqueID : vecDevIds) {
        ++k;
        QVector<int> vecChannels;
        page.GetDevChl(devUniqueID, vecChannels);
        for (int iChannelNo : vecChannels) {
            if (pDoorManager)
                pDoorManager->SetDoorMode(devUniqueID, iChannelNo, command.mode);
        }
        row.iDeviceID = devUniqueID;
        row.strRecvTime = nowText(k);
        row.strEventTime = row.strRecvTime;
        emit page.SignalLoadDoorEventInfo(row);
    }
}

} // namespace

void KestravaCenterWidget::OnOpenDoorClicked(const int64_t devUniqueID, const int64_t iDoorChnNo)
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    if (IDoorManager *pDoorManager = g_hostServiceTable.m_pDoorManager)
        pDoorManager->OpenDoor(devUniqueID, static_cast<int>(iDoorChnNo), 0, std::string());
}

void KestravaCenterWidget::OnAlwaysOpen()
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    QVector<int64_t> vecDevIds;
    GetCheckedDoorDevices(vecDevIds);
    RunDoorModeCommand(*this, vecDevIds, kAlwaysOpen);
}

void KestravaCenterWidget::OnDoorReset()
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    QVector<int64_t> vecDevIds;
    GetCheckedDoorDevices(vecDevIds);
    RunDoorModeCommand(*this, vecDevIds, kDoorReset);
}

void KestravaCenterWidget::GetDevChl(int64_t devUniqueID, QVector<int> &doorChannelNos)
{
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    if (!pDeviceManager)
        return;
    std::vector<int64_t> vecChannelIds;
    if (pDeviceManager->GetChannelIds(devUniqueID, vecChannelIds) == -1)
        return;
    if (pDeviceManager->GetDeviceType(devUniqueID) == kHostTypeDoorStation) {
        doorChannelNos.append(0);
        return;
    }
    for (int64_t channelID : vecChannelIds) {
        HostChannelInfo channel;
        if (pDeviceManager->GetChannelInfo(channelID, channel) != -1 &&
            channel.iChannelType == HOST_CHANNEL_DOOR)
            doorChannelNos.append(channel.iChannelNo);
    }
}

void KestravaCenterWidget::OnGetDoorStatus()
{
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    IDoorManager *pDoorManager = g_hostServiceTable.m_pDoorManager;
    if (!pDeviceManager || !pDoorManager)
        return;
    RefreshIfStale();
    trel::DMutexLocker lock(m_nodeMutex);
    // Only the cells of the page shown draw door states.
    for (const PannelDeviceInfo &device : qAsConst(m_vecPageDevices)) {
        TarvelLogic::IDevice *pDevice = pDeviceManager->GetDevice(device.devUniqueID);
        if (!pDevice)
            continue;
        const bool bOnline = pDevice->IsOnline();
        pDevice->Release();
        if (!bOnline || !isDoorKind(device.emDevType))
            continue;
        for (const QPair<int, bool> &door : device.vecDoorStatus)
            pDoorManager->QueryDoorState(device.devUniqueID, door.first);
    }
}

void KestravaCenterWidget::OnSetDoorState(int64_t devUniqueID, QPair<int, bool> pairDoorChnStatus)
{
    RefreshIfStale();
    PannelDeviceInfo *device = FindDevice(devUniqueID);
    if (!device)
        return;
    auto door = std::find_if(device->vecDoorStatus.begin(), device->vecDoorStatus.end(),
                             [&pairDoorChnStatus](const QPair<int, bool> &pair) {
                                 return pair.first == pairDoorChnStatus.first;
                             });
    if (door == device->vecDoorStatus.end())
        return;
    *door = pairDoorChnStatus;
    if (!isDoorKind(device->emDevType))
        return;
    // The device panel redraws the device's door buttons.
    ui->deviceDisplayWidget->onVIDoorStateChanage(devUniqueID, device->vecDoorStatus);
}

void KestravaCenterWidget::GetCheckedDoorDevices(QVector<int64_t> &vecDevIds)
{
    if (!m_pTreeCtrl)
        return;
    const QList<QStandardItem *> items = m_pTreeCtrl->GetAllCheckedItem();
    for (const QStandardItem *item : items) {
        if (!item || item->data(kRoleNodeType).toInt() != kNodeTypeDevice)
            continue;
        if (!isDoorKind(item->data(kRoleDeviceKind).toInt()))
            continue;
        vecDevIds.append(item->data(kRoleDeviceID).toLongLong());
    }
}

int KestravaCenterWidget::OnLogicResult(const TarvelLogic::HostLogicResult *pResult)
{
    if (!pResult)
        return 0;
    const int64_t devUniqueID = pResult->iDevUniqueID;
    switch (pResult->iMsgType) {
    case TarvelLogic::LOGIC_MSG_DEVICE_DELETED: {
        const auto *pDeleted = static_cast<const TarvelLogic::HostDeviceDeletedResult *>(pResult);
        emit sgnDelDevResponse(pResult->iResult, devUniqueID, pDeleted->iDeviceType, true);
        trel::DMutexLocker lock(m_offlineMutex);
        m_setOfflineAcsDevices.remove(devUniqueID);
        break;
    }
    case TarvelLogic::LOGIC_MSG_DEVICE_MODIFIED: {
        if (pResult->iResult != 0)
            break;
        const auto *pModified = static_cast<const TarvelLogic::HostDeviceModifiedResult *>(pResult);
        emit sgnModifyDevice(devUniqueID, pModified->strDevName, pModified->strDevIP,
                             pModified->iDevPort);
        break;
    }
    case TarvelLogic::LOGIC_MSG_OPEN_DOOR:
    case TarvelLogic::LOGIC_MSG_CLOSE_DOOR: {
        if (devUniqueID == -1)
            break;
        const bool bOpen = pResult->iMsgType == TarvelLogic::LOGIC_MSG_OPEN_DOOR;
        if (bOpen && pResult->iResult == 0)
            break;
        const auto *pDoor = static_cast<const TarvelLogic::HostDoorResult *>(pResult);
        EventListInfo_t row;
        row.iDeviceID = devUniqueID;
        row.iChannelNo = pDoor->iChannelNo;
        GetNameByUniqueID(pDoor->iChannelNo, devUniqueID, &row.iChannelID, &row.strName, false);
        row.strEventTime = nowText();
        row.bTypeFlag = false;
        const char *pszDetail = nullptr;
        if (bOpen) {
            row.iEventType = 10003;
            row.iListType = EventList_Hidden;
            pszDetail = QT_TRANSLATE_NOOP("QObject", "Open Door Failed");
        } else if (pResult->iResult != 0) {
            row.iEventType = 10001;
            row.iListType = EventList_Hidden;
            pszDetail = QT_TRANSLATE_NOOP("QObject", "Close Door Failed");
        } else if (m_iDoorTextMode.load() != 0) {
            row.iEventType = 10005;
            row.iListType = EventList_AccessCtl;
            pszDetail = QT_TRANSLATE_NOOP("QObject", "Remote Close");
        } else {
            row.iEventType = 10004;
            row.iListType = EventList_AccessCtl;
            pszDetail = QT_TRANSLATE_NOOP("QObject", "Manage Close All Doors ");
        }
        row.strDetail = QCoreApplication::translate("QObject", pszDetail);
        emit SignalLoadDoorEventInfo(row);
        break;
    }
    case TarvelLogic::LOGIC_MSG_DOOR_STATE: {
        if (pResult->iResult != 0 || devUniqueID == -1)
            break;
        const auto *pDoor = static_cast<const TarvelLogic::HostDoorResult *>(pResult);
        emit SignalSetDoorState(devUniqueID, qMakePair(pDoor->iChannelNo, pDoor->bDoorOpen));
        break;
    }
    default:
        break;
    }
    return 0;
}
