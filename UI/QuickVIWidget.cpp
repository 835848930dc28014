#include "QuickVIWidget.h"

#include "CQuickDialPadDialog.h"
#include "HostServiceTable.h"
#include "ui_QuickVIWidget.h"

#include <Corvex/CVideoIntercomServerCore.h>
#include <KvGUI/KvSkin.h>
#include <TarvelLogic/HostDeviceInfo.h>
#include <TarvelLogic/IDeviceManager.h>
#include <UICommonMdl/CommonFun.h>
#include <system/SlnMdlMsgToMainFormPlugin.h>

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <string>

using Kestrava::g_hostServiceTable;

namespace {

constexpr int kCollapsedWidth = 80;
constexpr int kExpandedWidth = 202;
constexpr int kHeight = 48;

// Image and mask of each state, in state order.
const char *const kStateImages[] = {"call_normal", "call_missed", "call_ring"};

bool IsDrawnState(QuickVIState state)
{
    return state >= QuickVIState_Normal && state <= QuickVIState_Ring;
}

} // namespace

QuickVIWidget::QuickVIWidget(QWidget *parent)
    : QWidget(parent, Qt::WindowFlags()), ui(std::make_unique<Ui::QuickVIWidget>())
{
    ui->setupUi(this);
    // A child of the host window that stays above its siblings.
    setWindowFlags(Qt::WindowStaysOnTopHint);
    InitWidget();

    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        ancestor->installEventFilter(this);

    setObjectName(QStringLiteral("QuickVIWidget"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), QStringLiteral("Kestrava"));
    qRegisterMetaType<QuickVIState>("QuickVIState");
    LoadSkinImages();

    SlnMdlMsgToMainFormPlugin *hub = SlnMdlMsgToMainFormPlugin::GetInstance();
    connect(hub, &SlnMdlMsgToMainFormPlugin::sglControlOpenVIDialog, this,
            &QuickVIWidget::onQuickAcceptVIClicked);
    connect(hub, &SlnMdlMsgToMainFormPlugin::sglIgnoreRinging, this,
            &QuickVIWidget::onCloseBtnClicked);
}

QuickVIWidget::~QuickVIWidget()
{
    DestroyDialPad();
}

void QuickVIWidget::InitWidget()
{
    ui->btnClose->setFocusPolicy(Qt::NoFocus);
    // The caller's name is shown as written, never as markup.
    ui->label->setTextFormat(Qt::PlainText);

    if (QWidget *parent = parentWidget()) {
        const QRect area = parent->rect();
        move(area.width() - width(), (3 * area.height()) / 5 - height() / 2);
        m_iParentHeight = area.height();
    }
    m_ptSettled = pos();

    connect(ui->btnClose, &QPushButton::clicked, this, &QuickVIWidget::onCloseBtnClicked);
    connect(this, &QuickVIWidget::sgnQuickAcceptVIClicked, this,
            &QuickVIWidget::onQuickAcceptVIClicked);

    // Parented to the host window, not to us: a tool window beside the popup.
    m_pDialPad = new CQuickDialPadDialog(parentWidget());
    connect(m_pDialPad, &CQuickDialPadDialog::sgnVIClickedForNum, this,
            &QuickVIWidget::sgnVIClickedForNum);
    connect(m_pDialPad, &CQuickDialPadDialog::sgnVIClicked, this, &QuickVIWidget::sgnVIClicked);
    m_rectDialPad = m_pDialPad->rect();
    m_pDialPad->hide();
}

// The black pixels of a mask image are the visible part of the popup. A file
// that cannot be read keeps its place as a null entry.
void QuickVIWidget::LoadSkinImages()
{
    const QString skin = KvGUI::GetSkinVersion();
    const QString path = QStringLiteral("./Skin/%1/Kestrava/%2.png");
    m_vecMasks.clear();
    m_vecImages.clear();
    for (const char *name : kStateImages) {
        const QPixmap maskImage(path.arg(skin, QLatin1String(name) + QLatin1String("_mask")));
        m_vecMasks.append(maskImage.isNull() ? QBitmap()
                                             : maskImage.createMaskFromColor(QColor(0, 0, 0, 255),
                                                                             Qt::MaskOutColor));
    }
    for (const char *name : kStateImages)
        m_vecImages.append(QPixmap(path.arg(skin, QLatin1String(name))));
}

void QuickVIWidget::SetDevUniqueID(int64_t devUniqueID)
{
    m_iDevUniqueID = devUniqueID;
}

int64_t QuickVIWidget::GetDevUniqueID() const
{
    return m_iDevUniqueID;
}

// The page sets the state when a removed device leaves the missed list empty.
// A ring in hand keeps showing (it may be another device's, or end by
// StopRinging next); the state becomes the one the ring returns to.
void QuickVIWidget::SetState(QuickVIState state)
{
    if (m_eState == QuickVIState_Ring &&
        (state == QuickVIState_Normal || state == QuickVIState_Missed)) {
        m_ePrevState = state;
        return;
    }
    ApplyState(state);
}

void QuickVIWidget::ApplyState(QuickVIState state)
{
    switch (state) {
    case QuickVIState_Normal:
    case QuickVIState_Missed:
        Collapse();
        ui->label->setText(QString());
        break;
    case QuickVIState_Ring: {
        // A repeated ring must not make the ring its own state to return to.
        if (m_eState != QuickVIState_Ring)
            m_ePrevState = m_eState;
        if (m_pDialPad)
            m_pDialPad->hide();
        QString name;
        HostDeviceInfo info;
        TarvelLogic::IDeviceManager *devices = g_hostServiceTable.m_pDeviceManager;
        if (devices && devices->GetDeviceInfo(m_iDevUniqueID, info) == 0)
            name = QString::fromStdString(info.strName);
        Expand();
        ui->label->setText(IncomingCallText(name));
        break;
    }
    default:
        break;
    }
    m_eState = state;
    update();
}

void QuickVIWidget::SetMissedState()
{
    if (m_eState == QuickVIState_Ring) {
        m_ePrevState = QuickVIState_Missed;
        return;
    }
    ShowMissedAsCollapsed();
    m_iDevUniqueID = 0;
}

void QuickVIWidget::ShowMissedAsCollapsed()
{
    Collapse();
    ui->label->setText(QString());
    m_eState = QuickVIState_Missed;
    update();
}

void QuickVIWidget::OnVIStateChanged(int64_t devUniqueID, VideoIntercomState state)
{
    // Only the current ring counts: a stale cancel or hang-up must not touch a newer one.
    if (devUniqueID != m_iDevUniqueID)
        return;
    switch (state) {
    case VideoIntercomState_Invite: {
        ApplyState(QuickVIState_Ring);
        std::string number;
        if (Corvex::CVideoIntercomServerCore *core = Corvex::CVideoIntercomServerCore::Instance(0))
            core->GetNumForDevId(devUniqueID, number);
        SlnMdlMsgToMainFormPlugin::GetInstance()->ControlVIWidgetVIsiable(
            VIWidgetState(0), QString::fromUtf8(number.c_str()));
        break;
    }
    case VideoIntercomState_Missed:
    case VideoIntercomState_Cancel:
        ShowMissedAsCollapsed();
        m_iDevUniqueID = 0;
        break;
    case VideoIntercomState_Accepted:
    case VideoIntercomState_Rejected:
        ApplyState(m_ePrevState);
        m_iDevUniqueID = 0;
        break;
    default:
        break;
    }
}

void QuickVIWidget::StopRinging(int64_t devUniqueID, bool online)
{
    if (online || devUniqueID != m_iDevUniqueID || m_eState != QuickVIState_Ring)
        return;
    ApplyState(m_ePrevState);
    m_iDevUniqueID = 0;
}

void QuickVIWidget::AddMissedRecord(const TarvelModel::VIRecordInfo &record)
{
    if (!m_pDialPad)
        return;
    Corvex::CVideoIntercomServerCore *core = Corvex::CVideoIntercomServerCore::Instance(0);
    std::string number;
    // A device without a SIP number cannot be called back.
    if (!core || !core->GetNumForDevId(record.nDevUniqueID, number))
        return;
    m_pDialPad->AddMissedItem(
        QString::fromUtf8(record.strDevName.c_str()),
        QDateTime::currentDateTime().toString(QStringLiteral("yy/MM/dd hh:mm")),
        record.nDevUniqueID);
}

void QuickVIWidget::RemoveMissedRecord(int64_t devUniqueID)
{
    if (m_pDialPad)
        m_pDialPad->RemoveMissedItems(devUniqueID);
}

bool QuickVIWidget::IsMissedListEmpty() const
{
    // Without a dial pad there is no missed row left.
    return !m_pDialPad || m_pDialPad->IsMissedListEmpty();
}

// At once, not later: the dial pad lives under the host window, which may
// outlive the module's unload. It copes with going from inside its own click.
void QuickVIWidget::DestroyDialPad()
{
    if (!m_pDialPad)
        return;
    m_pDialPad->close();
    delete m_pDialPad;
    m_pDialPad = nullptr;
}

QRect QuickVIWidget::GetDialPadPlacement() const
{
    return DialPadGeometry(m_rectDialPad.width(), m_rectDialPad.height());
}

void QuickVIWidget::Collapse()
{
    SetWidth(kCollapsedWidth);
}

void QuickVIWidget::Expand()
{
    SetWidth(kExpandedWidth);
}

void QuickVIWidget::SetWidth(int width)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    setGeometry(parent->width() - width, y(), width, kHeight);
    m_ptSettled = pos();
    PlaceDialPad();
}

void QuickVIWidget::PlaceDialPad()
{
    if (!m_pDialPad)
        return;
    const QRect place = GetDialPadPlacement();
    if (!place.isNull())
        m_pDialPad->setGeometry(place);
}

QString QuickVIWidget::IncomingCallText(const QString &name)
{
    // The label's width only follows a new popup width once the layout has run.
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    ui->label->ensurePolished();
    const QString suffix = tr("Incoming call");
    const QFontMetrics metrics(ui->label->font());
    const int room = ui->label->width() - metrics.horizontalAdvance(suffix);
    return metrics.elidedText(name, Qt::ElideRight, room, Qt::TextSingleLine) + suffix;
}

// Left of the popup, bottom level with it, kept inside the parent's height;
// in screen coordinates, since the dial pad is a window of its own.
QRect QuickVIWidget::DialPadGeometry(int width, int height) const
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return QRect();
    const QPoint corner = mapToParent(QPoint(0, this->height() - 1));
    const int x = corner.x() - width;
    const int y = qMin(qMax(corner.y() - height, 0), parent->height() - height);
    return QRect(parent->mapToGlobal(QPoint(x, y)), QSize(width, height));
}

void QuickVIWidget::ShowDialPad(bool missedPage)
{
    if (!m_pDialPad)
        return;
    m_pDialPad->ShowMissedPage(missedPage);
    m_pDialPad->show();
    m_pDialPad->raise();
    m_pDialPad->activateWindow();
    PlaceDialPad();
}

void QuickVIWidget::onQuickAcceptVIClicked()
{
    switch (m_eState) {
    case QuickVIState_Normal:
        ShowDialPad(false);
        break;
    case QuickVIState_Missed:
        ShowDialPad(true);
        Collapse();
        ui->label->setText(QString());
        m_eState = QuickVIState_Normal;
        update();
        emit sgnMissedChanaged();
        break;
    case QuickVIState_Ring: {
        const int64_t ringing = m_iDevUniqueID;
        ApplyState(m_ePrevState);
        m_iDevUniqueID = 0;
        emit sgnAcceptTalkClicked(ringing);
        break;
    }
    default:
        break;
    }
}

void QuickVIWidget::onCloseBtnClicked()
{
    if (m_eState == QuickVIState_Ring) {
        emit sgnCancelVI(m_iDevUniqueID, true, Corvex::RejectReason_Busy,
                         TarvelModel::VIStatus_Reject);
        ApplyState(m_ePrevState);
        m_iDevUniqueID = 0;
    }
    close();
    if (m_pDialPad)
        m_pDialPad->hide();
}

void QuickVIWidget::slotOpenVIDialog()
{
    onQuickAcceptVIClicked();
}

void QuickVIWidget::slotIgnoreRinging()
{
    onCloseBtnClicked();
}

bool QuickVIWidget::IsAncestor(const QObject *object) const
{
    for (const QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor == object)
            return true;
    }
    return false;
}

bool QuickVIWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && IsAncestor(watched))
        RepositionOnParentResize();
    return QWidget::eventFilter(watched, event);
}

// Keeps the popup at the same relative height of the parent.
void QuickVIWidget::RepositionOnParentResize()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const int parentHeight = parent->height();
    int y = 0;
    if (m_iParentHeight > 0) {
        y = int(float(parentHeight) / float(m_iParentHeight) * float(m_ptSettled.y()));
    } else {
        // No usable proportion after a parent of no height: stay where we were.
        y = qMax(m_ptSettled.y(), 0);
    }
    if (parentHeight - y < height())
        y = parentHeight - height();
    move(parent->width() - width(), y);
    PlaceDialPad();
    m_ptSettled = pos();
    m_iParentHeight = parentHeight;
}

void QuickVIWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_ptPress = event->pos();
        m_bPressed = true;
    }
    QWidget::mousePressEvent(event);
}

// The drag is vertical only: the popup keeps to the parent's right edge.
void QuickVIWidget::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_bPressed) {
        QWidget *parent = parentWidget();
        if (!parent)
            return;
        const int top = mapToParent(event->pos() - m_ptPress).y();
        const int y = qMin(parent->height() - height(), qMax(top, 0));
        move(parent->width() - width(), y);
        PlaceDialPad();
    }
    QWidget::mouseMoveEvent(event);
}

void QuickVIWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = false;
        // Not moved since the last settling: a click, also after a drag back home.
        if (pos() == m_ptSettled) {
            // The answer lets events run: the page may release the popup
            // in it, and the click, taken, goes no further.
            const QPointer<QuickVIWidget> self(this);
            emit sgnQuickAcceptVIClicked();
            if (!self)
                return;
        } else {
            m_ptSettled = pos();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void QuickVIWidget::paintEvent(QPaintEvent *event)
{
    if (!isHidden())
        raise();
    QPainter painter(this);
    painter.save();
    if (IsDrawnState(m_eState)) {
        const int index = int(m_eState) - 1;
        setMask(m_vecMasks.at(index));
        painter.drawPixmap(0, 0, m_vecImages.at(index));
    }
    painter.restore();
    painter.end();
    QWidget::paintEvent(event);
}
