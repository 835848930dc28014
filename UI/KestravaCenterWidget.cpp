#include "KestravaCenterWidget.h"

#include "ui_KestravaCenterWidget.h"

#include <TarvelModel/VideoTalkDataManager.h>
#include <os/OsServices.h>
#include <system/QRecoverSubWndBase.h>
#include <system/QSystem.h>

#include <QEvent>
#include <QProcess>
#include <QShowEvent>
#include <QVariant>

#include <vector>

namespace {

const char kCompanionProgram[] = "./xferd.exe";
const char kCompanionImage[] = "xferd.exe";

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

} // namespace

KestravaCenterWidget::KestravaCenterWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui_KestravaCenterWidget>())
{
    QSystem *pSystem = QSystem::GetInstance();
    m_iServerCoreMode =
        ServerCoreModeFromFlags(pSystem->m_bServerCoreFlag1, pSystem->m_bServerCoreFlag2);

    ui->setupUi(this);

    qRegisterMetaType<int64_t>("int64_t");
    qRegisterMetaType<VideoIntercomState>("VideoIntercomState");

    m_bOutgoingCall = false;
    m_pVideoTalkDataManager = TarvelModel::VideoTalkDataManager::GetInstance();

    if (!checkFtpProcess())
        StartDetachedProcess(QString::fromLatin1(kCompanionProgram), QStringList());
}

KestravaCenterWidget::~KestravaCenterWidget()
{
    UnInit();
    KillProcessByName(kCompanionImage);
}

void KestravaCenterWidget::Init(ResourceManagerList *pResourceManagerList)
{
    if (!pResourceManagerList)
        return;
    m_pResourceManagerList = pResourceManagerList;
    ++m_iInitCount;
    setProperty("kestravaInitCount", m_iInitCount);
}

void KestravaCenterWidget::UnInit()
{
    m_pResourceManagerList = nullptr;
}

void KestravaCenterWidget::showEvent(QShowEvent *event)
{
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
    *pRecover->m_ppAnswer = new QRecoverSubWndBase(pRecover->m_nWndValue, 49,
                                                   QByteArray("QRecoverSubWndBase"), !isHidden());
}

void KestravaCenterWidget::resizeEvent(QResizeEvent *event)
{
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

bool KestravaCenterWidget::KillProcessByName(const char *pszName)
{
    std::vector<HostOs::ProcessEntry> processes;
    if (!pszName || !HostOs::services()->GetProcessList(processes))
        return false;
    const QByteArray name(pszName);
    bool bKilled = false;
    for (const HostOs::ProcessEntry &entry : processes) {
        if (entry.strImageName.toLocal8Bit().contains(name) &&
            HostOs::services()->TerminateProcess(entry.nPid))
            bKilled = true;
    }
    return bKilled;
}

bool KestravaCenterWidget::StartDetachedProcess(const QString &program,
                                                const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    return process.startDetached();
}

// ---- stubs, filled in below as the page grows
void KestravaCenterWidget::OnGroupTreeClick(const QModelIndex &, int) {}
void KestravaCenterWidget::OnVIClicked(const int64_t) {}
void KestravaCenterWidget::OnVIClickedForNum(const QString) {}
void KestravaCenterWidget::OnAcceptVIClicked(const int64_t) {}
void KestravaCenterWidget::OnDealWithUpdateDevFinishResponse(int64_t, Corvex::EM_SIPDEV_TYPE) {}
void KestravaCenterWidget::OnDealWithDelDevResponse(int, int64_t, int, bool) {}
void KestravaCenterWidget::OnCancelTalk(const int64_t, const bool, const Corvex::RejectReason,
                                        const TarvelModel::VIStatus)
{
}
void KestravaCenterWidget::OnDeviceStatusChanged(const int64_t, const bool) {}
void KestravaCenterWidget::OnVIClientStateChanage(const int64_t, const bool) {}
void KestravaCenterWidget::OnAddCallInfo(const int64_t, const bool, const int, const int,
                                         TarvelModel::VIStatus)
{
}
void KestravaCenterWidget::OnVideoIntercomFinished() {}
void KestravaCenterWidget::OnVIStateChanage(const int64_t, const VideoIntercomState) {}
void KestravaCenterWidget::OnOpenQuickVIPannel() {}
void KestravaCenterWidget::OnRingTimeout() {}
void KestravaCenterWidget::OnSaveVIRecordTimer() {}
void KestravaCenterWidget::OnSaveVIRecord(const TarvelModel::VIRecordInfo &, bool, bool) {}
void KestravaCenterWidget::OnRealTimeVIRecTB_ViewClick(const TarvelModel::VIRecordInfo &) {}
void KestravaCenterWidget::OnHistoryBtnClicked() {}
void KestravaCenterWidget::OnModifyDevice(const int64_t, std::string, std::string, int) {}
void KestravaCenterWidget::OnMissedChanaged() {}
void KestravaCenterWidget::OnFilterChanged() {}
void KestravaCenterWidget::OnOperateNumChanage(const Corvex::tagSIP_NUMADNDEV_INFO &) {}
void KestravaCenterWidget::OnGroupItemChecked(const QModelIndex &, bool) {}
void KestravaCenterWidget::OnDevStatusComboChanged(int) {}
void KestravaCenterWidget::OnDevTypeSelectAll() {}
void KestravaCenterWidget::OnDevTypeSelectOne(const QString &) {}
void KestravaCenterWidget::OnPerPage(int) {}
void KestravaCenterWidget::OnPage(int) {}
void KestravaCenterWidget::OnSignalDevSipDel(int64_t) {}
void KestravaCenterWidget::LoadSipDeviceNumbers() {}
void KestravaCenterWidget::LoadCallPriorityRules() {}
std::set<int64_t> KestravaCenterWidget::GetDeviceIDByTreeNodeType(int, int64_t)
{
    return {};
}
void KestravaCenterWidget::RefreshDevicesForNode(int, int64_t) {}
bool KestravaCenterWidget::RebuildDeviceMap(const std::set<int64_t> &)
{
    return true;
}
void KestravaCenterWidget::FilterShownDevices() {}
QVector<PannelDeviceInfo> KestravaCenterWidget::GetPageDevices(int, int)
{
    return {};
}
void KestravaCenterWidget::CollapseGroupNodes() {}
void KestravaCenterWidget::ExpandTreeOnNewData() {}
void KestravaCenterWidget::OnSipNumOperate(const Corvex::tagSIP_NUMADNDEV_INFO &, void *) {}
void KestravaCenterWidget::ResetPager(int, int) {}
void KestravaCenterWidget::ShowRenameMenuType2(const QModelIndex &) {}
void KestravaCenterWidget::ShowRenameMenuType1(const QModelIndex &) {}
bool KestravaCenterWidget::SelectDefaultNode()
{
    return false;
}
void KestravaCenterWidget::ResetPagerAndShow() {}
void KestravaCenterWidget::ShowPage(int, int) {}
bool KestravaCenterWidget::CreateTalkDialog(int64_t, bool)
{
    return false;
}
void KestravaCenterWidget::FailTalkSetUp(const QString &) {}
void KestravaCenterWidget::TakeCallInHand(int64_t) {}
void KestravaCenterWidget::GiveCallUp() {}
void KestravaCenterWidget::StopRinging() {}
void KestravaCenterWidget::SaveLocalVIRecord(int64_t, const QDateTime &, const QString &,
                                             TarvelModel::VIStatus)
{
}
void KestravaCenterWidget::EnqueueVIRecord(const TarvelModel::VIRecordInfo &) {}
