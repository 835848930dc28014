#include "KestravaCenterWidget.h"

#include "CACSEventTableView.h"
#include "CALARMEventTableView.h"
#include "CVIRecordModel.h"
#include "CVIRecordTableView.h"
#include "DoorCommands.h"
#include "EventCodeTable.h"
#include "EventRowBuilder.h"
#include "HostDevicePtr.h"
#include "Int64MetaType.h"
#include "KestravaConstants.h"
#include "KestravaLog.h"
#include "KestravaPannelView.h"
#include "QuickVIWidget.h"
#include "TalkDialog.h"
#include "VIConfig.h"
#include "VIRecResourceView.h"
#include "ui_KestravaCenterWidget.h"

#include <AlarmEvent/AlarmEventManager.h>
#include <Corvex/CVideoIntercomServerCore.h>
#include <DoorManager/IDoorManager.h>
#include <KvGUI/KvMenu.h>
#include <KvGUI/KvMessageBox.h>
#include <KvGUI/KvMessageNotify.h>
#include <KvGUI/KvSkin.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VIRecDBManager.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>
#include <TarvelModel/VideoTalkDataManager.h>
#include <UICommonMdl/CommonFun.h>
#include <system/HostFolders.h>
#include <system/PixmapButtonEx.h>
#include <system/QCommon.h>
#include <system/QRecoverSubWndBase.h>
#include <system/QSystem.h>
#include <system/ThreadTimer.h>
#include <system/UserRoleCommon.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardItem>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <vector>

using Kestrava::g_hostServiceTable;

namespace {

const char kCompanionProgram[] = "./xferd.exe";
const char kCompanionImage[] = "xferd.exe";

const int kDefaultRingTimeoutSeconds = 125;
const int kEventFlushIntervalMs = 2000;
const int kDoorStateIntervalMs = 3000;
const int kRecordSaveIntervalMs = 1000;

// SDK instance mode from the host's two server-core flags.
int ServerCoreModeFromFlags(bool bFirst, bool bSecond)
{
    if (bFirst && bSecond)
        return 0;
    if (bFirst)
        return 1;
    if (!bSecond)
        return 2;
    return 0;
}

TarvelLogic::IDeviceManager *DeviceManager()
{
    return g_hostServiceTable.m_pDeviceManager;
}

void Notify(const QString &strText)
{
    KvGUI::KvSingleton<KvGUI::KvMessageNotify>::Instance()->AddTextNotification(strText);
}

// The host's answer for the device, 0 when it knows it (then with its name);
// an invitation treats only -1 as unknown, an outgoing call any other answer.
int DeviceInfoResult(int64_t devUniqueID, QString *pName)
{
    TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager();
    if (!pDeviceManager)
        return -1;
    HostDeviceInfo info;
    const int iResult = pDeviceManager->GetDeviceInfo(devUniqueID, info);
    if (iResult == 0 && pName)
        *pName = QString::fromStdString(info.strName);
    return iResult;
}

bool IsDeviceOnline(int64_t devUniqueID)
{
    TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager();
    return pDeviceManager && pDeviceManager->IsDeviceOnline(devUniqueID);
}

void SetDeviceCallState(int64_t devUniqueID, bool bInCall)
{
    if (TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager())
        pDeviceManager->SetDeviceCallState(devUniqueID, bInCall);
}

bool IsBuildingNode(int iNodeType)
{
    return iNodeType >= TreeNode_BuildingLevel0 && iNodeType <= TreeNode_BuildingLevel2;
}

// The door commands over the host's door and device managers of the moment.
DoorCommands HostDoorCommands()
{
    return DoorCommands(g_hostServiceTable.m_pDoorManager, DeviceManager());
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and life cycle

KestravaCenterWidget::KestravaCenterWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_KestravaCenterWidget>())
    , m_companion(QString::fromLatin1(kCompanionProgram), QString::fromLatin1(kCompanionImage))
{
    QSystem *pSystem = QSystem::GetInstance();
    m_iServerCoreMode =
        ServerCoreModeFromFlags(pSystem->m_bServerCoreFlag1, pSystem->m_bServerCoreFlag2);

    ui->setupUi(this);

    Kestrava::RegisterInt64MetaType();
    qRegisterMetaType<VideoIntercomState>("VideoIntercomState");

    m_bOutgoingCall = false;
    m_pVideoTalkDataManager = TarvelModel::VideoTalkDataManager::GetInstance();

    m_ringTimer.setObjectName(QStringLiteral("ringTimer"));
    m_eventFlushTimer.setObjectName(QStringLiteral("eventFlushTimer"));
    m_doorStateTimer.setObjectName(QStringLiteral("doorStateTimer"));
    m_refreshTimer.setObjectName(QStringLiteral("refreshTimer"));
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &KestravaCenterWidget::RefreshIfStale);

    // The stores tell of refused writes on their writing threads; the
    // operator hears of it on the GUI thread, once per run of refusals.
    m_pendingEventRows.SetFailureNotice([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                HostServiceTable::ShowNotification(
                    QString(),
                    tr("Access events cannot be saved to the database. They are kept and saved "
                       "as soon as the database takes them again."),
                    1);
            },
            Qt::QueuedConnection);
    });
    m_pendingRecords.SetFailureNotice([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                HostServiceTable::ShowNotification(
                    QString(),
                    tr("Call records cannot be saved to the database. They are kept and saved "
                       "as soon as the database takes them again."),
                    1);
            },
            Qt::QueuedConnection);
    });

    if (!checkFtpProcess())
        m_companion.Start();
}

KestravaCenterWidget::~KestravaCenterWidget()
{
    UnInit();
    KillProcessByName(kCompanionImage);
    m_companion.StopStarted();
}

void KestravaCenterWidget::showEvent(QShowEvent *event)
{
    OnFilterChanged();
    if (!m_doorStateTimer.isActive()) {
        // Unique: a page shown again after UnInit stopped the timer must not
        // poll twice per tick.
        connect(&m_doorStateTimer, SIGNAL(timeout()), this, SLOT(OnGetDoorStatus()),
                Qt::UniqueConnection);
        m_doorStateTimer.start(kDoorStateIntervalMs);
    }
    if (m_pQuickVIWidget && m_pQuickVIWidget->isHidden()) {
        m_pQuickVIWidget->show();
        m_pQuickVIWidget->raise();
        m_pQuickVIWidget->activateWindow();
    }
    QWidget::showEvent(event);
}

void KestravaCenterWidget::customEvent(QEvent *event)
{
    if (!event || event->type() != RecoverSubWndEvent::EventType)
        return;
    auto *pRecover = static_cast<RecoverSubWndEvent *>(event);
    if (pRecover->m_nCommand != RecoverSubWndEvent::RecoverCommand)
        return;
    if (QSystem::GetInstance()->m_iClientMode != 4 || !pRecover->m_ppAnswer)
        return;
    // The host owns the answer from here on.
    *pRecover->m_ppAnswer = new QRecoverSubWndBase(pRecover->m_nWndValue, 49,
                                                   QByteArray("QRecoverSubWndBase"), !isHidden());
}

void KestravaCenterWidget::resizeEvent(QResizeEvent *event)
{
    if (m_pTreeCtrl) {
        const QRect rect = ui->wgtDevTreeCtrl->rect();
        m_pTreeCtrl->setGeometry(1, 1, rect.width() - 2, rect.height() - 2);
    }
    const QRect showBtn = ui->wgtShowBtn->geometry();
    ui->deviceDisplayWidget->setGeometry(showBtn.x(), 45, showBtn.width(),
                                         qMax(0, showBtn.top() - 90));
    QWidget::resizeEvent(event);
    update();
}

bool KestravaCenterWidget::checkFtpProcess()
{
    bool bListed = true;
    const bool bRunning = m_companion.IsRunning(&bListed);
    if (!bListed)
        KV_PRINT_LOG_AS("KestravaCenterWidget::checkFtpProcess", trel::LOG_ERROR,
                        "CreateToolhelp32Snapshot error");
    return bRunning;
}

bool KestravaCenterWidget::KillProcessByName(const char *pszName)
{
    return pszName && CompanionProcess::KillByName(QString::fromLocal8Bit(pszName));
}

bool KestravaCenterWidget::StartDetachedProcess(const QString &program,
                                                const QStringList &arguments)
{
    return CompanionProcess::StartDetached(program, arguments);
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

void KestravaCenterWidget::Init(ResourceManagerList *pResourceManagerList)
{
    if (!pResourceManagerList)
        return;
    m_bShutDown = false;
    m_bServerReportsOver = false;
    ++m_iInitCount;
    setProperty("kestravaInitCount", m_iInitCount);

    StartEventFlushTimer();
    TakeResourceManagers(pResourceManagerList);
    RegisterDeviceMetaTypes();
    ConnectDeviceSignals();
    // Before the listeners are registered: the host may call them at once,
    // and a row emitted without a receiver would be lost.
    ConnectEventRows();
    RegisterHostObservers();
    FillStatusFilter();
    FillTypeFilter();
    ConnectPager();
    CreateTreeCtrl();
    CreateTreeModel();
    InstallSipNumberCallback();
    AttachTreeModel();
    ConnectDoorButtonsAndTree();
    CreateRecordList();
    SetUpShowButton();
    ConnectHistoryAndPanel();
    CreateCallEngine();
    ConnectCallEngine();
    RequestPopup();
    SetUpRingTimer();
    StartRecordSaveTimer();
    RegisterOwnSipClient();
    LoadSipDeviceNumbers();
    LoadCallPriorityRules();
    SetUpEventTabs();
}

void KestravaCenterWidget::StartEventFlushTimer()
{
    connect(&m_eventFlushTimer, SIGNAL(timeout()), this, SLOT(OnUpdateACSDataDB()));
    m_eventFlushTimer.start(kEventFlushIntervalMs);
}

void KestravaCenterWidget::TakeResourceManagers(ResourceManagerList *pResourceManagerList)
{
    m_pResourceManagerList = pResourceManagerList;
    setObjectName(QStringLiteral("KestravaCenterWidget"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), QStringLiteral("Kestrava"));
}

void KestravaCenterWidget::RegisterDeviceMetaTypes()
{
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<Corvex::EM_SIPDEV_TYPE>("Corvex::EM_SIPDEV_TYPE");
}

void KestravaCenterWidget::ConnectDeviceSignals()
{
    connect(this, SIGNAL(sgnUpdateFinishEvent(int64_t, Corvex::EM_SIPDEV_TYPE)), this,
            SLOT(OnDealWithUpdateDevFinishResponse(int64_t, Corvex::EM_SIPDEV_TYPE)));
    connect(this, SIGNAL(sgnDelDevResponse(int, int64_t, int, bool)), this,
            SLOT(OnDealWithDelDevResponse(int, int64_t, int, bool)));
    connect(this, SIGNAL(sgnDeviceStatusChanged(const int64_t, const bool)), this,
            SLOT(OnDeviceStatusChanged(const int64_t, const bool)));
    connect(this, SIGNAL(sgnModifyDevice(const int64_t, std::string, std::string, int)), this,
            SLOT(OnModifyDevice(const int64_t, std::string, std::string, int)));
    RegisterDoorStatusMetaTypes();
    connect(this, SIGNAL(SignalSetDoorState(int64_t, QPair<int, bool>)), this,
            SLOT(OnSetDoorState(int64_t, QPair<int, bool>)));
}

void KestravaCenterWidget::ConnectEventRows()
{
    // The queued call copies the row that the reference names.
    qRegisterMetaType<EventListInfo_t>("EventListInfo_t&");
    connect(this, SIGNAL(SignalLoadDoorEventInfo(EventListInfo_t &)), this,
            SLOT(OnLoadDoorEventInfo(EventListInfo_t &)), Qt::QueuedConnection);
}

void KestravaCenterWidget::RegisterHostObservers()
{
    if (TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager())
        pDeviceManager->AddObserver(this);
    if (g_hostServiceTable.m_pDoorManager)
        g_hostServiceTable.m_pDoorManager->AddObserver(this);
    if (std::shared_ptr<AlarmEventManager> pAlarms = AlarmEventManager::Instance()) {
        pAlarms->AddACSListener(this);
        pAlarms->AddAlarmListener(this);
    }
}

void KestravaCenterWidget::FillStatusFilter()
{
    ui->cmDevStatus->addItem(tr("All"), 0);
    ui->cmDevStatus->addItem(tr("Call Ready"), VICallStatus_Ready);
    ui->cmDevStatus->addItem(tr("Unregistered"), VICallStatus_Unregistered);
    ui->cmDevStatus->addItem(tr("Device Offline"), VICallStatus_Offline);
    // Selected before the connection: this first choice calls no slot.
    ui->cmDevStatus->setCurrentIndex(0);
    connect(ui->cmDevStatus, SIGNAL(currentIndexChanged(int)), this,
            SLOT(OnDevStatusComboChanged(int)));
}

void KestravaCenterWidget::FillTypeFilter()
{
    UICommonMdl::CCheckComboBox *pTypeBox = ui->cmDevType;
    pTypeBox->AppendItem(tr("All"), -1, UICommonMdl::CCheckComboBox::SelectAllItem);
    pTypeBox->AppendItem(tr("Zelk"), Corvex::EM_SIPDEV_ZELK, 0);
    pTypeBox->AppendItem(tr("Brom"), Corvex::EM_SIPDEV_BROM, 0);
    pTypeBox->AppendItem(tr("Qelt"), Corvex::EM_SIPDEV_QELT, 0);
    pTypeBox->AppendItem(tr("FENCE"), Corvex::EM_SIPDEV_FENCE, 0);
    pTypeBox->AppendItem(tr("VILLA"), Corvex::EM_SIPDEV_VILLA, 0);
    pTypeBox->AppendItem(tr("2nd Confirm"), Corvex::EM_SIPDEV_SECOND_CONFIRM, 0);
    pTypeBox->AppendItem(tr("Apartment Zelk"), Corvex::EM_SIPDEV_APARTMENT_ZELK, 0);
    pTypeBox->SetPopupViewMinimumHeight(200);
    pTypeBox->SetAllCheckState(true);
    OnDevTypeSelectAll();
    connect(pTypeBox, SIGNAL(SgnHadSelectAllItem()), this, SLOT(OnDevTypeSelectAll()));
    connect(pTypeBox, SIGNAL(SignalItemClicked(const QString &)), this,
            SLOT(OnDevTypeSelectOne(const QString &)));
}

void KestravaCenterWidget::ConnectPager()
{
    connect(ui->wgtPageManager, SIGNAL(SignalOnPerPage(int)), this, SLOT(OnPerPage(int)));
    connect(ui->wgtPageManager, SIGNAL(SignalOnPage(int)), this, SLOT(OnPage(int)));
    ui->lblTree->setText(tr("Group Tree"));
}

void KestravaCenterWidget::CreateTreeCtrl()
{
    m_pTreeCtrl = new TarvelComponent::VideoIntercomTreeCtrl(ui->wgtDevTreeCtrl);
    m_pTreeCtrl->SetDeviceManager(DeviceManager());
    m_pTreeCtrl->SetDragDropMode(3);
    m_pTreeCtrl->EnableCheckBox(true);
    m_pTreeCtrl->EnableOnlyZelkCheck(true);
    m_pTreeCtrl->ExpandAllItem(nullptr);
}

void KestravaCenterWidget::CreateTreeModel()
{
    m_pTreeModel = new TarvelModel::VideoIntercomTreeModelEx(
        DeviceManager(), TarvelModel::VIParkDataManagerEx::GetInstance(m_iServerCoreMode),
        m_iServerCoreMode, this);
}

void KestravaCenterWidget::InstallSipNumberCallback()
{
    m_pServerCore = Corvex::CVideoIntercomServerCore::Instance(m_iServerCoreMode);
    if (m_pServerCore)
        m_pServerCore->setOperateNumCallBack(&KestravaCenterWidget::OnSipNumOperate, this);
    connect(this, SIGNAL(SignalDevSipDel(int64_t)), this, SLOT(OnSignalDevSipDel(int64_t)));
}

void KestravaCenterWidget::AttachTreeModel()
{
    m_pTreeModel->SetVideoIntercomServerCore(Corvex::CVideoIntercomServerCore::Instance(0));
    m_pTreeModel->EnableOnlyZelkCheck(true);
    m_pTreeCtrl->SetModel(m_pTreeModel);
    connect(m_pTreeCtrl, SIGNAL(SignalClicked(const QModelIndex &, int)), this,
            SLOT(OnGroupTreeClick(const QModelIndex &, int)));
    connect(m_pTreeModel, SIGNAL(SignalFilterChanged()), this, SLOT(OnFilterChanged()));
}

void KestravaCenterWidget::ConnectDoorButtonsAndTree()
{
    connect(ui->btnNormallyOpen, &QAbstractButton::clicked, this,
            &KestravaCenterWidget::OnAlwaysOpen);
    connect(ui->btnRestore, &QAbstractButton::clicked, this, &KestravaCenterWidget::OnDoorReset);
    connect(
        m_pTreeModel, &TarvelModel::VideoIntercomTreeModelEx::SignalInsertNewData, m_pTreeModel,
        [this] { ExpandTreeOnNewData(); }, Qt::DirectConnection);
    connect(m_pTreeCtrl, SIGNAL(SignalChecked(const QModelIndex &, bool)), this,
            SLOT(OnGroupItemChecked(const QModelIndex &, bool)));
}

void KestravaCenterWidget::CreateRecordList()
{
    m_pVIRecordModel = new CVIRecordModel(this);
    m_pRecordProxyModel = new QSortFilterProxyModel(this);
    m_pRecordProxyModel->setSourceModel(m_pVIRecordModel);
    m_pRecordProxyModel->setSortRole(RecordRole_Sort);
    CVIRecordTableView *pView = ui->realtimeVIRecView;
    pView->SetProxyModel(m_pRecordProxyModel);
    pView->SetHideCallButton(0);
    pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    pView->setAlternatingRowColors(true);
    connect(pView, SIGNAL(sgnViewClicked(const TarvelModel::VIRecordInfo &)), this,
            SLOT(OnRealTimeVIRecTB_ViewClick(const TarvelModel::VIRecordInfo &)));
    connect(pView, SIGNAL(sgnVIClicked(const int64_t)), this, SLOT(OnVIClicked(const int64_t)));
}

void KestravaCenterWidget::SetUpShowButton()
{
    connect(ui->btnShow, SIGNAL(clicked()), this, SLOT(OnShowEventList()));
    ui->btnShow->setToolTip(tr("Hide"));
    LoadShowButtonImages(QStringLiteral("DetailHide.png"));
}

void KestravaCenterWidget::ConnectHistoryAndPanel()
{
    connect(ui->btnHisEvent, SIGNAL(clicked()), this, SLOT(OnHistoryBtnClicked()));
    connect(ui->deviceDisplayWidget, SIGNAL(sgnOpenDoorClicked(const int64_t, const int64_t)), this,
            SLOT(OnOpenDoorClicked(const int64_t, const int64_t)));
    connect(ui->deviceDisplayWidget, SIGNAL(sgnVIClicked(const int64_t)), this,
            SLOT(OnVIClicked(const int64_t)));
}

void KestravaCenterWidget::CreateCallEngine()
{
    m_pVideoIntercomManager = new VideoIntercomManager(this);
    m_pVideoIntercomManager->start();
}

void KestravaCenterWidget::ConnectCallEngine()
{
    qRegisterMetaType<TarvelModel::VIStatus>("TarvelModel::VIStatus");
    qRegisterMetaType<Corvex::tagSIP_NUMADNDEV_INFO>("Corvex::tagSIP_NUMADNDEV_INFO");
    connect(m_pVideoIntercomManager,
            SIGNAL(sgnOperateNumChanage(const Corvex::tagSIP_NUMADNDEV_INFO &)), this,
            SLOT(OnOperateNumChanage(const Corvex::tagSIP_NUMADNDEV_INFO &)));
    connect(m_pVideoIntercomManager, SIGNAL(sgnVIClientStateChanage(const int64_t, const bool)),
            this, SLOT(OnVIClientStateChanage(const int64_t, const bool)));
    connect(m_pVideoIntercomManager,
            SIGNAL(sgnVIStateChanage(const int64_t, const VideoIntercomState)), this,
            SLOT(OnVIStateChanage(const int64_t, const VideoIntercomState)));
    connect(m_pVideoIntercomManager,
            SIGNAL(sgnAddCallInfo(const int64_t, const bool, const int, const int,
                                  TarvelModel::VIStatus)),
            this,
            SLOT(OnAddCallInfo(const int64_t, const bool, const int, const int,
                               TarvelModel::VIStatus)));
}

void KestravaCenterWidget::RequestPopup()
{
    // The popup needs the host window, which the host gives the page only
    // after Init returns.
    connect(this, SIGNAL(sgnOpenQuickVIPannel()), this, SLOT(OnOpenQuickVIPannel()),
            Qt::QueuedConnection);
    emit sgnOpenQuickVIPannel();
}

void KestravaCenterWidget::SetUpRingTimer()
{
    connect(&m_ringTimer, SIGNAL(timeout()), this, SLOT(OnRingTimeout()));
    m_ringTimer.setInterval(RingTimeoutMs());
}

void KestravaCenterWidget::StartRecordSaveTimer()
{
    m_pRecordSaveTimer = std::make_unique<ThreadTimer>();
    connect(m_pRecordSaveTimer.get(), SIGNAL(SignalThreadRun()), this, SLOT(OnSaveVIRecordTimer()),
            Qt::DirectConnection);
    m_pRecordSaveTimer->InitTmer(kRecordSaveIntervalMs);
    m_pRecordSaveTimer->Start();
}

void KestravaCenterWidget::RegisterOwnSipClient()
{
    PannelDeviceInfo ownClient;
    ownClient.devUniqueID = -1;
    ownClient.eVICallStatus = VICallStatus_Unregistered;
    m_pVideoIntercomManager->addClients(QVector<PannelDeviceInfo>{ownClient});
}

void KestravaCenterWidget::LoadSipDeviceNumbers()
{
    std::vector<TarvelModel::VIDevNumInfo> rows;
    if (m_pVideoTalkDataManager)
        m_pVideoTalkDataManager->QueryVIDevNum("SELECT * from VideoTalkDevNum", rows);
    if (m_pVideoIntercomManager)
        m_devices.SetDevices(m_pVideoIntercomManager->addSipDevices(rows));
}

void KestravaCenterWidget::LoadCallPriorityRules()
{
    std::vector<TarvelModel::VIPriorityRuleInfo> rows;
    if (m_pVideoTalkDataManager)
        m_pVideoTalkDataManager->QueryPriorityRule("SELECT * from VideoTalkPriority", rows);
    if (m_pVideoIntercomManager)
        m_pVideoIntercomManager->syncCallRules(rows);
}

void KestravaCenterWidget::SetUpEventTabs()
{
    for (QPushButton *pTab :
         {ui->pushButtonCallEvent, ui->pushButtonACSEvent, ui->pushButtonAlarmEvent}) {
        pTab->setCheckable(true);
        pTab->setFocusPolicy(Qt::NoFocus);
    }
    ui->pushButtonCallEvent->setChecked(true);
    ui->treeViewACSEvent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->treeViewAlarmEvent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->treeViewACSEvent->hide();
    ui->treeViewAlarmEvent->hide();
    ui->pushButtonCallEvent->setText(tr("Intercom Records"));
    ui->pushButtonACSEvent->setText(tr("Murl RecordEX"));
    ui->pushButtonAlarmEvent->setText(tr("Alarm Event"));
    connect(ui->pushButtonCallEvent, &QAbstractButton::clicked, this,
            &KestravaCenterWidget::OnBtnClickCallEvent);
    connect(ui->pushButtonACSEvent, &QAbstractButton::clicked, this,
            &KestravaCenterWidget::OnBtnClickACSEvent);
    connect(ui->pushButtonAlarmEvent, &QAbstractButton::clicked, this,
            &KestravaCenterWidget::OnBtnClickAlarmEvent);
}

void KestravaCenterWidget::UnInit()
{
    // From here on no slot starts anything: the host is unloading the module.
    m_bShutDown = true;
    const bool bRunning = m_pVideoIntercomManager != nullptr;
    if (TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager())
        pDeviceManager->RemoveObserver(this);

    // Every event row must reach the single write below: leave the event
    // listeners first (their removal waits for the host threads), then let
    // the rows already sent arrive while the devices they are checked
    // against are still known.
    if (std::shared_ptr<AlarmEventManager> pAlarms = AlarmEventManager::Instance()) {
        pAlarms->RemoveAlarmListener(this);
        pAlarms->RemoveACSListener(this);
    }
    if (bRunning)
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    m_bServerReportsOver = true;

    // A call that still rings is given up; its missed record is the page's
    // own (see FileVIRecord), since the server's report no longer reaches it.
    if (m_iRingDevUniqueID != 0) {
        OnCancelTalk(m_iRingDevUniqueID, true, Corvex::RejectReason_Busy,
                     TarvelModel::VIStatus_Missed);
        m_iRingDevUniqueID = 0;
    }
    ReleaseModuleWindows();
    ReleaseCallEngine();
    ReleaseTree();
    ReleaseRecordList();

    m_devices.ClearDevices();
    m_pResourceManagerList = nullptr;

    // The record-save thread ends first, after the drain it may be in; the
    // drain here is then the last, and tries once more what was refused.
    if (m_pRecordSaveTimer) {
        m_pRecordSaveTimer->ExitTimer();
        m_pRecordSaveTimer.reset();
    }
    DrainVIRecords(true);

    // The last write of the waiting rows: no flush follows it.
    FlushEventRows(true);

    TarvelModel::VIRecDBManager::UnInstance();
    TarvelModel::VideoTalkDataManager::UnInstance();
    // Released: nothing may write through it after shut-down.
    m_pVideoTalkDataManager = nullptr;
    TarvelModel::VIParkDataManagerEx::UnInstance();

    if (g_hostServiceTable.m_pDoorManager)
        g_hostServiceTable.m_pDoorManager->RemoveObserver(this);

    m_eventFlushTimer.stop();
    m_doorStateTimer.stop();
    // The device tree and the data it reads are gone: no refresh may follow.
    m_refreshTimer.stop();
    m_bShownDevicesStale = false;
}

// The talk window and the popup, which live under the host window: the host
// may unload the library as soon as UnInit returns, so they go now, not on a
// later pass. Each copes with going from inside its own call (the popup or
// the dial pad clicked, a talk window waiting for its set-up).
void KestravaCenterWidget::ReleaseModuleWindows()
{
    if (m_pTalkDialog) {
        // Its close reaches OnVideoIntercomFinished, which releases it; one
        // still in its set-up goes with the engine.
        m_pTalkDialog->finishAndClose();
        m_pTalkDialog = nullptr;
    }
    // A window ended during its set-up says no sgnClose: the call is given up
    // here.
    if (m_bCallActive)
        GiveCallUp();
    if (m_pQuickVIWidget) {
        m_pQuickVIWidget->DestroyDialPad();
        m_pQuickVIWidget->close();
        delete m_pQuickVIWidget;
    }
}

void KestravaCenterWidget::ReleaseCallEngine()
{
    if (m_pVideoIntercomManager) {
        m_pVideoIntercomManager->stop();
        delete m_pVideoIntercomManager;
        m_pVideoIntercomManager = nullptr;
    }
    // After the engine: its stop has ended a set-up that a talk window may
    // still wait for, so that the window's end does not wait for the SDK.
    const QList<QPointer<TalkDialog>> listTalkDialogs = m_listTalkDialogs;
    m_listTalkDialogs.clear();
    for (const QPointer<TalkDialog> &pTalkDialog : listTalkDialogs)
        delete pTalkDialog.data();
    if (m_pServerCore) {
        m_pServerCore->setOperateNumCallBack(nullptr, this);
        m_pServerCore = nullptr;
    }
}

void KestravaCenterWidget::ReleaseTree()
{
    delete m_pTreeCtrl;
    m_pTreeCtrl = nullptr;
    delete m_pTreeModel;
    m_pTreeModel = nullptr;
}

void KestravaCenterWidget::ReleaseRecordList()
{
    ui->realtimeVIRecView->SetProxyModel(nullptr);
    if (m_pRecordProxyModel)
        m_pRecordProxyModel->setSourceModel(nullptr);
    delete m_pVIRecordModel;
    m_pVIRecordModel = nullptr;
    delete m_pRecordProxyModel;
    m_pRecordProxyModel = nullptr;
}

bool KestravaCenterWidget::IsShutDown(const char *pszFunction) const
{
    if (!m_bShutDown)
        return false;
    qCWarning(lcKestrava, "%s: the page is shut down (UnInit has run); nothing is done",
              pszFunction);
    return true;
}

bool KestravaCenterWidget::StillRunning(const QPointer<KestravaCenterWidget> &self,
                                        const char *pszFunction)
{
    if (!self) {
        qCWarning(lcKestrava, "%s: the page was destroyed meanwhile; nothing more is done",
                  pszFunction);
        return false;
    }
    return !self->IsShutDown(pszFunction);
}

int KestravaCenterWidget::RingTimeoutMs() const
{
    int iSeconds = GetRingTimeout();
    if (iSeconds <= 0 || iSeconds > INT_MAX / 1000) {
        qCWarning(lcKestrava, "ring timeout %d s out of range, %d s taken", iSeconds,
                  kDefaultRingTimeoutSeconds);
        iSeconds = kDefaultRingTimeoutSeconds;
    }
    return iSeconds * 1000;
}

void KestravaCenterWidget::LoadShowButtonImages(const QString &strImage)
{
    const QPixmap strip(
        QStringLiteral("./Skin/%1/Kestrava/%2").arg(KvGUI::GetSkinVersion(), strImage));
    ui->btnShow->load(strip.copy(0, 0, 94, 14), strip.copy(0, 14, 94, 14),
                      strip.copy(0, 28, 94, 14), strip.copy(0, 42, 94, 14), QPixmap());
}

// ---------------------------------------------------------------------------
// Device panel and call-record list. The two views are built by their own
// classes; the page reaches them only through these few operations.

void KestravaCenterWidget::PanelSetDevices(const QVector<PannelDeviceInfo> &vecDevices)
{
    ui->deviceDisplayWidget->SetDevices(vecDevices);
}

void KestravaCenterWidget::PanelRemoveDevice(int64_t devUniqueID)
{
    ui->deviceDisplayWidget->RemoveDevice(devUniqueID);
}

void KestravaCenterWidget::PanelSetDeviceName(int64_t devUniqueID, const QString &strName)
{
    ui->deviceDisplayWidget->SetDeviceName(devUniqueID, strName);
}

void KestravaCenterWidget::PanelClearAllMissed()
{
    ui->deviceDisplayWidget->ClearAllMissed();
}

void KestravaCenterWidget::PanelSetMissed(int64_t devUniqueID, const QString &strMissed)
{
    ui->deviceDisplayWidget->SetMissed(devUniqueID, strMissed);
}

void KestravaCenterWidget::PanelSetCallStatus(int64_t devUniqueID, VICallStatus_e eStatus)
{
    ui->deviceDisplayWidget->onDeviceStateChanage(devUniqueID, eStatus);
}

void KestravaCenterWidget::RecordListAdd(const TarvelModel::VIRecordInfo &viRecInfo)
{
    if (m_pVIRecordModel)
        m_pVIRecordModel->AddRecord(viRecInfo);
}

// ---------------------------------------------------------------------------
// Device tree, filters and paging

void KestravaCenterWidget::OnGroupTreeClick(const QModelIndex &iIndex, int iMouseButton)
{
    RefreshIfStale();
    if (iMouseButton != Qt::LeftButton || !m_pTreeCtrl)
        return;
    QStandardItem *pItem = m_pTreeCtrl->GetItem(iIndex);
    if (!pItem)
        return;
    const int iNodeType = pItem->data(TreeRole_NodeType).toInt();
    if (iNodeType != TreeNode_Device && !IsBuildingNode(iNodeType))
        return;
    const int64_t iNodeID = pItem->data(TreeRole_NodeId).toLongLong();
    trel::DMutexLocker locker(m_nodeMutex);
    m_iNodeType = iNodeType;
    m_iNodeID = iNodeID;
    RefreshDevicesForNode(iNodeType, iNodeID);
}

void KestravaCenterWidget::OnGroupItemChecked(const QModelIndex &index, bool bChecked)
{
    if (!m_pTreeCtrl)
        return;
    if (QStandardItem *pItem = m_pTreeCtrl->GetItem(index))
        m_pTreeCtrl->UpdateSelectedState(pItem, bChecked);
}

bool KestravaCenterWidget::SelectDefaultNode()
{
    if (m_iNodeType >= 0 && m_iNodeID >= 0)
        return true;
    if (!m_pTreeCtrl)
        return false;
    const QList<QStandardItem *> items = m_pTreeCtrl->GetAllVisibleItem();
    for (QStandardItem *pItem : items) {
        if (pItem->data(TreeRole_NodeType).toInt() != TreeNode_BuildingLevel0)
            continue;
        m_iNodeType = TreeNode_BuildingLevel0;
        m_iNodeID = pItem->data(TreeRole_NodeId).toLongLong();
        m_pTreeCtrl->SelectItem(pItem);
        return true;
    }
    return false;
}

void KestravaCenterWidget::RefreshDevicesForNode(int iNodeType, int64_t iNodeID)
{
    if (SelectDefaultNode()) {
        iNodeType = m_iNodeType;
        iNodeID = m_iNodeID;
    }
    m_setNodeDevIds = GetDeviceIDByTreeNodeType(iNodeType, iNodeID);
    RebuildDeviceMap(m_setNodeDevIds);
    FilterShownDevices();
    ResetPagerAndShow();
}

void KestravaCenterWidget::OnFilterChanged()
{
    // This is the refresh that the reports asked for.
    m_bShownDevicesStale = false;
    m_refreshTimer.stop();
    trel::DMutexLocker locker(m_nodeMutex);
    SelectDefaultNode();
    m_setNodeDevIds = GetDeviceIDByTreeNodeType(m_iNodeType, m_iNodeID);
    RebuildDeviceMap(m_setNodeDevIds);
    FilterShownDevices();
    ResetPagerAndShow();
}

void KestravaCenterWidget::OnDevStatusComboChanged(int)
{
    RefreshIfStale();
    RebuildDeviceMap(m_setNodeDevIds);
    FilterShownDevices();
    ResetPagerAndShow();
}

void KestravaCenterWidget::OnDevTypeSelectOne(const QString &)
{
    OnDevStatusComboChanged(ui->cmDevStatus->currentIndex());
}

void KestravaCenterWidget::OnDevTypeSelectAll()
{
    ui->cmDevType->clear();
    ui->cmDevType->insertItem(0, tr("All"), QVariant());
}

void KestravaCenterWidget::OnPerPage(int nCount)
{
    RefreshIfStale();
    ResetPager(1, m_devices.ShownCount());
    ShowPage(nCount, 1);
}

void KestravaCenterWidget::OnPage(int nPage)
{
    // A waiting refresh sets the pager back to page 1. The operator's click
    // wins: the pager goes back to the page chosen (the last one when the
    // refresh left fewer pages), and the panel shows the page the pager has.
    if (m_bShownDevicesStale) {
        OnFilterChanged();
        ui->wgtPageManager->SetCurPage(nPage);
        nPage = ui->wgtPageManager->GetCurPage();
    }
    ShowPage(ui->wgtPageManager->GetNumPerPage(), nPage);
}

void KestravaCenterWidget::OnSignalDevSipDel(int64_t iDeviceID)
{
    Q_UNUSED(iDeviceID);
}

std::set<int64_t> KestravaCenterWidget::GetDeviceIDByTreeNodeType(int iNodeType, int64_t iNodeID)
{
    trel::DMutexLocker locker(m_nodeMutex);
    std::set<int64_t> setDevIds;
    if (iNodeType == TreeNode_Device) {
        setDevIds.insert(iNodeID);
    } else if (IsBuildingNode(iNodeType)) {
        TarvelModel::VIParkDataManagerEx *pPark = TarvelModel::VIParkDataManagerEx::GetInstance(0);
        const int iLevel = iNodeType - TreeNode_BuildingLevel0;
        if (pPark && !pPark->GetDeviceByBuildingId(iNodeID, iLevel, setDevIds))
            KV_PRINT_LOG(
                trel::LOG_DEBUG,
                "VIParkDataManagerEx::GetInstance and GetDeviceByBuildingId not success, node %lld",
                static_cast<long long>(iNodeID));
    }
    return setDevIds;
}

bool KestravaCenterWidget::RebuildDeviceMap(const std::set<int64_t> &setDevIds)
{
    trel::DMutexLocker locker(m_nodeMutex);
    m_devices.RebuildShown(setDevIds, Corvex::CVideoIntercomServerCore::Instance(0));
    return true;
}

void KestravaCenterWidget::FilterShownDevices()
{
    trel::DMutexLocker locker(m_nodeMutex);
    m_devices.FilterShown(ui->cmDevType->GetAllCheckedData(),
                          ui->cmDevStatus->currentData(Qt::UserRole).toInt());
}

QVector<PannelDeviceInfo> KestravaCenterWidget::GetPageDevices(int iPerPage, int iPage)
{
    trel::DMutexLocker locker(m_nodeMutex);
    return m_devices.PageDevices(iPerPage, iPage);
}

void KestravaCenterWidget::ResetPager(int iPage, int iCount)
{
    ui->wgtPageManager->SetCount(iCount);
    ui->wgtPageManager->SetCurPage(iPage);
    ui->wgtPageManager->SetGoToEmpty();
}

void KestravaCenterWidget::ResetPagerAndShow()
{
    ResetPager(1, m_devices.ShownCount());
    ShowPage(ui->wgtPageManager->GetNumPerPage(), ui->wgtPageManager->GetCurPage());
}

void KestravaCenterWidget::ShowPage(int iPerPage, int iPage)
{
    trel::DMutexLocker locker(m_nodeMutex);
    PanelSetDevices(m_devices.ShowPage(iPerPage, iPage));
}

void KestravaCenterWidget::MarkShownDevicesStale()
{
    m_bShownDevicesStale = true;
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void KestravaCenterWidget::RefreshIfStale()
{
    if (m_bShownDevicesStale)
        OnFilterChanged();
}

void KestravaCenterWidget::CollapseGroupNodes()
{
    if (!m_pTreeCtrl)
        return;
    const QList<QStandardItem *> items = m_pTreeCtrl->GetAllVisibleItem();
    for (QStandardItem *pItem : items) {
        if (pItem->data(TreeRole_NodeType).toInt() == TreeNode_BuildingLevel2)
            m_pTreeCtrl->CollapseItem(pItem);
    }
}

void KestravaCenterWidget::ExpandTreeOnNewData()
{
    if (!m_pTreeCtrl)
        return;
    m_pTreeCtrl->ExpandAllItem(nullptr);
    CollapseGroupNodes();
}

void KestravaCenterWidget::ShowRenameMenuType2(const QModelIndex &index)
{
    ShowRenameMenu(index, 2);
}

void KestravaCenterWidget::ShowRenameMenuType1(const QModelIndex &index)
{
    ShowRenameMenu(index, 1);
}

void KestravaCenterWidget::ShowRenameMenu(const QModelIndex &index, int iType)
{
    KvGUI::KvMenu menu(this);
    QAction *pRename = menu.addAction(QObject::tr("Rename"));
    pRename->setData(iType);
    QAction *pChosen = menu.exec(QCursor::pos());
    if (pChosen && pChosen->data().toInt() == iType && m_pTreeCtrl)
        m_pTreeCtrl->EditItem(index);
}

void KestravaCenterWidget::OnSipNumOperate(const Corvex::tagSIP_NUMADNDEV_INFO &struParam,
                                           void *pUser)
{
    // SDK thread: only emit.
    if (pUser && struParam.iOperateType == Corvex::EM_SIPOPERATE_DELETE)
        emit static_cast<KestravaCenterWidget *>(pUser)->SignalDevSipDel(struParam.iDevUniqueID);
}

void KestravaCenterWidget::OnOperateNumChanage(const Corvex::tagSIP_NUMADNDEV_INFO &struParam)
{
    // A report still queued when UnInit ran must not bring the page back.
    if (IsShutDown(Q_FUNC_INFO))
        return;
    const auto emitDeleted = [this, &struParam] {
        TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager();
        const int iType =
            pDeviceManager ? pDeviceManager->GetDeviceType(struParam.iDevUniqueID) : -1;
        emit sgnDelDevResponse(0, struParam.iDevUniqueID, iType, false);
    };
    switch (struParam.iOperateType) {
    case Corvex::EM_SIPOPERATE_ADD:
        emit sgnUpdateFinishEvent(struParam.iDevUniqueID, struParam.emDevType);
        break;
    case Corvex::EM_SIPOPERATE_DELETE:
        emitDeleted();
        break;
    case Corvex::EM_SIPOPERATE_MODIFY_IP:
        emitDeleted();
        emit sgnUpdateFinishEvent(struParam.iDevUniqueID, struParam.emDevType);
        break;
    default:
        break;
    }
}

void KestravaCenterWidget::OnDealWithUpdateDevFinishResponse(int64_t devUniqueID,
                                                             Corvex::EM_SIPDEV_TYPE emDevType)
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    if (!m_devices.Find(devUniqueID)) {
        const HostDevicePtr pDevice = AcquireHostDevice(DeviceManager(), devUniqueID);
        if (!pDevice)
            return;
        PannelDeviceInfo record;
        record.devUniqueID = devUniqueID;
        if (const char *pszIP = pDevice->GetIP())
            record.strIP = pszIP;
        record.iPort = pDevice->GetPort();
        record.emDevType = emDevType;
        std::vector<int> channelNos;
        pDevice->GetChannels(HOST_CHANNEL_DOOR, channelNos);
        for (int iChannelNo : channelNos)
            record.vecDoorStatus.append(qMakePair(iChannelNo, false));
        record.eVICallStatus =
            pDevice->IsOnline() ? VICallStatus_Unregistered : VICallStatus_Offline;
        m_devices.Append(record);
        // Several new devices share one refresh.
        MarkShownDevicesStale();
    }
    // A report of a listed device changes nothing shown: start-up brings one
    // per device, after the refresh that showed the page or before it.
}

void KestravaCenterWidget::OnDealWithDelDevResponse(int iResult, int64_t devUniqueID,
                                                    int iDeviceType, bool bSgnFlg)
{
    if (iResult != 0)
        return;
    RefreshIfStale();
    m_devices.RemoveFirst(devUniqueID);
    PanelRemoveDevice(devUniqueID);

    if (m_pQuickVIWidget) {
        m_pQuickVIWidget->RemoveMissedRecord(devUniqueID);
        if (m_pQuickVIWidget->IsMissedListEmpty())
            m_pQuickVIWidget->SetState(QuickVIState_Normal);
    }
    if (m_pTalkDialog)
        m_pTalkDialog->onVIClientStateChanage(devUniqueID, false);
    if (m_pQuickVIWidget)
        m_pQuickVIWidget->StopRinging(devUniqueID, false);

    if (devUniqueID == m_iRingDevUniqueID) {
        OnCancelTalk(devUniqueID, true, Corvex::RejectReason_Timeout, TarvelModel::VIStatus_Missed);
        m_iRingDevUniqueID = 0;
    }

    if (bSgnFlg) {
        if (m_pVideoIntercomManager)
            m_pVideoIntercomManager->deleteSipDevice(devUniqueID);
        if (m_pVideoTalkDataManager)
            m_pVideoTalkDataManager->DeleteDevForID(devUniqueID);
        if (TarvelModel::VIParkDataManagerEx *pPark =
                TarvelModel::VIParkDataManagerEx::GetInstance(0))
            pPark->DeleteOneDeviceEx(devUniqueID, iDeviceType);
    }
}

void KestravaCenterWidget::OnModifyDevice(const int64_t devUniqueID, std::string strDeviceName,
                                          std::string strDeviceIP, int nDevicePort)
{
    RefreshIfStale();
    PanelSetDeviceName(devUniqueID, QString::fromStdString(strDeviceName));
    PannelDeviceInfo *pRecord = m_devices.Find(devUniqueID);
    if (!pRecord)
        return;
    if (pRecord->strIP == strDeviceIP && pRecord->iPort == nDevicePort)
        return;
    pRecord->strIP = strDeviceIP;
    pRecord->iPort = nDevicePort;
    OnVIClientStateChanage(devUniqueID, false);
    if (m_pVideoIntercomManager)
        m_pVideoIntercomManager->modifySipDeviceIp(devUniqueID, strDeviceIP, nDevicePort);
}

void KestravaCenterWidget::OnDeviceStatusChanged(const int64_t devUniqueID, const bool isOnline)
{
    RefreshIfStale();
    Corvex::CVideoIntercomServerCore *pCore = Corvex::CVideoIntercomServerCore::Instance(0);
    // Every record of the device, in list order. By place: the calls below
    // may change the list (a declined ring files a record; nothing removes
    // devices here, but each place is checked anew).
    const QList<int> indexes = m_devices.IndexesOf(devUniqueID);
    for (int i : indexes) {
        PannelDeviceInfo *pRecord = m_devices.RecordAt(i, devUniqueID);
        if (!pRecord)
            continue;
        Corvex::tagSIP_NUMADNDEV_INFO query;
        query.strSipNum = pRecord->qstrDevNum.toStdString();
        query.emDevType = Corvex::EM_SIPDEV_UNKNOWN;
        query.iDevUniqueID = 0;
        query.iOperateType = Corvex::EM_SIPOPERATE_QUERY_REGISTER;
        query.bRegistered = false;
        if (!pCore || pCore->OperateOneSipDev(query) != 0)
            continue;
        VICallStatus_e eStatus = VICallStatus_Offline;
        if (isOnline)
            eStatus = query.bRegistered ? VICallStatus_Ready : VICallStatus_Unregistered;
        pRecord->eVICallStatus = eStatus;
        PanelSetCallStatus(devUniqueID, eStatus);
        if (eStatus != VICallStatus_Ready && devUniqueID == m_iRingDevUniqueID) {
            OnCancelTalk(devUniqueID, true, Corvex::RejectReason_Timeout,
                         TarvelModel::VIStatus_Missed);
            m_iRingDevUniqueID = 0;
        }
        if (m_pTalkDialog)
            m_pTalkDialog->onVIClientStateChanage(devUniqueID, eStatus == VICallStatus_Ready);
        if (m_pQuickVIWidget)
            m_pQuickVIWidget->StopRinging(devUniqueID, eStatus == VICallStatus_Ready);
    }
}

void KestravaCenterWidget::OnVIClientStateChanage(const int64_t devUniqueID, const bool isOnline)
{
    RefreshIfStale();
    PannelDeviceInfo *pRecord = m_devices.Find(devUniqueID);
    if (!pRecord)
        return;
    if (const HostDevicePtr pDevice = AcquireHostDevice(DeviceManager(), devUniqueID)) {
        if (!pDevice->IsOnline())
            pRecord->eVICallStatus = VICallStatus_Offline;
        else
            pRecord->eVICallStatus = isOnline ? VICallStatus_Ready : VICallStatus_Unregistered;
    }
    PanelSetCallStatus(devUniqueID, pRecord->eVICallStatus);
    if (m_pTalkDialog)
        m_pTalkDialog->onVIClientStateChanage(devUniqueID, isOnline);
    if (m_pQuickVIWidget)
        m_pQuickVIWidget->StopRinging(devUniqueID, isOnline);
    if (devUniqueID == m_iRingDevUniqueID && !isOnline) {
        OnCancelTalk(devUniqueID, true, Corvex::RejectReason_Timeout, TarvelModel::VIStatus_Missed);
        m_iRingDevUniqueID = 0;
    }
}

void KestravaCenterWidget::OnMissedChanaged()
{
    RefreshIfStale();
    m_devices.ClearAllMissed();
    PanelClearAllMissed();
    update();
}

// ---------------------------------------------------------------------------
// Call routing and ringing. The page handles one call at a time.

void KestravaCenterWidget::TakeCallInHand(int64_t devUniqueID)
{
    m_bCallActive = true;
    m_iCallDevUniqueID = devUniqueID;
    SetDeviceCallState(devUniqueID, true);
}

void KestravaCenterWidget::GiveCallUp()
{
    const int64_t iDevUniqueID = m_iCallDevUniqueID;
    m_bCallActive = false;
    m_iCallDevUniqueID = 0;
    SetDeviceCallState(iDevUniqueID, false);
}

void KestravaCenterWidget::StopRinging()
{
    m_ringTimer.stop();
    m_ringSound.stop();
}

void KestravaCenterWidget::OnVIClicked(const int64_t devUniqueID)
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    if (!parentWidget()) {
        Notify(tr("Open video intercom failed!"));
        qCWarning(lcKestrava, "Can't get parent widget");
        return;
    }
    if (m_bCallActive) {
        Notify(tr("Video Intercom opened!"));
        return;
    }
    TakeCallInHand(devUniqueID);
    m_bOutgoingCall = true;
    m_callStartTime = QDateTime::currentDateTime();

    QString strName;
    if (DeviceInfoResult(devUniqueID, &strName) != 0) {
        GiveCallUp();
        Notify(tr("Open video intercom failed!"));
        qCWarning(lcKestrava, "video intercom's device not exist");
        return;
    }
    m_strCallDevName = strName;

    if (!IsDeviceOnline(devUniqueID)) {
        SaveLocalVIRecord(devUniqueID, m_callStartTime, m_strCallDevName,
                          TarvelModel::VIStatus_Failed);
        GiveCallUp();
        Notify(tr("Open video intercom failed!"));
        qCWarning(lcKestrava, "video intercom's device not online");
        return;
    }

    const QString strFailed = tr("Open video intercom failed!");
    if (!CreateTalkDialog(devUniqueID, strFailed))
        return;
    // Every event runs while the call is set up: the host may unload or
    // delete the page meanwhile, and UnInit then ends the call.
    const QPointer<KestravaCenterWidget> self(this);
    const bool bStarted = m_pTalkDialog->startVideoIntercom();
    if (!StillRunning(self, Q_FUNC_INFO))
        return;
    if (!bStarted)
        FailTalkSetUp(strFailed);
}

void KestravaCenterWidget::OnVIClickedForNum(const QString qstrDevNum)
{
    if (IsShutDown(Q_FUNC_INFO) || !m_pVideoIntercomManager)
        return;
    OnVIClicked(m_pVideoIntercomManager->getDevIdForNum(qstrDevNum));
}

void KestravaCenterWidget::OnAcceptVIClicked(const int64_t devUniqueID)
{
    // Only the ring that the answer was given for is answered.
    if (IsShutDown(Q_FUNC_INFO) || !m_bRinging || m_iRingDevUniqueID != devUniqueID)
        return;
    // The event passes below may run the host's unload or its delete of the
    // page; nothing more is done then.
    const QPointer<KestravaCenterWidget> self(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!StillRunning(self, Q_FUNC_INFO))
        return;
    // The ring may have ended meanwhile (the caller cancelled, it timed
    // out), and another device may ring by now: that ring goes on and stays
    // answerable. Once the ring is stopped below, no slot ends or replaces
    // the call in hand while events run.
    if (!m_bRinging || m_iRingDevUniqueID != devUniqueID)
        return;
    StopRinging();
    m_iRingDevUniqueID = 0;
    m_bRinging = false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!StillRunning(self, Q_FUNC_INFO))
        return;

    const QString strFailed = tr("Accept video intercom failed!");
    if (!parentWidget()) {
        GiveCallUp();
        DeclineUnanswered(devUniqueID);
        Notify(strFailed);
        qCWarning(lcKestrava, "Can't get parent widget");
        return;
    }
    if (!IsDeviceOnline(devUniqueID)) {
        SaveLocalVIRecord(devUniqueID, m_callStartTime, m_strCallDevName,
                          TarvelModel::VIStatus_Failed);
        GiveCallUp();
        DeclineUnanswered(devUniqueID);
        Notify(strFailed);
        qCWarning(lcKestrava, "video intercom's device not online");
        return;
    }
    if (!CreateTalkDialog(devUniqueID, strFailed)) {
        DeclineUnanswered(devUniqueID);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!StillRunning(self, Q_FUNC_INFO))
        return;
    // The talk window may have gone while events ran (the call ended).
    if (!m_pTalkDialog || !m_pTalkDialog->acceptVideoIntercom()) {
        FailTalkSetUp(strFailed);
        DeclineUnanswered(devUniqueID);
    }
}

// An answer that failed leaves the invitation standing: declined, the station
// stops calling a PC that has gone idle, and the server's report of the
// declined call is its one record.
void KestravaCenterWidget::DeclineUnanswered(int64_t devUniqueID)
{
    if (m_pVideoIntercomManager)
        m_pVideoIntercomManager->RejectTalk(devUniqueID, Corvex::RejectReason_Busy);
}

bool KestravaCenterWidget::CreateTalkDialog(int64_t devUniqueID, const QString &strFailed)
{
    if (m_pTalkDialog) {
        m_pTalkDialog->setClosedByOwner();
        m_pTalkDialog->close();
        m_pTalkDialog->deleteLater();
        m_pTalkDialog = nullptr;
        qCWarning(lcKestrava, "m_pTalkDialog state is wrong");
    }
    m_pTalkDialog = new TalkDialog(parentWidget());
    m_listTalkDialogs.removeAll(QPointer<TalkDialog>());
    m_listTalkDialogs.append(m_pTalkDialog);
    m_pTalkDialog->setVideoIntercomManager(m_pVideoIntercomManager);
    connect(m_pTalkDialog, SIGNAL(sgnOpenDoor(int64_t, int64_t)), this,
            SLOT(OnOpenDoorClicked(int64_t, int64_t)));
    connect(m_pTalkDialog, SIGNAL(sgnClose()), this, SLOT(OnVideoIntercomFinished()));
    // The window's record is of the call it was made for, whatever call the
    // page holds by the time the window ends.
    const bool bOutgoing = m_bOutgoingCall;
    connect(m_pTalkDialog, &TalkDialog::sgnSaveVIRec, this,
            [this, bOutgoing](const TarvelModel::VIRecordInfo &viRecInfo, bool bServer) {
                FileVIRecord(viRecInfo, bServer, false, bOutgoing);
            });
    m_pTalkDialog->resetCallState();
    m_pTalkDialog->setDevName(m_strCallDevName);
    m_pTalkDialog->setDevUniqueID(devUniqueID);
    m_pTalkDialog->setStartTime(m_callStartTime);

    const HostDevicePtr pDevice = AcquireHostDevice(DeviceManager(), devUniqueID);
    if (!pDevice) {
        FailTalkSetUp(strFailed);
        return false;
    }
    std::vector<int> channelNos;
    pDevice->GetChannels(HOST_CHANNEL_DOOR, channelNos);
    m_pTalkDialog->setDoorCount(static_cast<int>(channelNos.size()));

    m_pTalkDialog->show();
    m_pTalkDialog->raise();
    m_pTalkDialog->activateWindow();
    return true;
}

void KestravaCenterWidget::FailTalkSetUp(const QString &strNotice)
{
    if (m_pTalkDialog) {
        // A shown window emits sgnClose here, and OnVideoIntercomFinished
        // releases it and gives the call up.
        m_pTalkDialog->close();
    }
    if (m_pTalkDialog) {
        m_pTalkDialog->deleteLater();
        m_pTalkDialog = nullptr;
    }
    GiveCallUp();
    Notify(strNotice);
}

void KestravaCenterWidget::OnVIStateChanage(const int64_t devUniqueID,
                                            const VideoIntercomState videointercomState)
{
    if (videointercomState == VideoIntercomState_Invite) {
        // An invitation still queued when UnInit released the engine can be
        // neither answered nor declined: it must not ring a page shut down.
        if (!m_pVideoIntercomManager)
            return;
        if (m_bCallActive) {
            // The device that rings invites again: a decline by its number
            // would end the ring in hand as well.
            if (m_bRinging && devUniqueID == m_iRingDevUniqueID) {
                qCWarning(lcKestrava, "ringing device invites again, its ring goes on");
                return;
            }
            if (DeviceInfoResult(devUniqueID, nullptr) == -1) {
                m_pVideoIntercomManager->RejectTalk(devUniqueID, Corvex::RejectReason_NotCallable);
                qCWarning(lcKestrava, "video intercom's device not exist");
            } else {
                m_pVideoIntercomManager->RejectTalk(devUniqueID, Corvex::RejectReason_Busy);
            }
            return;
        }
        TakeCallInHand(devUniqueID);
        m_bOutgoingCall = false;
        m_callStartTime = QDateTime::currentDateTime();
        QString strName;
        if (DeviceInfoResult(devUniqueID, &strName) == -1 || !IsDeviceOnline(devUniqueID)) {
            m_pVideoIntercomManager->RejectTalk(devUniqueID, Corvex::RejectReason_NotCallable);
            qCWarning(lcKestrava, "video intercom's device not exist");
            GiveCallUp();
            return;
        }
        m_strCallDevName = strName;
        if (m_bRinging) {
            StopRinging();
            m_iRingDevUniqueID = 0;
            m_bRinging = false;
            qCWarning(lcKestrava, "m_ringTimer not stop after last start");
        }
        StartRinging(devUniqueID);
    } else if (videointercomState == VideoIntercomState_Cancel) {
        if (devUniqueID == m_iRingDevUniqueID) {
            OnCancelTalk(devUniqueID, false, Corvex::RejectReason_Timeout,
                         TarvelModel::VIStatus_Missed);
            m_iRingDevUniqueID = 0;
        }
    }
    if (m_pTalkDialog)
        m_pTalkDialog->onVIStateChanage(devUniqueID, videointercomState);
    if (m_pQuickVIWidget)
        m_pQuickVIWidget->OnVIStateChanged(devUniqueID, videointercomState);
}

void KestravaCenterWidget::StartRinging(int64_t devUniqueID)
{
    m_bRinging = true;
    m_iRingDevUniqueID = devUniqueID;
    m_ringTimer.start();

    const QString strRing =
        QGetSoundDirPath() + QDir::separator() + QStringLiteral("VideoTalk/Ring.wav");
    m_ringSound.setLoopCount(QSoundEffect::Infinite);
    m_ringSound.setSource(QUrl::fromLocalFile(strRing));
    m_ringSound.play();

    if (m_pQuickVIWidget) {
        m_pQuickVIWidget->SetDevUniqueID(devUniqueID);
        if (m_pQuickVIWidget->isHidden())
            m_pQuickVIWidget->show();
        m_pQuickVIWidget->raise();
        m_pQuickVIWidget->activateWindow();
    }
}

void KestravaCenterWidget::OnCancelTalk(const int64_t iDevUniqueID, const bool isNeedCancelTalk,
                                        const Corvex::RejectReason rejectReason,
                                        const TarvelModel::VIStatus viStatus)
{
    if (!m_bRinging)
        return;
    if (isNeedCancelTalk && m_pVideoIntercomManager)
        m_pVideoIntercomManager->RejectTalk(iDevUniqueID, rejectReason);
    SaveLocalVIRecord(iDevUniqueID, m_callStartTime, m_strCallDevName, viStatus);
    StopRinging();
    m_bRinging = false;
    GiveCallUp();
}

void KestravaCenterWidget::OnRingTimeout()
{
    if (!m_bRinging)
        return;
    if (m_pQuickVIWidget)
        m_pQuickVIWidget->OnVIStateChanged(m_iRingDevUniqueID, VideoIntercomState_Cancel);
    OnCancelTalk(m_iRingDevUniqueID, true, Corvex::RejectReason_Timeout,
                 TarvelModel::VIStatus_Missed);
    m_iRingDevUniqueID = 0;
}

void KestravaCenterWidget::OnVideoIntercomFinished()
{
    // A released window says sgnClose once more when its deferred delete
    // destroys it; by then the call in hand may be a new one, which must
    // not be given up.
    if (sender() && sender() != m_pTalkDialog)
        return;
    if (m_pTalkDialog) {
        TalkDialog *pTalkDialog = m_pTalkDialog;
        m_pTalkDialog = nullptr;
        pTalkDialog->close();
        pTalkDialog->deleteLater();
    }
    GiveCallUp();
}

void KestravaCenterWidget::OnOpenQuickVIPannel()
{
    // The request is queued by Init: a host that unloads before the next
    // pass must not find a new popup under its window afterwards.
    if (IsShutDown(Q_FUNC_INFO))
        return;
    if (!m_pQuickVIWidget && parentWidget()) {
        m_pQuickVIWidget = new QuickVIWidget(parentWidget());
        connect(m_pQuickVIWidget, SIGNAL(sgnAcceptTalkClicked(const int64_t)), this,
                SLOT(OnAcceptVIClicked(const int64_t)));
        connect(m_pQuickVIWidget, SIGNAL(sgnVIClicked(const int64_t)), this,
                SLOT(OnVIClicked(const int64_t)));
        connect(m_pQuickVIWidget,
                SIGNAL(sgnCancelVI(const int64_t, const bool, const Corvex::RejectReason,
                                   const TarvelModel::VIStatus)),
                this,
                SLOT(OnCancelTalk(const int64_t, const bool, const Corvex::RejectReason,
                                  const TarvelModel::VIStatus)));
        connect(m_pQuickVIWidget, SIGNAL(sgnMissedChanaged()), this, SLOT(OnMissedChanaged()));
        connect(m_pQuickVIWidget, SIGNAL(sgnVIClickedForNum(const QString)), this,
                SLOT(OnVIClickedForNum(const QString)));
    }
    if (!m_pQuickVIWidget)
        return;
    m_pQuickVIWidget->show();
    m_pQuickVIWidget->raise();
    m_pQuickVIWidget->activateWindow();
}

// ---------------------------------------------------------------------------
// Call records

void KestravaCenterWidget::SaveLocalVIRecord(int64_t devUniqueID, const QDateTime &startTime,
                                             const QString &strDevName,
                                             TarvelModel::VIStatus emStatus)
{
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = devUniqueID;
    record.nBeginTime = startTime.toSecsSinceEpoch();
    record.strDevName = strDevName.toUtf8().toStdString();
    record.strPicturePath.clear();
    record.strRecordPath.clear();
    record.emStatus = emStatus;
    record.nTalkTime = 0;
    OnSaveVIRecord(record, false, false);
}

void KestravaCenterWidget::OnAddCallInfo(const int64_t nFromDevID, const bool bOrvan,
                                         const int nStartTime, const int nTime,
                                         TarvelModel::VIStatus emType)
{
    // From this point of UnInit on the page keeps its own records of the
    // calls it ends (see FileVIRecord); a report still queued would be a
    // second one.
    if (m_bServerReportsOver)
        return;
    const HostDevicePtr pDevice = AcquireHostDevice(DeviceManager(), nFromDevID);
    if (!pDevice)
        return;
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = nFromDevID;
    record.nBeginTime = nStartTime;
    if (const char *pszName = pDevice->GetName())
        record.strDevName = pszName;
    record.emStatus = emType;
    record.nTalkTime = nTime;
    OnSaveVIRecord(record, true, bOrvan);
}

void KestravaCenterWidget::OnSaveVIRecord(const TarvelModel::VIRecordInfo &viRecInfo, bool bServer,
                                          bool bOrvan)
{
    // A local record given here is of the call in hand.
    FileVIRecord(viRecInfo, bServer, bOrvan, m_bOutgoingCall);
}

void KestravaCenterWidget::FileVIRecord(const TarvelModel::VIRecordInfo &viRecInfo, bool bServer,
                                        bool bOrvan, bool bOutgoing)
{
    // Each call is kept once, from one source. A local record is kept for a
    // call the operator placed (bOutgoing) and for an invitation whose talk
    // was established; the server's reports are kept for the rest. A report
    // with bOrvan is of a call that a device placed to the PC, whatever call
    // the page holds when it comes: a successful one has the talk window's
    // record already. From UnInit on, the server's report of a call the page
    // ends no longer comes: the page's own record is kept instead.
    bool bKeep = true;
    if (!bServer)
        bKeep = bOutgoing || viRecInfo.emStatus == TarvelModel::VIStatus_Success ||
                m_bServerReportsOver;
    else
        bKeep = !(viRecInfo.emStatus == TarvelModel::VIStatus_Success && bOrvan);
    if (!bKeep)
        return;

    RecordListAdd(viRecInfo);
    if (m_pQuickVIWidget && viRecInfo.emStatus == TarvelModel::VIStatus_Missed) {
        RefreshIfStale();
        m_pQuickVIWidget->AddMissedRecord(viRecInfo);
        // A report of an earlier call must not end the ring of the current
        // one: the popup would leave its ringing state for a call that still
        // rings.
        if (bServer && !m_bOutgoingCall && !m_bRinging)
            m_pQuickVIWidget->OnVIStateChanged(m_iRingDevUniqueID, VideoIntercomState_Cancel);
        const QString strMissed =
            tr("Missed ") + QString::fromUtf8(viRecInfo.strDevName.c_str(),
                                              static_cast<int>(viRecInfo.strDevName.size()));
        m_devices.SetMissed(viRecInfo.nDevUniqueID, strMissed);
        PanelSetMissed(viRecInfo.nDevUniqueID, strMissed);
    }
    EnqueueVIRecord(viRecInfo);
}

void KestravaCenterWidget::EnqueueVIRecord(const TarvelModel::VIRecordInfo &viRecInfo)
{
    m_pendingRecords.Enqueue(viRecInfo);
}

void KestravaCenterWidget::OnSaveVIRecordTimer()
{
    DrainVIRecords(false);
}

void KestravaCenterWidget::DrainVIRecords(bool bLastDrain)
{
    m_pendingRecords.Drain(bLastDrain);
}

void KestravaCenterWidget::OnRealTimeVIRecTB_ViewClick(
    const TarvelModel::VIRecordInfo &viRecordInfo)
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    if (m_pVIRecResourceView) {
        m_pVIRecResourceView->close();
        delete m_pVIRecResourceView;
        m_pVIRecResourceView = nullptr;
    }
    m_pVIRecResourceView = new VIRecResourceView(this);
    const QString strPlayParam =
        QStringLiteral("%1$0$0$0").arg(static_cast<qlonglong>(viRecordInfo.nDevUniqueID));
    const bool bShown = m_pVIRecResourceView->setResourcePath(
        QString::fromStdString(viRecordInfo.strPicturePath),
        QString::fromStdString(viRecordInfo.strRecordPath), strPlayParam);
    if (!bShown) {
        m_pVIRecResourceView->close();
        delete m_pVIRecResourceView;
        m_pVIRecResourceView = nullptr;
        return;
    }
    m_pVIRecResourceView->raise();
    m_pVIRecResourceView->activateWindow();
    m_pVIRecResourceView->exec();
}

void KestravaCenterWidget::OnHistoryBtnClicked()
{
    QObject *pSender = sender();
    if (!pSender)
        return;
    TarvelUserInfo_t user;
    if (!UserRoleCommon::GetUserInfo(UserRoleCommon::LogInUser(), user)) {
        Notify(tr("Get current user info failed!"));
        return;
    }
    if (!g_hostServiceTable.m_pMainFrame) {
        HostServiceTable::ShowNotification(QString(), tr("Get main widget failed!"), 1);
        return;
    }
    if (pSender != ui->btnHisEvent)
        return;
    if (!(user.nRights & (uint64_t(1) << 42))) {
        Notify(tr("The current user does not have view video intercom record permission!"));
        return;
    }
    QCommon::QtSendMessage(g_hostServiceTable.m_pMainFrame, 50, 0, 0);
}

// ---------------------------------------------------------------------------
// Door control

void KestravaCenterWidget::OnOpenDoorClicked(const int64_t devUniqueID, const int64_t iDoorChnNo)
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    HostDoorCommands().OpenDoor(devUniqueID, static_cast<int>(iDoorChnNo));
}

void KestravaCenterWidget::OnAlwaysOpen()
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    RunDoorModeCommand(DoorCommands::AlwaysOpen);
}

void KestravaCenterWidget::OnDoorReset()
{
    if (IsShutDown(Q_FUNC_INFO))
        return;
    RunDoorModeCommand(DoorCommands::Reset);
}

// Asks the operator, then commands the checked door devices and emits the
// rows that record it.
void KestravaCenterWidget::RunDoorModeCommand(DoorCommands::Mode mode)
{
    QVector<int64_t> vecDevIds;
    GetCheckedDoorDevices(vecDevIds);
    const QString strPrompt = tr("Prompt");
    if (vecDevIds.isEmpty()) {
        KvGUI::KvMessageBox::ShowInformation(this, strPrompt, tr("Please select door first."),
                                             KvGUI::KvMessageBox::Acknowledge);
        return;
    }
    // The question is modal: the host may unload or delete the page before
    // the operator answers.
    const QPointer<KestravaCenterWidget> self(this);
    const int iAnswer = KvGUI::KvMessageBox::ShowInformation(
        this, strPrompt, DoorCommands::Question(mode),
        KvGUI::KvMessageBox::Confirm | KvGUI::KvMessageBox::Cancel);
    if (!StillRunning(self, "RunDoorModeCommand"))
        return;
    if (iAnswer != KvGUI::KvMessageBox::Confirm)
        return;
    for (EventListInfo_t &row : HostDoorCommands().SetMode(mode, vecDevIds))
        emit SignalLoadDoorEventInfo(row);
}

void KestravaCenterWidget::GetDevChl(int64_t devUniqueID, QVector<int> &doorChannelNos)
{
    HostDoorCommands().AppendDoorChannels(devUniqueID, doorChannelNos);
}

void KestravaCenterWidget::OnGetDoorStatus()
{
    const DoorCommands doors = HostDoorCommands();
    if (!doors.CanQueryDoorStates())
        return;
    RefreshIfStale();
    // Only the cells of the page shown draw door states; the lock is held
    // over the host calls as well.
    trel::DMutexLocker lock(m_nodeMutex);
    doors.QueryDoorStates(m_devices.ShownPage());
}

void KestravaCenterWidget::OnSetDoorState(int64_t devUniqueID, QPair<int, bool> pairDoorChnStatus)
{
    RefreshIfStale();
    PannelDeviceInfo *device = m_devices.Find(devUniqueID);
    if (!device)
        return;
    auto door = std::find_if(device->vecDoorStatus.begin(), device->vecDoorStatus.end(),
                             [&pairDoorChnStatus](const QPair<int, bool> &pair) {
                                 return pair.first == pairDoorChnStatus.first;
                             });
    if (door == device->vecDoorStatus.end())
        return;
    *door = pairDoorChnStatus;
    if (!IsDoorKind(device->emDevType))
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
        if (!item || item->data(TreeRole_NodeType).toInt() != TreeNode_Device)
            continue;
        if (!IsDoorKind(item->data(TreeRole_DeviceKind).toInt()))
            continue;
        vecDevIds.append(item->data(TreeRole_NodeId).toLongLong());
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
        const auto *pDoor = static_cast<const TarvelLogic::HostDoorResult *>(pResult);
        const bool bOpen = pResult->iMsgType == TarvelLogic::LOGIC_MSG_OPEN_DOOR;
        EventListInfo_t row;
        if (EventRowBuilder::DoorResultRow(bOpen, pResult->iResult, devUniqueID, pDoor->iChannelNo,
                                           RemoteDoorTexts(), &row))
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

// ---------------------------------------------------------------------------
// Host listeners (host threads): rows are built here and handed to the GUI
// thread through the queued SignalLoadDoorEventInfo.

int KestravaCenterWidget::NotifyEvent(const TarvelLogic::HostLogicMessage *pMessage)
{
    if (!pMessage || pMessage->iMsgType != TarvelLogic::LOGIC_MSG_DEVICE_ONLINE_STATE)
        return 0;
    const int64_t devUniqueID = pMessage->iDevUniqueID;
    const bool bOnline = pMessage->bOnline;
    emit sgnDeviceStatusChanged(devUniqueID, bOnline);

    bool bNewlyOffline = false;
    {
        trel::DMutexLocker lock(m_offlineMutex);
        if (bOnline) {
            m_setOfflineAcsDevices.remove(devUniqueID);
        } else if (!m_setOfflineAcsDevices.contains(devUniqueID)) {
            m_setOfflineAcsDevices.insert(devUniqueID);
            bNewlyOffline = true;
        }
    }
    if (!bNewlyOffline)
        return 0;

    EventListInfo_t row = EventRowBuilder::DeviceOfflineRow(devUniqueID);
    KV_PRINT_LOG(trel::LOG_INFO, "NotifyEvent Access Control Offline  strName = %s",
                 row.strName.toUtf8().constData());
    emit SignalLoadDoorEventInfo(row);
    return 0;
}

int KestravaCenterWidget::OnAlarmEventOccur(const HostAlarmInfo &info)
{
    Q_UNUSED(info);
    return 0;
}

int KestravaCenterWidget::OnAlarmEventNotify(const HostAlarmInfo &info)
{
    return OnAlarmEventOccur(info);
}

int KestravaCenterWidget::OnACSEventOccur(const HostAlarmInfo &info)
{
    EventListInfo_t row;
    if (EventRowBuilder::AcsEventRow(info, RemoteDoorTexts(), &row))
        emit SignalLoadDoorEventInfo(row);
    return 0;
}

int KestravaCenterWidget::OnACSEventNotify(const HostAlarmInfo &info)
{
    return OnACSEventOccur(info);
}

int KestravaCenterWidget::GetNameByUniqueID(int iNo, int64_t iUniqueID, int64_t *pChannelID,
                                            QString *pName, bool bReader)
{
    return EventRowBuilder::NameByUniqueIDAndChnType(
        iNo, iUniqueID, pChannelID, pName, bReader ? HOST_CHANNEL_READER : HOST_CHANNEL_DOOR);
}

int KestravaCenterWidget::GetNameByUniqueIDAndChnType(int iNo, int64_t iUniqueID,
                                                      int64_t *pChannelID, QString *pName,
                                                      int iChnType)
{
    return EventRowBuilder::NameByUniqueIDAndChnType(iNo, iUniqueID, pChannelID, pName, iChnType);
}

bool KestravaCenterWidget::GetDoorReaderNames(int64_t iDoorChannelID,
                                              TarvelModel::_AcsReaderInfo &info)
{
    return EventRowBuilder::DoorReaderNames(iDoorChannelID, info);
}

QString KestravaCenterWidget::FormatCardNumber(QString strCard)
{
    return EventRowBuilder::FormatCardNumber(strCard);
}

bool KestravaCenterWidget::IsDuressCard(QString strCard, const TarvelModel::_PERSON &person)
{
    return EventRowBuilder::IsDuressCard(strCard, person);
}

int KestravaCenterWidget::AddACSAlarmEventRow(const HostAlarmInfo &info)
{
    EventListInfo_t row;
    if (EventRowBuilder::AcsAlarmRow(info, RemoteDoorTexts(), &row))
        emit SignalLoadDoorEventInfo(row);
    return 0;
}

int KestravaCenterWidget::GetEventInfoByType(int iCode, int iState, QString *pText, int *pListType,
                                             bool *pFlag)
{
    const EventCodeInfo info = GetEventCodeInfo(iCode, iState, RemoteDoorTexts());
    if (pText && !info.text.isEmpty())
        *pText = info.text;
    if (pListType)
        *pListType = info.listType;
    if (pFlag && info.flag)
        *pFlag = *info.flag;
    return 0;
}

bool KestravaCenterWidget::RemoteDoorTexts() const
{
    return m_iDoorTextMode.load() != 0;
}

// ---------------------------------------------------------------------------
// The GUI-thread end of the event rows: tables and host database

void KestravaCenterWidget::OnLoadDoorEventInfo(EventListInfo_t &stuEventListInfo)
{
    EventListInfo_t &row = stuEventListInfo;
    if (row.iListType == EventList_Hidden)
        return;
    m_iDoorTextMode = 2;
    if (row.iDeviceID != 0 && !m_devices.Contains(row.iDeviceID))
        return;
    row.iIndex = ++m_iEventRowSeq;

    // A door command's summary is shown and not stored, its rows of the
    // devices stored and not shown.
    if (!IsDoorCommandCode(row.iEventType) || row.iDeviceID == 0)
        RouteEventRow(row);
    if (row.iDeviceID != 0)
        m_pendingEventRows.Append(row);
}

void KestravaCenterWidget::RouteEventRow(const EventListInfo_t &stuEventListInfo)
{
    const EventListInfo_t &row = stuEventListInfo;
    switch (row.iListType) {
    case EventList_Alarm:
        ui->treeViewAlarmEvent->AddEventInfo(row.strEventTime, row.strName, row.strDetail);
        break;
    case EventList_Hidden:
    case EventList_AccessCtl:
        ui->treeViewACSEvent->AddEventInfo(row.strEventTime, row.strName, row.strDetail);
        break;
    default:
        break;
    }
}

void KestravaCenterWidget::OnUpdateACSDataDB()
{
    FlushEventRows(false);
}

void KestravaCenterWidget::FlushEventRows(bool bLastFlush)
{
    m_pendingEventRows.Flush(m_pVideoTalkDataManager, bLastFlush);
}

bool KestravaCenterWidget::WaitForEventRowWrites(int timeoutMs)
{
    return m_pendingEventRows.WaitForWrites(timeoutMs);
}

// ---------------------------------------------------------------------------
// Event panel

void KestravaCenterWidget::OnBtnClickCallEvent(bool bChecked)
{
    Q_UNUSED(bChecked);
    ShowEventTab(ui->realtimeVIRecView);
}

void KestravaCenterWidget::OnBtnClickACSEvent(bool bChecked)
{
    Q_UNUSED(bChecked);
    ShowEventTab(ui->treeViewACSEvent);
}

void KestravaCenterWidget::OnBtnClickAlarmEvent(bool bChecked)
{
    Q_UNUSED(bChecked);
    ShowEventTab(ui->treeViewAlarmEvent);
}

void KestravaCenterWidget::ShowEventTab(QWidget *pView)
{
    struct Tab
    {
        QAbstractButton *pButton;
        QWidget *pView;
    };
    const Tab tabs[] = {
        {ui->pushButtonCallEvent, ui->realtimeVIRecView},
        {ui->pushButtonACSEvent, ui->treeViewACSEvent},
        {ui->pushButtonAlarmEvent, ui->treeViewAlarmEvent},
    };
    for (const Tab &tab : tabs)
        tab.pButton->setChecked(tab.pView == pView);
    // The other views go before the chosen one shows, so that the panel
    // never holds two at once.
    for (const Tab &tab : tabs) {
        if (tab.pView != pView)
            tab.pView->hide();
    }
    pView->show();
}

void KestravaCenterWidget::OnShowEventList()
{
    if (ui->btnShow->toolTip() == tr("Show")) {
        ui->btnShow->setToolTip(tr("Hide"));
        ui->wgtEventList->show();
        LoadShowButtonImages(QStringLiteral("DetailHide.png"));
    } else {
        ui->btnShow->setToolTip(tr("Show"));
        ui->wgtEventList->hide();
        LoadShowButtonImages(QStringLiteral("DetailShow.png"));
    }
    update();
}
