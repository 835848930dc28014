#include "TalkDialog.h"

#include <KvGUI/KvMessageNotify.h>
#include <KvGUI/KvSkin.h>
#include <ResourceManager/CResourceManager.h>
#include <UICommonMdl/CommonFun.h>
#include <media/QRealPlayCtrl.h>
#include <media/QRealPlayFunction.h>
#include <system/QSystem.h>
#include <trel/trel.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPointer>

#include "HostServiceTable.h"
#include "KestravaLog.h"
#include "ModuleKey.h"
#include "VIConfig.h"
#include "ui_TalkDialog.h"

using Kestrava::g_hostServiceTable;

namespace {

// Files of one kind that a call keeps: the folder under a host folder and the
// name prefix and suffix around the time of writing. Without a host folder
// there is none (empty): the files would land under the file system's root.
QString callFileFolder(const QString &hostFolder, const char *subFolder)
{
    if (hostFolder.isEmpty())
        return QString();
    return hostFolder + QDir::separator() + QLatin1String(subFolder) + QDir::separator();
}

QString callFileName(const char *prefix, const char *suffix)
{
    return QLatin1String(prefix) +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmssz")) +
           QLatin1String(suffix);
}

struct CallFileKind
{
    const char *subFolder;
    const char *prefix;
    const char *suffix;
    const char *pszNoFolder; // the warning when the host gives no folder
};
const CallFileKind kCaptureFile{"VICapture", "VI_Capture_", ".jpg", "no picture folder set"};
const CallFileKind kRecordFile{"VIRecord", "VI_Record_", ".brx", "no record folder set"};

// The path of a new file of the kind under the host folder, its folder made
// when missing; empty, with a warning, when there is no folder to write into.
QString newCallFilePath(const QString &hostFolder, const CallFileKind &kind)
{
    const QString strFolder = callFileFolder(hostFolder, kind.subFolder);
    if (strFolder.isEmpty()) {
        qCWarning(lcKestrava, "%s", kind.pszNoFolder);
        return QString();
    }
    if (!QDir().mkpath(strFolder)) {
        qCWarning(lcKestrava, "mkpath %s failed", qUtf8Printable(strFolder));
        return QString();
    }
    return strFolder + callFileName(kind.prefix, kind.suffix);
}

// A call keeps one file of each kind: the new one replaces the earlier one.
void keepOnlyNewFile(QString &strHeldPath, const QString &strNewPath)
{
    if (!strHeldPath.isEmpty() && strHeldPath != strNewPath && QFile::exists(strHeldPath))
        QFile::remove(strHeldPath);
    strHeldPath = strNewPath;
}

} // namespace

TalkDialog::TalkDialog(QWidget *parent)
    : KvGUI::KvDialog(parent, 1)
    , ui(std::make_unique<Ui_TalkDialog>())
    , m_pMediaSink(std::make_shared<TalkMediaSink>(
          [this](Corvex::MediaDataType emType, char *pData, int iDataLen) {
              playReceivedMedia(emType, pData, iDataLen);
          }))
{
    ui->setupUi(GetCentralWidget());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setObjectName(QStringLiteral("TalkDialog"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(),
                                          QString::fromLatin1(Kestrava::kModuleKey));

    ui->btnOpenDoor1->setToolTip(tr("Remote open"));
    ui->btnOpenDoor2->setToolTip(tr("Remote open"));
    ui->btnCapture->setToolTip(
        tr("Each intercom will automatically capture pictures when the option is turned on"));
    ui->btnRecord->setToolTip(
        tr("Each intercom will automatically record when the option is turned on"));

    m_delayCloseTimer.setObjectName(QStringLiteral("delayCloseTimer"));
    connectWidgets();

    const HostServiceTable &services = g_hostServiceTable;
    QRealPlayCtrl *video = ui->realPlayWidget;
    video->SplitVideoClient(1);
    video->SetCorvex(services.m_pCorvexEntity);
    video->SetStreamModule(services.m_pRealStreamComponent);
    video->SetRenderModule(services.m_pRenderComponent);
    video->SetTalkStreamModule(services.m_pTalkStreamComponent);
    video->SetPlaybackModule(services.m_pPlaybackComponent);
    video->SetQueryModule(services.m_pQueryComponent);
    video->SetVizoDrawModule(services.m_pVizoDrawComponent);
    if (video->m_pRealPlayFunction)
        video->m_pRealPlayFunction->ReadSplitInfoFromXML();

    const bool bLightSkin =
        KvGUI::GetSkinVersion().contains(QLatin1String("White"), Qt::CaseInsensitive);
    video->SetSelectWndRangeColor(-1, bLightSkin ? QColor(212, 212, 212, 255)
                                                 : QColor(69, 69, 69, 255));
    connect(video, &QRealPlayCtrl::sgnFirstIFrameOccur, this, &TalkDialog::onFristIFrameOccur);

    ui->calculagraphWidget->hide();
}

TalkDialog::~TalkDialog()
{
    // A window destroyed without having finished still ends its call; a
    // set-up still running is hung up and ends the call it makes itself.
    onDialogFinished(0);
    close();
    // The SDK may still place that call and hand its media over meanwhile:
    // from here it goes nowhere.
    m_pMediaSink->detach();
    ui->realPlayWidget->DetachComponent();
    disconnectWidgets();
}

void TalkDialog::connectWidgets()
{
    connect(ui->btnOpenDoor1, &QPushButton::clicked, this, &TalkDialog::onOpenDoorClicked);
    connect(ui->btnOpenDoor2, &QPushButton::clicked, this, &TalkDialog::onOpenDoorClicked);
    connect(ui->btnCapture, &QPushButton::clicked, this, &TalkDialog::onCaptureClicked);
    connect(ui->btnRecord, &QPushButton::clicked, this, &TalkDialog::onRecordClicked);
    connect(ui->btnMicrophoneMute, &QPushButton::clicked, this,
            &TalkDialog::onMicrophoneMuteClicked);
    connect(ui->btnMute, &QPushButton::clicked, this, &TalkDialog::onMuteClicked);
    connect(this, &QDialog::finished, this, &TalkDialog::onDialogFinished);
    connect(&m_delayCloseTimer, &QTimer::timeout, this, &TalkDialog::onDelayClose);
}

void TalkDialog::disconnectWidgets()
{
    disconnect(ui->btnOpenDoor1, &QPushButton::clicked, this, &TalkDialog::onOpenDoorClicked);
    disconnect(ui->btnOpenDoor2, &QPushButton::clicked, this, &TalkDialog::onOpenDoorClicked);
    disconnect(ui->btnCapture, &QPushButton::clicked, this, &TalkDialog::onCaptureClicked);
    disconnect(ui->btnRecord, &QPushButton::clicked, this, &TalkDialog::onRecordClicked);
    disconnect(ui->btnMicrophoneMute, &QPushButton::clicked, this,
               &TalkDialog::onMicrophoneMuteClicked);
    disconnect(ui->btnMute, &QPushButton::clicked, this, &TalkDialog::onMuteClicked);
    disconnect(this, &QDialog::finished, this, &TalkDialog::onDialogFinished);
    disconnect(&m_delayCloseTimer, &QTimer::timeout, this, &TalkDialog::onDelayClose);
    disconnect(ui->realPlayWidget, &QRealPlayCtrl::sgnFirstIFrameOccur, this,
               &TalkDialog::onFristIFrameOccur);
}

void TalkDialog::setVideoIntercomManager(VideoIntercomManager *pIntercomManager)
{
    m_pIntercomManager = pIntercomManager;
}

void TalkDialog::setDevName(const QString &strDevName)
{
    m_strDevName = strDevName;
    SetTitle(tr("Talking to: ") + strDevName);
}

void TalkDialog::setDevUniqueID(int64_t iDevUniqueID)
{
    m_iDevUniqueID = iDevUniqueID;
}

void TalkDialog::setStartTime(const QDateTime &startTime)
{
    m_startTime = startTime;
}

void TalkDialog::setDoorCount(const int &iDoorCount)
{
    ui->btnOpenDoor1->setVisible(iDoorCount != 0);
    ui->btnOpenDoor2->setVisible(iDoorCount != 0 && iDoorCount != 1);
}

void TalkDialog::resetCallState()
{
    m_strRecordPath.clear();
    m_strCapturePath.clear();
    m_strDevName.clear();
    m_bTalkEstablished = false;
    m_bRecording = false;
    m_bTalking = false;
    m_bAudioCodecStarted = false;
    m_bClockStarted = false;
    m_bDelayClosePending = false;
    m_bRecordSaved = false;
    m_bStartingTalk = false;
    m_bClosedByOwner = false;
}

void TalkDialog::setClosedByOwner()
{
    m_bClosedByOwner = true;
}

void TalkDialog::finishAndClose()
{
    onDialogFinished(0);
    close();
}

void TalkDialog::onDialogFinished(int result)
{
    Q_UNUSED(result);
    if (m_bStartingTalk) {
        // Closed while the outgoing call is still being set up: a set-up
        // still queued never runs; end the talk one running is making, and
        // let the set-up fail without sgnClose.
        m_futureWaiter.cancel();
        if (m_pIntercomManager)
            m_pIntercomManager->stopTalk(m_iDevUniqueID);
        m_bStartingTalk = false;
        m_bClosedByOwner = true;
    }
    if (m_bDelayClosePending) {
        m_delayCloseTimer.stop();
        m_bDelayClosePending = false;
    }
    stopVideoIntercom();
    saveVIRecord();
    // A window that never started its call holds the toggles' defaults, not
    // the operator's choice: writing them would reset the saved switches.
    if (m_bTogglesRead)
        SetTalkConfig(m_bAutoCapture, m_bAutoRecord, m_bMicrophoneMute.load(), m_bMute.load());
    m_iDevUniqueID = 0;
    m_bTalkEstablished = false;
    if (!m_bClosedByOwner)
        emit sgnClose();
}

void TalkDialog::loadTalkToggles()
{
    ui->realPlayWidget->setWndText(-1, tr("Call waiting..."));
    bool bAutoCapture = true;
    bool bAutoRecord = false;
    bool bMicrophoneMute = false;
    bool bMute = false;
    GetTalkConfig(bAutoCapture, bAutoRecord, bMicrophoneMute, bMute);
    m_bAutoCapture = bAutoCapture;
    m_bAutoRecord = bAutoRecord;
    m_bMicrophoneMute = bMicrophoneMute;
    m_bMute = bMute;
    m_bTogglesRead = true;
    // setChecked emits no clicked(), so no toggle slot runs here.
    ui->btnCapture->setChecked(bAutoCapture);
    ui->btnRecord->setChecked(bAutoRecord);
    ui->btnMicrophoneMute->setChecked(bMicrophoneMute);
    ui->btnMute->setChecked(bMute);
}

bool TalkDialog::acceptVideoIntercom()
{
    loadTalkToggles();
    if (!m_pIntercomManager ||
        !m_pIntercomManager->AcceptTalk(m_iDevUniqueID, &TalkDialog::mediaDataCallback,
                                        m_pMediaSink.get())) {
        qCWarning(lcKestrava, "accept talk failed!");
        saveVIRecord();
        return false;
    }
    m_bTalking = true;
    return establishTalk();
}

bool TalkDialog::startVideoIntercom()
{
    loadTalkToggles();
    m_bStartingTalk = true;

    VideoIntercomManager *const pIntercomManager = m_pIntercomManager;
    const int64_t iDevUniqueID = m_iDevUniqueID;
    if (!pIntercomManager) {
        qCWarning(lcKestrava, "start talk failed!");
        saveVIRecord();
        return false;
    }
    // The set-up holds the engine's guard, not the engine: the pool may get
    // to it only after the engine has gone.
    const std::shared_ptr<VideoIntercomManager::Guard> pEngineGuard = pIntercomManager->guard();
    // Nor the window: the media of the call it places go to the sink, which
    // outlives a window destroyed meanwhile.
    const std::shared_ptr<TalkMediaSink> pMediaSink = m_pMediaSink;
    // The window's hang-up gives the set-up up even before the set-up has
    // reached the engine.
    QFuture<bool> future = m_futureWaiter.start(
        [pEngineGuard, iDevUniqueID, pMediaSink](const TalkFutureWaiter::GivenUp &bGivenUp) {
            const VideoIntercomManager::Pass engine(pEngineGuard);
            return engine &&
                   engine->startTalkUnlessGivenUp(iDevUniqueID, &TalkDialog::mediaDataCallback,
                                                  pMediaSink.get(), bGivenUp);
        });

    // Every slot of the window and of the page may run in here, the
    // operator's close included; the window, or the page's engine, may even
    // be destroyed.
    const QPointer<TalkDialog> self(this);
    const QPointer<VideoIntercomManager> engine(pIntercomManager);
    m_futureWaiter.exec();
    if (!self)
        return false; // its destructor has hung the set-up up

    future.waitForFinished();
    const bool bStarted = future.resultCount() > 0 && future.result();
    if (!bStarted || m_bClosedByOwner) {
        // The window's hang-up may have come before the engine recorded the
        // talk; a talk that stands all the same is hung up here.
        if (bStarted && engine)
            engine->stopTalk(iDevUniqueID);
        qCWarning(lcKestrava, "start talk failed!");
        saveVIRecord();
        return false;
    }
    m_bStartingTalk = false;
    m_bTalking = true;
    return establishTalk();
}

// The common end of both start operations once the engine holds the talk:
// video, microphone, optional recording, clock.
bool TalkDialog::establishTalk()
{
    char szCameraID[1024] = {0};
    trel::DStr::sprintf_x(szCameraID, sizeof(szCameraID), "%lld$1$0$%d",
                          static_cast<long long>(m_iDevUniqueID), 0);
    const int iRet =
        ui->realPlayWidget->OpenVideo(1, szCameraID, 1, -1, true, false, true, -1, -1, true);
    if (iRet != 0) {
        qCWarning(lcKestrava, "OpenVideo failed, ret is %d", iRet);
        qCWarning(lcKestrava, "open video failed!");
        return failTalk();
    }
    m_bVideoOpened = true;

    m_pMicrophoneEngine = m_pIntercomManager ? m_pIntercomManager->guard() : nullptr;
    m_iMicrophoneDevUniqueID = m_iDevUniqueID;
    if (ui->realPlayWidget->StartAudioCodec(m_iWndIndex, &TalkDialog::audioCodecCallback, this) !=
        0) {
        qCWarning(lcKestrava, "start audio codec failed!");
        m_pMicrophoneEngine.reset();
        return failTalk();
    }
    m_bAudioCodecStarted = true;

    if (m_bAutoRecord && !startRecordVideo())
        KvGUI::KvSingleton<KvGUI::KvMessageNotify>::Instance()->AddTextNotification(
            tr("Local record failed."));

    ui->calculagraphWidget->show();
    ui->calculagraphWidget->raise();
    ui->calculagraphWidget->activateWindow();
    ui->calculagraphWidget->Start();
    m_bClockStarted = true;
    m_bTalkEstablished = true;
    return true;
}

bool TalkDialog::failTalk()
{
    stopVideoIntercom();
    saveVIRecord();
    return false;
}

void TalkDialog::stopVideoIntercom()
{
    if (m_bTalking) {
        if (m_pIntercomManager)
            m_pIntercomManager->stopTalk(m_iDevUniqueID);
        m_bTalking = false;
    }
    if (m_bAudioCodecStarted) {
        const int iRet = ui->realPlayWidget->StopAudioCodec(m_iWndIndex);
        if (iRet != 0)
            qCWarning(lcKestrava, "Stop audio codec failed! ret is %d", iRet);
        m_bAudioCodecStarted = false;
        // The capture has stopped (even one that reports a failure): no
        // callback reads these any more.
        m_pMicrophoneEngine.reset();
    }
    stopRecordVideo();
    const int iRet = closeVideo();
    if (iRet != 0)
        qCWarning(lcKestrava, "close video failed! ret is %d", iRet);
    if (m_bClockStarted) {
        ui->calculagraphWidget->Stop();
        m_bClockStarted = false;
    }
}

int TalkDialog::openVideo(int iWndType, const char *szCameraID, int iStreamType, int iUnused,
                          bool bFirst, bool bSecond, bool bThird, int iFirst, int iSecond)
{
    Q_UNUSED(iUnused);
    const int iRet = ui->realPlayWidget->OpenVideo(iWndType, szCameraID, iStreamType, -1, bFirst,
                                                   bSecond, bThird, iFirst, iSecond, true);
    if (iRet != 0)
        qCWarning(lcKestrava, "OpenVideo failed, ret is %d", iRet);
    else
        m_bVideoOpened = true;
    return iRet;
}

int TalkDialog::closeVideo()
{
    if (!m_bVideoOpened)
        return 0;
    const int iRet = ui->realPlayWidget->CloseAllWnd();
    if (iRet != 0)
        qCWarning(lcKestrava, "Close video failed!");
    m_bVideoOpened = false;
    return iRet;
}

bool TalkDialog::capture()
{
    if (!m_bVideoOpened) {
        qCWarning(lcKestrava, "realplay failed!");
        return false;
    }
    QPixmap pixmap;
    if (!ui->realPlayWidget->Capture(m_iWndIndex, 1, pixmap)) {
        qCWarning(lcKestrava, "Capture failed!");
        return false;
    }
    const QString strPath = newCallFilePath(QSystem::GetInstance()->m_strPicturePath, kCaptureFile);
    if (strPath.isEmpty())
        return false;
    if (ResourceManager::CResourceManager::InsertResource(strPath.toUtf8().constData(), true, 30,
                                                          0) != 0) {
        KV_PRINT_LOG_NAMED("UI\\TalkDialog", "TalkDialog::capture", trel::LOG_ERROR,
                           "%s InsertResource() failed, disk is full!", "TalkDialog::capture");
        return false;
    }
    if (!pixmap.save(strPath)) {
        qCWarning(lcKestrava, "save %s failed", qUtf8Printable(strPath));
        return false;
    }
    keepOnlyNewFile(m_strCapturePath, strPath);
    return true;
}

bool TalkDialog::startRecordVideo()
{
    if (!m_bVideoOpened) {
        qCWarning(lcKestrava, "realplay failed!");
        return false;
    }
    const QString strPath = newCallFilePath(QSystem::GetInstance()->m_strRecordPath, kRecordFile);
    if (strPath.isEmpty())
        return false;
    const QByteArray localPath = strPath.toLocal8Bit();
    if (ResourceManager::CResourceManager::InsertResource(strPath.toUtf8().constData(), true, 30,
                                                          1) != 0) {
        KV_PRINT_LOG_NAMED("UI\\TalkDialog", "TalkDialog::startRecordVideo", trel::LOG_ERROR,
                           "%s InsertResource() failed, disk is full!",
                           "TalkDialog::startRecordVideo");
        return false;
    }
    if (ui->realPlayWidget->StartRecordVideo(m_iWndIndex, localPath.constData()) != 0) {
        qCWarning(lcKestrava, "Start record file %s failed!", qUtf8Printable(strPath));
        return false;
    }
    keepOnlyNewFile(m_strRecordPath, strPath);
    m_bRecording = true;
    return true;
}

void TalkDialog::stopRecordVideo()
{
    if (!m_bRecording)
        return;
    if (!m_bVideoOpened) {
        qCWarning(lcKestrava, "realplay failed!");
        return;
    }
    if (ui->realPlayWidget->StopRecordVideo(m_iWndIndex) != 0)
        qCWarning(lcKestrava, "Stop record file %s failed!", qUtf8Printable(m_strRecordPath));
    m_bRecording = false;
}

void TalkDialog::saveVIRecord()
{
    if (m_bRecordSaved)
        return;
    TarvelModel::VIRecordInfo viRecordInfo;
    viRecordInfo.nDevUniqueID = m_iDevUniqueID;
    viRecordInfo.nBeginTime = m_startTime.toSecsSinceEpoch();
    viRecordInfo.strDevName = m_strDevName.toUtf8().toStdString();
    viRecordInfo.strPicturePath = m_strCapturePath.toUtf8().toStdString();
    viRecordInfo.strRecordPath = m_strRecordPath.toUtf8().toStdString();
    viRecordInfo.emStatus =
        m_bTalkEstablished ? TarvelModel::VIStatus_Success : TarvelModel::VIStatus_Failed;
    viRecordInfo.nTalkTime = ui->calculagraphWidget->GetElapsedSeconds();
    emit sgnSaveVIRec(viRecordInfo, false);
    m_bRecordSaved = true;
}

void TalkDialog::delayClose()
{
    if (!m_bTalkEstablished || m_bDelayClosePending)
        return;
    ui->realPlayWidget->setWndText(-1, tr("Will close after 1 second!"));
    m_delayCloseTimer.start(1000);
    m_bDelayClosePending = true;
}

void TalkDialog::onOpenDoorClicked()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (button == ui->btnOpenDoor1)
        emit sgnOpenDoor(m_iDevUniqueID, 0);
    else if (button == ui->btnOpenDoor2)
        emit sgnOpenDoor(m_iDevUniqueID, 1);
}

void TalkDialog::onCaptureClicked()
{
    m_bAutoCapture = ui->btnCapture->isChecked();
    if (m_bAutoCapture)
        capture();
}

void TalkDialog::onRecordClicked()
{
    m_bAutoRecord = ui->btnRecord->isChecked();
    if (!m_bAutoRecord) {
        stopRecordVideo();
        return;
    }
    if (!startRecordVideo())
        KvGUI::KvSingleton<KvGUI::KvMessageNotify>::Instance()->AddTextNotification(
            tr("Local record failed."));
}

void TalkDialog::onMicrophoneMuteClicked()
{
    m_bMicrophoneMute = ui->btnMicrophoneMute->isChecked();
}

void TalkDialog::onMuteClicked()
{
    m_bMute = ui->btnMute->isChecked();
}

void TalkDialog::onVIClientStateChanage(int64_t devUniqueID, bool isOnline)
{
    if (devUniqueID != m_iDevUniqueID || isOnline)
        return;
    stopVideoIntercom();
    delayClose();
}

void TalkDialog::onDelayClose()
{
    m_delayCloseTimer.stop();
    m_bDelayClosePending = false;
    close();
}

void TalkDialog::onFristIFrameOccur(int nWndIdx)
{
    Q_UNUSED(nWndIdx);
    if (m_bAutoCapture && !capture())
        KvGUI::KvSingleton<KvGUI::KvMessageNotify>::Instance()->AddTextNotification(
            tr("Capture picture failed!"));
}

void TalkDialog::onVIStateChanage(int64_t devUniqueID, VideoIntercomState videointercomState)
{
    if (devUniqueID != m_iDevUniqueID || static_cast<int>(videointercomState) != 6)
        return;
    stopVideoIntercom();
    delayClose();
}

void TalkDialog::mediaDataCallback(void *pSdk, Corvex::MediaDataType emType, char *pData,
                                   int iDataLen, void *pUser)
{
    Q_UNUSED(pSdk);
    if (TalkMediaSink *const pSink = static_cast<TalkMediaSink *>(pUser))
        pSink->deliver(emType, pData, iDataLen);
}

void TalkDialog::playReceivedMedia(Corvex::MediaDataType emType, char *pData, int iDataLen)
{
    if (m_bMute.load() || emType != Corvex::MediaDataType_Audio)
        return;
    ui->realPlayWidget->DecodeAudioData(m_iWndIndex, pData, iDataLen);
}

void TalkDialog::audioCodecCallback(char *pData, unsigned long ulDataLen, void *pUser)
{
    TalkDialog *self = static_cast<TalkDialog *>(pUser);
    if (!self || self->m_bMicrophoneMute.load())
        return;
    // Only what stays fixed while the capture runs; the engine may go
    // meanwhile, and its guard says so.
    const VideoIntercomManager::Pass engine(self->m_pMicrophoneEngine);
    if (!engine)
        return;
    engine->sendTalk(self->m_iMicrophoneDevUniqueID, pData, static_cast<int>(ulDataLen));
}
