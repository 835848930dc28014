/*
 * Shows a call's picture and plays its recording in a dialog with two tabs. setResourcePath comes
 * first: it stores the paths, drops the tabs without a file and starts the recording if that is
 * all there is. With both files the recording starts when its tab is opened. m_bRecordPlaying
 * tells whether the player is open, so StopRecord can be called from the destructor, on finish and
 * before a restart alike.
 */
#include "VIRecResourceView.h"

#include "KestravaLog.h"
#include "ui_VIRecResourceView.h"

#include <KvGUI/KvMessageNotify.h>
#include <KvGUI/KvSkin.h>
#include <UICommonMdl/CommonFun.h>

#include <QFileInfo>
#include <QImage>
#include <QSignalBlocker>

namespace {

constexpr unsigned int kPlaybackVolume = 62;

// The operator reads the translated text; the log keeps the original.
void Notify(const char *text)
{
    // Going through "%s" keeps a percent sign in the text from being read as a format. The text is
    // also the translation key, so callers mark it with QT_TRANSLATE_NOOP.
    qCWarning(lcKestrava, "%s", text);
    if (KvGUI::KvMessageNotify *pNotify = KvGUI::KvSingleton<KvGUI::KvMessageNotify>::Instance())
        pNotify->AddTextNotification(QCoreApplication::translate("VIRecResourceView", text));
}

} // namespace

VIRecResourceView::VIRecResourceView(QWidget *parent)
    : KvGUI::KvDialog(parent, 1), ui(std::make_unique<Ui::VIRecResourceView>())
{
    ui->setupUi(GetCentralWidget());
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &VIRecResourceView::onCurrentChanged);

    setObjectName(QStringLiteral("VIRecResourceView"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), QStringLiteral("Kestrava"));

    SetTitle(tr("View"));
    // These indexes hold only while both tabs exist; setResourcePath may remove one later.
    ui->tabWidget->setTabToolTip(1, tr("Record"));
    ui->tabWidget->setTabToolTip(0, tr("Picture"));

    const bool bWhite =
        KvGUI::GetSkinVersion().contains(QLatin1String("White"), Qt::CaseInsensitive);
    ui->recordWidget->SetSelectWndRangeColor(bWhite ? QColor(212, 212, 212, 255)
                                                    : QColor(69, 69, 69, 255));

    connect(this, &QDialog::finished, this, &VIRecResourceView::onDialogFinished);
}

VIRecResourceView::~VIRecResourceView()
{
    // The form is still alive here, as members are destroyed after this body.
    StopRecord();
}

bool VIRecResourceView::setResourcePath(const QString &strPicPath, const QString &strRecPath,
                                        const QString &strPlayParam)
{
    m_strPicPath = strPicPath;
    m_strRecPath = strRecPath;
    m_strPlayParam = strPlayParam;

    const bool bPicture = QFileInfo::exists(m_strPicPath);
    const bool bRecord = QFileInfo::exists(m_strRecPath);
    if (!bPicture && !bRecord) {
        Notify(QT_TRANSLATE_NOOP("VIRecResourceView", "Capture picture and record not exists!"));
        return false;
    }

    if (bPicture) {
        QImage image;
        if (image.load(m_strPicPath))
            ui->pictureWidget->SetImage(image, 1, false);
        else
            Notify(QT_TRANSLATE_NOOP("VIRecResourceView", "Open capture picture failed!"));
    }

    {
        // Removing the picture tab makes the record tab current; that is not
        // the operator opening it (the recording alone is started below, once).
        const QSignalBlocker blocker(ui->tabWidget);
        if (!bPicture)
            ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tabPicture));
        if (!bRecord)
            ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tabRecord));
    }
    if (bRecord && !bPicture)
        openLocalRecord();

    // With both files this selects the picture. With one tab left the index is 0 already, so no
    // change is signalled and a recording started above is not started twice.
    ui->tabWidget->setCurrentIndex(0);
    return true;
}

void VIRecResourceView::openLocalRecord()
{
    StopRecord();
    if (ui->recordWidget->PlayRecord(m_strRecPath, m_strPlayParam) == 0) {
        // Set only once the player has opened the file, so a failed start leaves nothing for
        // StopRecord to close.
        m_bRecordPlaying = true;
        ui->recordWidget->OpenSound();
        ui->recordWidget->SetVolume(kPlaybackVolume);
    } else {
        Notify(QT_TRANSLATE_NOOP("VIRecResourceView", "Open local record failed!"));
    }
}

void VIRecResourceView::onCurrentChanged(int index)
{
    Q_UNUSED(index);
    // The page is compared and not the index, because the recording is at 1 beside a picture but
    // at 0 when alone.
    if (ui->tabWidget->currentWidget() == ui->tabRecord)
        openLocalRecord();
}

void VIRecResourceView::onDialogFinished(int ret)
{
    Q_UNUSED(ret);
    StopRecord();
}

void VIRecResourceView::closeLocalRecord()
{
    StopRecord();
}

void VIRecResourceView::StopRecord()
{
    if (!m_bRecordPlaying)
        return;
    ui->recordWidget->CloseSound();
    ui->recordWidget->CloseRecord();
    m_bRecordPlaying = false;
}
