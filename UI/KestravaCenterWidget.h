#pragma once

#include "CallRecordQueue.h"
#include "CompanionProcess.h"
#include "DeviceFilterPager.h"
#include "DoorCommands.h"
#include "EventListInfo.h"
#include "EventRowStore.h"
#include "HostServiceTable.h"
#include "PannelDeviceInfo.h"
#include "VideoIntercomManager.h"

#include <AlarmEvent/IACSAlarmEventListener.h>
#include <AlarmEvent/IAlarmEventListener.h>
#include <Corvex/CorvexTypes.h>
#include <TarvelLogic/ITarvelLogicObserver.h>
#include <TarvelModel/AcsReaderInfo.h>
#include <TarvelModel/Person.h>
#include <TarvelModel/VIRecordInfo.h>
#include <TarvelModel/VIStatus.h>
#include <trel/trel.h>

#include <QDateTime>
#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSoundEffect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class CVIRecordModel;
class QSortFilterProxyModel;
class QuickVIWidget;
class TalkDialog;
class ThreadTimer;
class VIRecResourceView;
class Ui_KestravaCenterWidget;

namespace Corvex {
class CVideoIntercomServerCore;
}
namespace TarvelComponent {
class VideoIntercomTreeCtrl;
}
namespace TarvelModel {
class VideoIntercomTreeModelEx;
class VideoTalkDataManager;
} // namespace TarvelModel

// The module's page, the video-intercom main control. The page descriptor
// creates it without a parent and hands it to the host, which embeds and later
// deletes it. The page owns everything else of the running module: the call
// engine, the talk window of the current call, the incoming-call popup, the
// device tree, the device panel, the call-record list and the event tables.
// Init starts it over the host's resource managers; UnInit releases what Init
// took and may run more than once.
class KestravaCenterWidget : public QWidget,
                             public TarvelLogic::ITarvelLogicObserver,
                             public IAlarmEventListener,
                             public IACSAlarmEventListener
{
    Q_OBJECT

public:
    explicit KestravaCenterWidget(QWidget *parent = nullptr);
    ~KestravaCenterWidget() override;

    void Init(ResourceManagerList *pResourceManagerList);
    void UnInit();

    // Host logic observer (host threads): device and door results, device
    // online and offline messages.
    int OnLogicResult(const TarvelLogic::HostLogicResult *pResult) override;
    int NotifyEvent(const TarvelLogic::HostLogicMessage *pMessage) override;

    // Host alarm listener (host threads): the page ignores these alarms. The
    // Notify forms of both listeners are the host's; nothing here calls them.
    int OnAlarmEventOccur(const HostAlarmInfo &info) override;
    int OnAlarmEventNotify(const HostAlarmInfo &info) override;

    // Host access-control listener (host threads).
    int OnACSEventOccur(const HostAlarmInfo &info) override;
    int OnACSEventNotify(const HostAlarmInfo &info) override;

    // Companion executable.
    bool checkFtpProcess();
    bool KillProcessByName(const char *pszName);
    bool StartDetachedProcess(const QString &program, const QStringList &arguments);

    // Event rows: names, readers, cards and the code table, as the event row
    // builder gives them (AddACSAlarmEventRow emits the row). Callable from
    // any thread; none of them touches page members except m_iDoorTextMode.
    // Kept as the page's named methods: nothing in the module calls them, the
    // listeners go to EventRowBuilder and GetEventCodeInfo directly.
    int GetNameByUniqueID(int iNo, int64_t iUniqueID, int64_t *pChannelID, QString *pName,
                          bool bReader);
    int GetNameByUniqueIDAndChnType(int iNo, int64_t iUniqueID, int64_t *pChannelID, QString *pName,
                                    int iChnType);
    bool GetDoorReaderNames(int64_t iDoorChannelID, TarvelModel::_AcsReaderInfo &info);
    QString FormatCardNumber(QString strCard);
    bool IsDuressCard(QString strCard, const TarvelModel::_PERSON &person);
    int AddACSAlarmEventRow(const HostAlarmInfo &info);
    // The code table with out-pointers: the text is left as it was for a code
    // without one, the flag for a code that keeps it.
    int GetEventInfoByType(int iCode, int iState, QString *pText, int *pListType, bool *pFlag);

    // Waits until the event rows that the flushes handed to the database
    // writer are written or refused (the writer is a thread of its own);
    // false after timeoutMs.
    bool WaitForEventRowWrites(int timeoutMs);

    // For a slot that has let events run (a nested loop, a modal question):
    // whether the page still exists and has not been shut down meanwhile, so
    // that the slot may go on. Says in the log why not.
    static bool StillRunning(const QPointer<KestravaCenterWidget> &self, const char *pszFunction);

signals:
    void sgnUpdateFinishEvent(int64_t devUniqueID, Corvex::EM_SIPDEV_TYPE emDevType);
    void sgnDelDevResponse(int iResult, int64_t devUniqueID, int iDeviceType, bool bSgnFlg);
    void sgnDeviceStatusChanged(const int64_t devUniqueID, const bool bOnline);
    void sgnOpenQuickVIPannel();
    void sgnModifyDevice(const int64_t devUniqueID, std::string strDeviceName,
                         std::string strDeviceIP, int nDevicePort);
    void SignalLoadDoorEventInfo(EventListInfo_t &stuEventListInfo);
    void SignalSetDoorState(int64_t devUniqueID, QPair<int, bool> pairDoorChnStatus);
    void SignalDevSipDel(int64_t devUniqueID);

public slots:
    void OnShowEventList();
    void OnGroupTreeClick(const QModelIndex &iIndex, int iMouseButton);
    void OnOpenDoorClicked(const int64_t devUniqueID, const int64_t iDoorChnNo);
    void OnVIClicked(const int64_t devUniqueID);
    void OnVIClickedForNum(const QString qstrDevNum);
    void OnAcceptVIClicked(const int64_t devUniqueID);
    void OnDealWithUpdateDevFinishResponse(int64_t devUniqueID, Corvex::EM_SIPDEV_TYPE emDevType);
    void OnDealWithDelDevResponse(int iResult, int64_t devUniqueID, int iDeviceType, bool bSgnFlg);
    void OnCancelTalk(const int64_t iDevUniqueID, const bool isNeedCancelTalk,
                      const Corvex::RejectReason rejectReason,
                      const TarvelModel::VIStatus viStatus);
    void OnDeviceStatusChanged(const int64_t devUniqueID, const bool isOnline);
    void OnVIClientStateChanage(const int64_t devUniqueID, const bool isOnline);
    void OnAddCallInfo(const int64_t nFromDevID, const bool bOrvan, const int nStartTime,
                       const int nTime, TarvelModel::VIStatus emType);
    void OnVideoIntercomFinished();
    void OnVIStateChanage(const int64_t devUniqueID, const VideoIntercomState videointercomState);
    void OnOpenQuickVIPannel();
    void OnRingTimeout();
    void OnSaveVIRecordTimer();
    void OnSaveVIRecord(const TarvelModel::VIRecordInfo &viRecInfo, bool bServer,
                        bool bOrvan = false);
    void OnRealTimeVIRecTB_ViewClick(const TarvelModel::VIRecordInfo &viRecordInfo);
    void OnHistoryBtnClicked();
    void OnModifyDevice(const int64_t devUniqueID, std::string strDeviceName,
                        std::string strDeviceIP, int nDevicePort);
    void OnMissedChanaged();
    void OnFilterChanged();
    void OnOperateNumChanage(const Corvex::tagSIP_NUMADNDEV_INFO &struParam);
    void OnLoadDoorEventInfo(EventListInfo_t &stuEventListInfo);
    void OnUpdateACSDataDB();
    void OnBtnClickCallEvent(bool bChecked);
    void OnBtnClickACSEvent(bool bChecked);
    void OnBtnClickAlarmEvent(bool bChecked);
    void OnAlwaysOpen();
    void OnDoorReset();
    // Kept with the page's door slots; nothing calls it (DoorCommands does the job).
    void GetDevChl(int64_t devUniqueID, QVector<int> &doorChannelNos);
    void OnGetDoorStatus();
    void OnSetDoorState(int64_t devUniqueID, QPair<int, bool> pairDoorChnStatus);
    void OnGroupItemChecked(const QModelIndex &index, bool bChecked);
    void OnDevStatusComboChanged(int);
    void OnDevTypeSelectAll();
    void OnDevTypeSelectOne(const QString &);
    void OnPerPage(int nCount);
    void OnPage(int nPage);
    void OnSignalDevSipDel(int64_t iDeviceID);

protected:
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Q_DISABLE_COPY(KestravaCenterWidget)

    // Init's steps, in their order.
    void StartEventFlushTimer();
    void TakeResourceManagers(ResourceManagerList *pResourceManagerList);
    void RegisterDeviceMetaTypes();
    void ConnectDeviceSignals();
    void ConnectEventRows();
    void RegisterHostObservers();
    void FillStatusFilter();
    void FillTypeFilter();
    void ConnectPager();
    void CreateTreeCtrl();
    void CreateTreeModel();
    void InstallSipNumberCallback();
    void AttachTreeModel();
    void ConnectDoorButtonsAndTree();
    void CreateRecordList();
    void SetUpShowButton();
    void ConnectHistoryAndPanel();
    void CreateCallEngine();
    void ConnectCallEngine();
    void RequestPopup();
    void SetUpRingTimer();
    void StartRecordSaveTimer();
    void RegisterOwnSipClient();
    void LoadSipDeviceNumbers();
    void LoadCallPriorityRules();
    void SetUpEventTabs();

    // UnInit's steps that release what Init made.
    void ReleaseModuleWindows();
    void ReleaseCallEngine();
    void ReleaseTree();
    void ReleaseRecordList();

    void LoadShowButtonImages(const QString &strImage);
    // The event panel's tab of pView (the call-record list or one of the
    // event tables): its button checked and the view shown, the others not.
    void ShowEventTab(QWidget *pView);
    int RingTimeoutMs() const;

    // The device panel and the call-record list.
    void PanelSetDevices(const QVector<PannelDeviceInfo> &vecDevices);
    void PanelRemoveDevice(int64_t devUniqueID);
    void PanelSetDeviceName(int64_t devUniqueID, const QString &strName);
    void PanelClearAllMissed();
    void PanelSetMissed(int64_t devUniqueID, const QString &strMissed);
    void PanelSetCallStatus(int64_t devUniqueID, VICallStatus_e eStatus);
    void RecordListAdd(const TarvelModel::VIRecordInfo &viRecInfo);

    // Device tree, filters and paging.
    std::set<int64_t> GetDeviceIDByTreeNodeType(int iNodeType, int64_t iNodeID);
    void RefreshDevicesForNode(int iNodeType, int64_t iNodeID);
    bool RebuildDeviceMap(const std::set<int64_t> &setDevIds);
    void FilterShownDevices();
    // Kept with the page's paging steps; nothing calls it (ShowPage shows a page).
    QVector<PannelDeviceInfo> GetPageDevices(int iPerPage, int iPage);
    void CollapseGroupNodes();
    void ExpandTreeOnNewData();
    static void OnSipNumOperate(const Corvex::tagSIP_NUMADNDEV_INFO &struParam, void *pUser);
    void ResetPager(int iPage, int iCount);
    // The tree's rename menus; kept, though nothing opens them.
    void ShowRenameMenuType2(const QModelIndex &index);
    void ShowRenameMenuType1(const QModelIndex &index);
    void ShowRenameMenu(const QModelIndex &index, int iType);
    bool SelectDefaultNode();
    void ResetPagerAndShow();
    void ShowPage(int iPerPage, int iPage);
    // Reports mark the shown devices stale; one refresh follows when the
    // event loop is next free, or before anything else reads or changes them.
    void MarkShownDevicesStale();
    void RefreshIfStale();

    // After UnInit the page starts nothing any more; true (with a warning)
    // when it has been shut down.
    bool IsShutDown(const char *pszFunction) const;

    // Call routing.
    bool CreateTalkDialog(int64_t devUniqueID, const QString &strFailed);
    void FailTalkSetUp(const QString &strNotice);
    void DeclineUnanswered(int64_t devUniqueID);
    void TakeCallInHand(int64_t devUniqueID);
    void GiveCallUp();
    void StartRinging(int64_t devUniqueID);
    void StopRinging();

    // Call records.
    void SaveLocalVIRecord(int64_t devUniqueID, const QDateTime &startTime,
                           const QString &strDevName, TarvelModel::VIStatus emStatus);
    void FileVIRecord(const TarvelModel::VIRecordInfo &viRecInfo, bool bServer, bool bOrvan,
                      bool bOutgoing);
    void EnqueueVIRecord(const TarvelModel::VIRecordInfo &viRecInfo);
    void DrainVIRecords(bool bLastDrain);

    // Doors and events.
    void GetCheckedDoorDevices(QVector<int64_t> &vecDevIds);
    void RunDoorModeCommand(DoorCommands::Mode mode);
    void RouteEventRow(const EventListInfo_t &stuEventListInfo);
    // m_iDoorTextMode not 0: the page has taken an event row, and door rows
    // read "Remote Open" and "Remote Close".
    bool RemoteDoorTexts() const;
    void FlushEventRows(bool bLastFlush);

    std::unique_ptr<Ui_KestravaCenterWidget> ui;
    Corvex::CVideoIntercomServerCore *m_pServerCore = nullptr;
    ResourceManagerList *m_pResourceManagerList = nullptr;
    TarvelComponent::VideoIntercomTreeCtrl *m_pTreeCtrl = nullptr;
    TarvelModel::VideoIntercomTreeModelEx *m_pTreeModel = nullptr;
    int m_iServerCoreMode = 0;
    CVIRecordModel *m_pVIRecordModel = nullptr;
    QSortFilterProxyModel *m_pRecordProxyModel = nullptr;
    // The talk window and the popup are children of the host window, which
    // may destroy them itself: guarded.
    QPointer<TalkDialog> m_pTalkDialog;
    // Every talk window the page made, released ones included, until it is
    // destroyed: UnInit destroys those that still wait for their deferred
    // delete, since they live under the host window.
    QList<QPointer<TalkDialog>> m_listTalkDialogs;
    VideoIntercomManager *m_pVideoIntercomManager = nullptr;
    QPointer<QuickVIWidget> m_pQuickVIWidget;
    // Every device the page knows, the ones shown and the page of them shown;
    // guarded by m_nodeMutex.
    DeviceFilterPager m_devices;
    std::set<int64_t> m_setNodeDevIds;
    bool m_bCallActive = false;
    int64_t m_iCallDevUniqueID = 0;
    // The page's timers are its children, named, so that a test can find one
    // and make its tick instead of waiting the interval out.
    QTimer m_ringTimer{this};
    bool m_bRinging = false;
    QSoundEffect m_ringSound;
    int64_t m_iRingDevUniqueID = 0;
    std::unique_ptr<ThreadTimer> m_pRecordSaveTimer;
    CallRecordQueue m_pendingRecords;
    QDateTime m_callStartTime;
    QString m_strCallDevName;
    VIRecResourceView *m_pVIRecResourceView = nullptr;
    TarvelModel::VideoTalkDataManager *m_pVideoTalkDataManager = nullptr;
    EventRowStore m_pendingEventRows;
    QTimer m_eventFlushTimer{this};
    std::atomic<int> m_iDoorTextMode{0};
    int m_iEventRowSeq = 0;
    trel::DMutex m_offlineMutex;
    QSet<int64_t> m_setOfflineAcsDevices;
    bool m_bOutgoingCall = false;
    int m_iNodeType = -1;
    int64_t m_iNodeID = -1;
    trel::DMutex m_nodeMutex{true};
    QTimer m_doorStateTimer{this};
    bool m_bShownDevicesStale = false;
    QTimer m_refreshTimer{this};
    // Kept as the dynamic property "kestravaInitCount" as well, which a host
    // that only holds the page as a QWidget can read.
    int m_iInitCount = 0;
    CompanionProcess m_companion;
    bool m_bShutDown = false; // UnInit has run (since the last Init)
    // UnInit has let the last queued reports in: the page's own record of a
    // call it ends from then on is the call's one, later reports are dropped.
    bool m_bServerReportsOver = false;
};
