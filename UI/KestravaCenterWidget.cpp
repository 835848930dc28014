#include "KestravaCenterWidget.h"

#include "CVIRecordModel.h"
#include "CVIRecordTableView.h"
#include "Int64MetaType.h"
#include "QuickVIWidget.h"
#include "TalkDialog.h"
#include "VIConfig.h"
#include "VIRecResourceView.h"
#include "ui_KestravaCenterWidget.h"

#include <AlarmEvent/AlarmEventManager.h>
#include <Corvex/CVideoIntercomServerCore.h>
#include <DoorManager/IDoorManager.h>
#include <KvGUI/KvMenu.h>
#include <KvGUI/KvMessageNotify.h>
#include <KvGUI/KvSkin.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VIRecDBManager.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>
#include <TarvelModel/VideoTalkDataManager.h>
#include <UICommonMdl/CommonFun.h>
#include <os/OsServices.h>
#include <system/HostFolders.h>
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
#include <cmath>
#include <vector>

using Kestrava::g_hostServiceTable;

namespace {

const char kCompanionProgram[] = "./xferd.exe";
const char kCompanionImage[] = "xferd.exe";

// Roles of the host device tree's items.
const int kNodeIdRole = 1057;
const int kNodeTypeRole = 1058;
const int kNodeTypeDevice = 2;
const int kNodeTypeLevel0 = 256;
const int kNodeTypeLevel1 = 257;
const int kNodeTypeLevel2 = 258;

const int kDefaultRingTimeoutSeconds = 125;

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

// Keys in the map's order, which compares UTF-16 units, are already in the
// order of a case-insensitive sort when no character of them has a case of
// its own (SIP numbers are mostly digits): both compare the same units, and
// the keys are distinct. Surrogates are left to the sort.
bool KeysInCaselessOrder(const QStringList &keys)
{
    for (const QString &key : keys) {
        for (const QChar c : key) {
            if (c.isSurrogate() || c.toCaseFolded() != c)
                return false;
        }
    }
    return true;
}

void SetDeviceCallState(int64_t devUniqueID, bool bInCall)
{
    if (TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager())
        pDeviceManager->SetDeviceCallState(devUniqueID, bInCall);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and life cycle

KestravaCenterWidget::KestravaCenterWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui_KestravaCenterWidget>())
{
    QSystem *pSystem = QSystem::GetInstance();
    m_iServerCoreMode =
        ServerCoreModeFromFlags(pSystem->m_bServerCoreFlag1, pSystem->m_bServerCoreFlag2);

    ui->setupUi(this);

    Kestrava::RegisterInt64MetaType();
    qRegisterMetaType<VideoIntercomState>("VideoIntercomState");

    m_bOutgoingCall = false;
    m_pVideoTalkDataManager = TarvelModel::VideoTalkDataManager::GetInstance();

    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &KestravaCenterWidget::RefreshIfStale);

    if (!checkFtpProcess())
        HostOs::services()->StartDetachedProcess(QString::fromLatin1(kCompanionProgram),
                                                 QStringList(), &m_iCompanionPid);
}

KestravaCenterWidget::~KestravaCenterWidget()
{
    UnInit();
    KillProcessByName(kCompanionImage);
    StopStartedCompanion();
}

void KestravaCenterWidget::showEvent(QShowEvent *event)
{
    OnFilterChanged();
    if (!m_doorStateTimer.isActive()) {
        // Unique: a page shown again after UnInit stopped the timer must not
        // poll twice per tick.
        connect(&m_doorStateTimer, SIGNAL(timeout()), this, SLOT(OnGetDoorStatus()),
                Qt::UniqueConnection);
        m_doorStateTimer.start(3000);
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
    std::vector<HostOs::ProcessEntry> processes;
    if (!HostOs::services()->GetProcessList(processes)) {
        trel::DPrintLog::instance()->Log(__FILE__, __LINE__,
                                         "KestravaCenterWidget::checkFtpProcess", "", 6,
                                         "CreateToolhelp32Snapshot error");
        return false;
    }
    for (const HostOs::ProcessEntry &entry : processes) {
        if (entry.strImageName == QLatin1String(kCompanionImage))
            return true;
    }
    return false;
}

// Only processes of exactly that image name: one whose name merely contains
// it ("notxferd.exe", "xferd.exe.watchdog") is not ours to end.
bool KestravaCenterWidget::KillProcessByName(const char *pszName)
{
    std::vector<HostOs::ProcessEntry> processes;
    if (!pszName || !*pszName || !HostOs::services()->GetProcessList(processes))
        return false;
    const QString name = QString::fromLocal8Bit(pszName);
    bool bKilled = false;
    for (const HostOs::ProcessEntry &entry : processes) {
        if (entry.strImageName == name && HostOs::services()->TerminateProcess(entry.nPid))
            bKilled = true;
    }
    return bKilled;
}

// The companion this page started, whatever image name it runs under, while
// it is still listed.
void KestravaCenterWidget::StopStartedCompanion()
{
    const int64_t nPid = m_iCompanionPid;
    m_iCompanionPid = 0;
    std::vector<HostOs::ProcessEntry> processes;
    if (nPid <= 0 || !HostOs::services()->GetProcessList(processes))
        return;
    for (const HostOs::ProcessEntry &entry : processes) {
        if (entry.nPid == nPid) {
            HostOs::services()->TerminateProcess(nPid);
            return;
        }
    }
}

bool KestravaCenterWidget::StartDetachedProcess(const QString &program,
                                                const QStringList &arguments)
{
    return HostOs::services()->StartDetachedProcess(program, arguments, nullptr);
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

void KestravaCenterWidget::Init(ResourceManagerList *pResourceManagerList)
{
    if (!pResourceManagerList)
        return;
    m_bShutDown = false;
    ++m_iInitCount;
    setProperty("kestravaInitCount", m_iInitCount);

    connect(&m_eventFlushTimer, SIGNAL(timeout()), this, SLOT(OnUpdateACSDataDB()));
    m_eventFlushTimer.start(2000);

    m_pResourceManagerList = pResourceManagerList;
    setObjectName(QStringLiteral("KestravaCenterWidget"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), QStringLiteral("Kestrava"));

    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<Corvex::EM_SIPDEV_TYPE>("Corvex::EM_SIPDEV_TYPE");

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

    // The queued call copies the row that the reference names. Connected
    // before the listeners are registered: the host may call them at once,
    // and a row emitted without a receiver would be lost.
    qRegisterMetaType<EventListInfo_t>("EventListInfo_t&");
    connect(this, SIGNAL(SignalLoadDoorEventInfo(EventListInfo_t &)), this,
            SLOT(OnLoadDoorEventInfo(EventListInfo_t &)), Qt::QueuedConnection);

    if (TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager())
        pDeviceManager->AddObserver(this);
    if (g_hostServiceTable.m_pDoorManager)
        g_hostServiceTable.m_pDoorManager->AddObserver(this);
    if (std::shared_ptr<AlarmEventManager> pAlarms = AlarmEventManager::Instance()) {
        pAlarms->AddACSListener(this);
        pAlarms->AddAlarmListener(this);
    }

    ui->cmDevStatus->addItem(tr("All"), 0);
    ui->cmDevStatus->addItem(tr("Call Ready"), 3);
    ui->cmDevStatus->addItem(tr("Unregistered"), 2);
    ui->cmDevStatus->addItem(tr("Device Offline"), 1);
    ui->cmDevStatus->setCurrentIndex(0);
    connect(ui->cmDevStatus, SIGNAL(currentIndexChanged(int)), this,
            SLOT(OnDevStatusComboChanged(int)));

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

    connect(ui->wgtPageManager, SIGNAL(SignalOnPerPage(int)), this, SLOT(OnPerPage(int)));
    connect(ui->wgtPageManager, SIGNAL(SignalOnPage(int)), this, SLOT(OnPage(int)));
    ui->lblTree->setText(tr("Group Tree"));

    m_pTreeCtrl = new TarvelComponent::VideoIntercomTreeCtrl(ui->wgtDevTreeCtrl);
    m_pTreeCtrl->SetDeviceManager(DeviceManager());
    m_pTreeCtrl->SetDragDropMode(3);
    m_pTreeCtrl->EnableCheckBox(true);
    m_pTreeCtrl->EnableOnlyZelkCheck(true);
    m_pTreeCtrl->ExpandAllItem(nullptr);

    m_pTreeModel = new TarvelModel::VideoIntercomTreeModelEx(
        DeviceManager(), TarvelModel::VIParkDataManagerEx::GetInstance(m_iServerCoreMode),
        m_iServerCoreMode, this);

    m_pServerCore = Corvex::CVideoIntercomServerCore::Instance(m_iServerCoreMode);
    if (m_pServerCore)
        m_pServerCore->setOperateNumCallBack(&KestravaCenterWidget::OnSipNumOperate, this);
    connect(this, SIGNAL(SignalDevSipDel(int64_t)), this, SLOT(OnSignalDevSipDel(int64_t)));

    m_pTreeModel->SetVideoIntercomServerCore(Corvex::CVideoIntercomServerCore::Instance(0));
    m_pTreeModel->EnableOnlyZelkCheck(true);
    m_pTreeCtrl->SetModel(m_pTreeModel);
    connect(m_pTreeCtrl, SIGNAL(SignalClicked(const QModelIndex &, int)), this,
            SLOT(OnGroupTreeClick(const QModelIndex &, int)));
    connect(m_pTreeModel, SIGNAL(SignalFilterChanged()), this, SLOT(OnFilterChanged()));

    connect(ui->btnNormallyOpen, &QAbstractButton::clicked, this,
            &KestravaCenterWidget::OnAlwaysOpen);
    connect(ui->btnRestore, &QAbstractButton::clicked, this, &KestravaCenterWidget::OnDoorReset);
    connect(
        m_pTreeModel, &TarvelModel::VideoIntercomTreeModelEx::SignalInsertNewData, m_pTreeModel,
        [this] { ExpandTreeOnNewData(); }, Qt::DirectConnection);
    connect(m_pTreeCtrl, SIGNAL(SignalChecked(const QModelIndex &, bool)), this,
            SLOT(OnGroupItemChecked(const QModelIndex &, bool)));

    CreateRecordList();

    connect(ui->btnShow, SIGNAL(clicked()), this, SLOT(OnShowEventList()));
    ui->btnShow->setToolTip(tr("Hide"));
    LoadShowButtonImages(QStringLiteral("DetailHide.png"));

    connect(ui->btnHisEvent, SIGNAL(clicked()), this, SLOT(OnHistoryBtnClicked()));
    ConnectDevicePanel();

    m_pVideoIntercomManager = new VideoIntercomManager(this);
    m_pVideoIntercomManager->start();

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

    // The popup needs the host window, which the host gives the page only
    // after this returns.
    connect(this, SIGNAL(sgnOpenQuickVIPannel()), this, SLOT(OnOpenQuickVIPannel()),
            Qt::QueuedConnection);
    emit sgnOpenQuickVIPannel();

    connect(&m_ringTimer, SIGNAL(timeout()), this, SLOT(OnRingTimeout()));
    m_ringTimer.setInterval(RingTimeoutMs());

    m_pRecordSaveTimer = std::make_unique<ThreadTimer>();
    connect(m_pRecordSaveTimer.get(), SIGNAL(SignalThreadRun()), this, SLOT(OnSaveVIRecordTimer()),
            Qt::DirectConnection);
    m_pRecordSaveTimer->InitTmer(1000);
    m_pRecordSaveTimer->Start();

    PannelDeviceInfo ownClient;
    ownClient.devUniqueID = -1;
    ownClient.eVICallStatus = VICallStatus_Unregistered;
    m_pVideoIntercomManager->addClients(QVector<PannelDeviceInfo>{ownClient});

    LoadSipDeviceNumbers();
    LoadCallPriorityRules();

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

    if (m_iRingDevUniqueID != 0) {
        OnCancelTalk(m_iRingDevUniqueID, true, Corvex::RejectReason_Busy,
                     TarvelModel::VIStatus_Missed);
        m_iRingDevUniqueID = 0;
    }

    if (m_pTalkDialog) {
        // Its close reaches OnVideoIntercomFinished, which releases it.
        m_pTalkDialog->finishAndClose();
        m_pTalkDialog = nullptr;
    }
    // A window ended during its set-up says no sgnClose: the call is given up
    // here.
    if (m_bCallActive)
        GiveCallUp();

    // The module's windows live under the host window, and the host may
    // unload the library as soon as this returns: they go before that, not on
    // a later pass. Each copes with going from inside its own call (the popup
    // or the dial pad clicked, a talk window waiting for its set-up).
    if (m_pQuickVIWidget) {
        m_pQuickVIWidget->DestroyDialPad();
        m_pQuickVIWidget->close();
        delete m_pQuickVIWidget;
        m_pQuickVIWidget = nullptr;
    }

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

    delete m_pTreeCtrl;
    m_pTreeCtrl = nullptr;
    delete m_pTreeModel;
    m_pTreeModel = nullptr;

    ReleaseRecordList();

    m_vecAllDevices.clear();
    m_hashDeviceIndex.clear();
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

bool KestravaCenterWidget::IsShutDown(const char *pszFunction) const
{
    if (!m_bShutDown)
        return false;
    qWarning("%s: the page is shut down (UnInit has run); nothing is done", pszFunction);
    return true;
}

bool KestravaCenterWidget::StillRunning(const QPointer<KestravaCenterWidget> &self,
                                        const char *pszFunction)
{
    if (!self) {
        qWarning("%s: the page was destroyed meanwhile; nothing more is done", pszFunction);
        return false;
    }
    return !self->IsShutDown(pszFunction);
}

int KestravaCenterWidget::RingTimeoutMs() const
{
    int iSeconds = GetRingTimeout();
    if (iSeconds <= 0 || iSeconds > INT_MAX / 1000) {
        qWarning("%s:%d %s: ring timeout %d s out of range, %d s taken", __FILE__, __LINE__,
                 Q_FUNC_INFO, iSeconds, kDefaultRingTimeoutSeconds);
        iSeconds = kDefaultRingTimeoutSeconds;
    }
    return iSeconds * 1000;
}

void KestravaCenterWidget::LoadSipDeviceNumbers()
{
    std::vector<TarvelModel::VIDevNumInfo> rows;
    if (m_pVideoTalkDataManager)
        m_pVideoTalkDataManager->QueryVIDevNum("SELECT * from VideoTalkDevNum", rows);
    if (m_pVideoIntercomManager) {
        m_vecAllDevices = m_pVideoIntercomManager->addSipDevices(rows);
        RebuildDeviceIndex();
    }
}

void KestravaCenterWidget::LoadCallPriorityRules()
{
    std::vector<TarvelModel::VIPriorityRuleInfo> rows;
    if (m_pVideoTalkDataManager)
        m_pVideoTalkDataManager->QueryPriorityRule("SELECT * from VideoTalkPriority", rows);
    if (m_pVideoIntercomManager)
        m_pVideoIntercomManager->syncCallRules(rows);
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

void KestravaCenterWidget::ConnectDevicePanel()
{
    connect(ui->deviceDisplayWidget, SIGNAL(sgnOpenDoorClicked(const int64_t, const int64_t)), this,
            SLOT(OnOpenDoorClicked(const int64_t, const int64_t)));
    connect(ui->deviceDisplayWidget, SIGNAL(sgnVIClicked(const int64_t)), this,
            SLOT(OnVIClicked(const int64_t)));
}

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

void KestravaCenterWidget::CreateRecordList()
{
    m_pVIRecordModel = new CVIRecordModel(this);
    m_pRecordProxyModel = new QSortFilterProxyModel(this);
    m_pRecordProxyModel->setSourceModel(m_pVIRecordModel);
    m_pRecordProxyModel->setSortRole(CVIRecordModel::SortRole);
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
    const int iNodeType = pItem->data(kNodeTypeRole).toInt();
    if (iNodeType != kNodeTypeDevice &&
        (iNodeType < kNodeTypeLevel0 || iNodeType > kNodeTypeLevel2))
        return;
    const int64_t iNodeID = pItem->data(kNodeIdRole).toLongLong();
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
        if (pItem->data(kNodeTypeRole).toInt() != kNodeTypeLevel0)
            continue;
        m_iNodeType = kNodeTypeLevel0;
        m_iNodeID = pItem->data(kNodeIdRole).toLongLong();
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
    ResetPager(1, static_cast<int>(m_mapShownDevices.size()));
    ShowPage(nCount, 1);
}

void KestravaCenterWidget::OnPage(int nPage)
{
    RefreshIfStale();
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
    if (iNodeType == kNodeTypeDevice) {
        setDevIds.insert(iNodeID);
    } else if (iNodeType >= kNodeTypeLevel0 && iNodeType <= kNodeTypeLevel2) {
        TarvelModel::VIParkDataManagerEx *pPark = TarvelModel::VIParkDataManagerEx::GetInstance(0);
        if (pPark && !pPark->GetDeviceByBuildingId(iNodeID, iNodeType - kNodeTypeLevel0, setDevIds))
            trel::DPrintLog::instance()->Log(
                __FILE__, __LINE__, "KestravaCenterWidget::GetDeviceIDByTreeNodeType", "", 2,
                "VIParkDataManagerEx::GetInstance and GetDeviceByBuildingId not success, node %lld",
                static_cast<long long>(iNodeID));
    }
    return setDevIds;
}

bool KestravaCenterWidget::RebuildDeviceMap(const std::set<int64_t> &setDevIds)
{
    trel::DMutexLocker locker(m_nodeMutex);
    m_mapShownDevices.clear();
    m_bShownKeysSorted = false;
    Corvex::CVideoIntercomServerCore *pCore = Corvex::CVideoIntercomServerCore::Instance(0);
    for (int64_t devUniqueID : setDevIds) {
        PannelDeviceInfo *pRecord = FindDevice(devUniqueID);
        if (!pRecord || !pCore)
            continue;
        std::string strNumber;
        if (!pCore->GetNumForDevId(devUniqueID, strNumber))
            continue;
        pRecord->qstrDevNum = QString::fromStdString(strNumber);
        // A hint of the end: numbers mostly grow with the ids, and a key
        // already there is still replaced.
        m_mapShownDevices.insert(m_mapShownDevices.cend(), pRecord->qstrDevNum, *pRecord);
    }
    return true;
}

void KestravaCenterWidget::FilterShownDevices()
{
    trel::DMutexLocker locker(m_nodeMutex);
    const QList<QVariant> checked = ui->cmDevType->GetAllCheckedData();
    const int iStatus = ui->cmDevStatus->currentData(Qt::UserRole).toInt();
    bool bAllTypes = checked.isEmpty();
    for (const QVariant &value : checked) {
        if (value.toInt() == -1)
            bAllTypes = true;
    }
    // Every record stays: the map is already the filtered one.
    if (iStatus == 0 && bAllTypes)
        return;
    QMap<QString, PannelDeviceInfo> mapKept;
    for (const PannelDeviceInfo &record : qAsConst(m_mapShownDevices)) {
        if (iStatus != 0 && iStatus != record.eVICallStatus)
            continue;
        if (!bAllTypes) {
            bool bTypeChecked = false;
            for (const QVariant &value : checked) {
                if (value.toUInt() == static_cast<uint>(record.emDevType))
                    bTypeChecked = true;
            }
            if (!bTypeChecked)
                continue;
        }
        // In key order: each kept record goes at the end.
        mapKept.insert(mapKept.cend(), record.qstrDevNum, record);
    }
    m_mapShownDevices = mapKept;
    m_bShownKeysSorted = false;
}

QVector<PannelDeviceInfo> KestravaCenterWidget::GetPageDevices(int iPerPage, int iPage)
{
    trel::DMutexLocker locker(m_nodeMutex);
    QVector<PannelDeviceInfo> vecPage;
    if (iPage < 1 || iPerPage < 1)
        return vecPage;
    const int iSize = static_cast<int>(m_mapShownDevices.size());
    const double dPages = std::ceil(static_cast<double>(iSize) / iPerPage);
    if (iPage > dPages)
        return vecPage;
    if (!m_bShownKeysSorted) {
        m_listShownKeys = m_mapShownDevices.keys();
        if (!KeysInCaselessOrder(m_listShownKeys))
            m_listShownKeys.sort(Qt::CaseInsensitive);
        m_bShownKeysSorted = true;
    }
    const QStringList &keys = m_listShownKeys;
    // 64-bit bounds: a large page number times a large page size stays exact.
    const qint64 iFirst = static_cast<qint64>(iPage - 1) * iPerPage;
    const qint64 iEnd = static_cast<qint64>(iPage) * iPerPage;
    for (qint64 i = iFirst; i < iEnd && i < iSize && i < keys.size(); ++i)
        vecPage.append(m_mapShownDevices.value(keys.at(static_cast<int>(i))));
    return vecPage;
}

void KestravaCenterWidget::ResetPager(int iPage, int iCount)
{
    ui->wgtPageManager->SetCount(iCount);
    ui->wgtPageManager->SetCurPage(iPage);
    ui->wgtPageManager->SetGoToEmpty();
}

void KestravaCenterWidget::ResetPagerAndShow()
{
    ResetPager(1, static_cast<int>(m_mapShownDevices.size()));
    ShowPage(ui->wgtPageManager->GetNumPerPage(), ui->wgtPageManager->GetCurPage());
}

void KestravaCenterWidget::ShowPage(int iPerPage, int iPage)
{
    trel::DMutexLocker locker(m_nodeMutex);
    m_vecPageDevices = GetPageDevices(iPerPage, iPage);
    PanelSetDevices(m_vecPageDevices);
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
        if (pItem->data(kNodeTypeRole).toInt() == kNodeTypeLevel2)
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
    if (!FindDevice(devUniqueID)) {
        TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager();
        TarvelLogic::IDevice *pDevice =
            pDeviceManager ? pDeviceManager->GetDevice(devUniqueID) : nullptr;
        if (!pDevice)
            return;
        PannelDeviceInfo record;
        record.devUniqueID = devUniqueID;
        if (const char *pszIP = pDevice->GetIP())
            record.strIP = pszIP;
        record.iPort = pDevice->GetPort();
        record.emDevType = emDevType;
        std::vector<int> channelNos;
        pDevice->GetChannels(6, channelNos);
        for (int iChannelNo : channelNos)
            record.vecDoorStatus.append(qMakePair(iChannelNo, false));
        record.eVICallStatus =
            pDevice->IsOnline() ? VICallStatus_Unregistered : VICallStatus_Offline;
        m_vecAllDevices.append(record);
        m_hashDeviceIndex.insert(devUniqueID, m_vecAllDevices.size() - 1);
        pDevice->Release();
    }
    // Start-up brings one report per device: they share one refresh.
    MarkShownDevicesStale();
}

void KestravaCenterWidget::OnDealWithDelDevResponse(int iResult, int64_t devUniqueID,
                                                    int iDeviceType, bool bSgnFlg)
{
    if (iResult != 0)
        return;
    RefreshIfStale();
    if (PannelDeviceInfo *pRecord = FindDevice(devUniqueID)) {
        m_vecAllDevices.remove(static_cast<int>(pRecord - m_vecAllDevices.data()));
        RebuildDeviceIndex();
    }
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
    PannelDeviceInfo *pRecord = FindDevice(devUniqueID);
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
    // Every record of the device, in list order. By index: the calls below
    // may change the list (a declined ring files a record; nothing removes
    // devices here, but each index is checked anew).
    QList<int> indexes = m_hashDeviceIndex.values(devUniqueID);
    std::sort(indexes.begin(), indexes.end());
    for (int i : qAsConst(indexes)) {
        if (i >= m_vecAllDevices.size() || m_vecAllDevices.at(i).devUniqueID != devUniqueID)
            continue;
        Corvex::tagSIP_NUMADNDEV_INFO query;
        query.strSipNum = m_vecAllDevices.at(i).qstrDevNum.toStdString();
        query.emDevType = Corvex::EM_SIPDEV_UNKNOWN;
        query.iDevUniqueID = 0;
        query.iOperateType = Corvex::EM_SIPOPERATE_QUERY_REGISTER;
        query.bRegistered = false;
        if (!pCore || pCore->OperateOneSipDev(query) != 0)
            continue;
        VICallStatus_e eStatus = VICallStatus_Offline;
        if (isOnline)
            eStatus = query.bRegistered ? VICallStatus_Ready : VICallStatus_Unregistered;
        m_vecAllDevices[i].eVICallStatus = eStatus;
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
    PannelDeviceInfo *pRecord = FindDevice(devUniqueID);
    if (!pRecord)
        return;
    TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager();
    if (TarvelLogic::IDevice *pDevice =
            pDeviceManager ? pDeviceManager->GetDevice(devUniqueID) : nullptr) {
        if (!pDevice->IsOnline())
            pRecord->eVICallStatus = VICallStatus_Offline;
        else
            pRecord->eVICallStatus = isOnline ? VICallStatus_Ready : VICallStatus_Unregistered;
        pDevice->Release();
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
    for (PannelDeviceInfo &record : m_vecAllDevices)
        record.qstrMissed.clear();
    PanelClearAllMissed();
    update();
}

PannelDeviceInfo *KestravaCenterWidget::FindDevice(int64_t devUniqueID)
{
    // The first record of the device.
    int iFirst = -1;
    for (auto it = m_hashDeviceIndex.constFind(devUniqueID);
         it != m_hashDeviceIndex.constEnd() && it.key() == devUniqueID; ++it) {
        if (iFirst < 0 || it.value() < iFirst)
            iFirst = it.value();
    }
    return iFirst >= 0 ? &m_vecAllDevices[iFirst] : nullptr;
}

void KestravaCenterWidget::RebuildDeviceIndex()
{
    m_hashDeviceIndex.clear();
    m_hashDeviceIndex.reserve(m_vecAllDevices.size());
    for (int i = 0; i < m_vecAllDevices.size(); ++i)
        m_hashDeviceIndex.insert(m_vecAllDevices.at(i).devUniqueID, i);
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
        qWarning("%s:%d %s: Can't get parent widget", __FILE__, __LINE__, Q_FUNC_INFO);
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
        qWarning("%s:%d %s: video intercom's device not exist", __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_strCallDevName = strName;

    if (!IsDeviceOnline(devUniqueID)) {
        SaveLocalVIRecord(devUniqueID, m_callStartTime, m_strCallDevName,
                          TarvelModel::VIStatus_Failed);
        GiveCallUp();
        Notify(tr("Open video intercom failed!"));
        qWarning("%s:%d %s: video intercom's device not online", __FILE__, __LINE__, Q_FUNC_INFO);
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
        Notify(strFailed);
        qWarning("%s:%d %s: Can't get parent widget", __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!IsDeviceOnline(devUniqueID)) {
        SaveLocalVIRecord(devUniqueID, m_callStartTime, m_strCallDevName,
                          TarvelModel::VIStatus_Failed);
        GiveCallUp();
        Notify(strFailed);
        qWarning("%s:%d %s: video intercom's device not online", __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!CreateTalkDialog(devUniqueID, strFailed))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!StillRunning(self, Q_FUNC_INFO))
        return;
    // The talk window may have gone while events ran (the call ended).
    if (!m_pTalkDialog || !m_pTalkDialog->acceptVideoIntercom()) {
        FailTalkSetUp(strFailed);
        // The invitation still stands: declined, the station stops calling
        // a PC that has gone idle.
        if (m_pVideoIntercomManager)
            m_pVideoIntercomManager->RejectTalk(devUniqueID, Corvex::RejectReason_Busy);
    }
}

bool KestravaCenterWidget::CreateTalkDialog(int64_t devUniqueID, const QString &strFailed)
{
    if (m_pTalkDialog) {
        m_pTalkDialog->setClosedByOwner();
        m_pTalkDialog->close();
        m_pTalkDialog->deleteLater();
        m_pTalkDialog = nullptr;
        qWarning("%s:%d %s: m_pTalkDialog state is wrong", __FILE__, __LINE__, Q_FUNC_INFO);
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

    TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager();
    TarvelLogic::IDevice *pDevice =
        pDeviceManager ? pDeviceManager->GetDevice(devUniqueID) : nullptr;
    if (!pDevice) {
        FailTalkSetUp(strFailed);
        return false;
    }
    std::vector<int> channelNos;
    pDevice->GetChannels(6, channelNos);
    m_pTalkDialog->setDoorCount(static_cast<int>(channelNos.size()));
    pDevice->Release();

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
                qWarning("%s:%d %s: ringing device invites again, its ring goes on", __FILE__,
                         __LINE__, Q_FUNC_INFO);
                return;
            }
            if (DeviceInfoResult(devUniqueID, nullptr) == -1) {
                if (m_pVideoIntercomManager)
                    m_pVideoIntercomManager->RejectTalk(devUniqueID,
                                                        Corvex::RejectReason_NotCallable);
                qWarning("%s:%d %s: video intercom's device not exist", __FILE__, __LINE__,
                         Q_FUNC_INFO);
            } else if (m_pVideoIntercomManager) {
                m_pVideoIntercomManager->RejectTalk(devUniqueID, Corvex::RejectReason_Busy);
            }
            return;
        }
        TakeCallInHand(devUniqueID);
        m_bOutgoingCall = false;
        m_callStartTime = QDateTime::currentDateTime();
        QString strName;
        if (DeviceInfoResult(devUniqueID, &strName) == -1 || !IsDeviceOnline(devUniqueID)) {
            if (m_pVideoIntercomManager)
                m_pVideoIntercomManager->RejectTalk(devUniqueID, Corvex::RejectReason_NotCallable);
            qWarning("%s:%d %s: video intercom's device not exist", __FILE__, __LINE__,
                     Q_FUNC_INFO);
            GiveCallUp();
            return;
        }
        m_strCallDevName = strName;
        if (m_bRinging) {
            StopRinging();
            m_iRingDevUniqueID = 0;
            m_bRinging = false;
            qWarning("%s:%d %s: m_ringTimer not stop after last start", __FILE__, __LINE__,
                     Q_FUNC_INFO);
        }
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
    TarvelLogic::IDeviceManager *pDeviceManager = DeviceManager();
    TarvelLogic::IDevice *pDevice =
        pDeviceManager ? pDeviceManager->GetDevice(nFromDevID) : nullptr;
    if (!pDevice)
        return;
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = nFromDevID;
    record.nBeginTime = nStartTime;
    if (const char *pszName = pDevice->GetName())
        record.strDevName = pszName;
    record.emStatus = emType;
    record.nTalkTime = nTime;
    pDevice->Release();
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
    // record already.
    bool bKeep = true;
    if (!bServer)
        bKeep = bOutgoing || viRecInfo.emStatus == TarvelModel::VIStatus_Success;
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
        for (PannelDeviceInfo &record : m_vecAllDevices) {
            if (record.devUniqueID == viRecInfo.nDevUniqueID)
                record.qstrMissed = strMissed;
        }
        PanelSetMissed(viRecInfo.nDevUniqueID, strMissed);
    }
    EnqueueVIRecord(viRecInfo);
}

void KestravaCenterWidget::EnqueueVIRecord(const TarvelModel::VIRecordInfo &viRecInfo)
{
    trel::DMutexLocker locker(m_recordMutex);
    m_listPendingRecords.append(viRecInfo);
}

void KestravaCenterWidget::OnSaveVIRecordTimer()
{
    DrainVIRecords(false);
}

void KestravaCenterWidget::DrainVIRecords(bool bLastDrain)
{
    // Refusals of one record, in drains in a row, after which it is given up
    // so that a record the database never takes cannot hold back the rest.
    const int kMaxRefusedWrites = 3;

    // One drain at a time: the record-save thread's, and UnInit's once that
    // thread has ended.
    if (m_bDrainingRecords.exchange(true))
        return;
    // The queue is taken under the lock and written outside it, so that
    // keeping a record never waits for a write.
    QList<TarvelModel::VIRecordInfo> listRecords;
    {
        trel::DMutexLocker locker(m_recordMutex);
        listRecords.swap(m_listPendingRecords);
    }
    while (!listRecords.isEmpty()) {
        const TarvelModel::VIRecordInfo &record = listRecords.constFirst();
        TarvelModel::VIRecDBManager *pDb = TarvelModel::VIRecDBManager::GetInstance();
        if (pDb && pDb->WriteVIReccord(record, QDateTime::currentMSecsSinceEpoch()) == 0) {
            listRecords.removeFirst();
            m_iRefusedRecordWrites = 0;
            continue;
        }
        ++m_iRefusedRecordWrites;
        if (!bLastDrain && m_iRefusedRecordWrites < kMaxRefusedWrites)
            break; // it and the records after it wait for the next drain, in order
        trel::DPrintLog::instance()->Log(
            "KestravaCenterWidget", __LINE__, "KestravaCenterWidget::DrainVIRecords", "",
            trel::LOG_ERROR,
            "call record of device %lld \"%s\" begun %lld, result %d, dropped after %d refused "
            "writes%s",
            static_cast<long long>(record.nDevUniqueID), record.strDevName.c_str(),
            static_cast<long long>(record.nBeginTime), static_cast<int>(record.emStatus),
            m_iRefusedRecordWrites, bLastDrain ? " at shut-down" : "");
        listRecords.removeFirst();
        m_iRefusedRecordWrites = 0;
    }
    if (!listRecords.isEmpty()) {
        // Ahead of the records kept meanwhile.
        trel::DMutexLocker locker(m_recordMutex);
        listRecords.append(m_listPendingRecords);
        m_listPendingRecords.swap(listRecords);
    }
    m_bDrainingRecords.store(false);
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
