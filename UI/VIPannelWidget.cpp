/*
 * Builds and draws one device cell as a graphics widget and turns clicks on its buttons into
 * signals that carry the device id. The constructor makes all child items once; the setters
 * afterwards only change their images, texts, positions and visibility, which is what lets
 * SetDevice reuse a cell. A door has two buttons, of which at most one is shown, and the shown one
 * carries the pair that the click slot reads back. SetCallStatus decides what is enabled,
 * SetDoorStatus and SetMissed what is visible. The id is 0 after construction and after SetDevice,
 * so SetDevUniqueID has to follow both.
 */
#include "VIPannelWidget.h"

#include "GraphicsButtonItem.h"
#include "Int64MetaType.h"
#include "SafeText.h"
#include "SkinImageCache.h"

#include <QFontMetrics>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QMetaType>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <KvGUI/KvSkin.h>

namespace {

// Door data of a shown door button: the (channel, open) pair.
constexpr int kDoorDataKey = 0x10000;

// The match is case-sensitive: a skin version holding "White" anywhere counts as white, one
// holding "white" does not.
bool isWhiteSkin()
{
    return KvGUI::GetSkinVersion().contains(QLatin1String("White"));
}

// A button with the stem's four images: _n normal, _p pressed, _h hover, _d disabled.
GraphicsButtonItem *makeButton(const QString &stem, const QString &label, QGraphicsItem *parent)
{
    return new GraphicsButtonItem(SkinImageCache::Pixmap(stem + QStringLiteral("_n.png")),
                                  SkinImageCache::Pixmap(stem + QStringLiteral("_p.png")),
                                  SkinImageCache::Pixmap(stem + QStringLiteral("_h.png")),
                                  SkinImageCache::Pixmap(stem + QStringLiteral("_d.png")), label,
                                  parent);
}

// A status indicator: one image for every state, always enabled.
GraphicsButtonItem *makeIndicator(const QString &fileName, const QString &label,
                                  QGraphicsItem *parent)
{
    const QPixmap pix = SkinImageCache::Pixmap(fileName);
    auto *indicator = new GraphicsButtonItem(pix, pix, pix, pix, label, parent);
    indicator->setToolTip(label);
    // Both indicators lie on the same spot. SetCallStatus shows one and hides the other, so they
    // do not overlap once a status has been set.
    indicator->setPos(10, 114);
    indicator->SetEnable(true);
    return indicator;
}

// Measures with the item's own font, so the font has to be set before the text. The limit of 280
// pixels goes with the text width of 150 set in the constructor: a long text wraps to about two
// lines and ends in an ellipsis.
QString elidedLine(const QGraphicsTextItem *item, const QString &text)
{
    return QFontMetrics(item->font()).elidedText(text, Qt::ElideRight, 280);
}

// Hides a button with its resting image: a button hidden under the mouse gets
// no hover leave and would come back with its hover look.
void hideButton(GraphicsButtonItem *button)
{
    button->setVisible(false);
    // Passing the present value back leaves the button as enabled or disabled as it was; the call
    // is made for the image only.
    button->SetEnable(button->isEnabled());
}

// Shows the open or the closed button of a door for its pair, at x.
void showDoor(GraphicsButtonItem *openBtn, GraphicsButtonItem *closeBtn,
              const QPair<int, bool> &door, qreal x)
{
    // The pair's second value picks the button. For (3, true) the open button is shown and gets
    // (3, true) as its data, while the closed one is hidden and keeps its older pair, which no
    // click reads while it is hidden.
    GraphicsButtonItem *shown = door.second ? openBtn : closeBtn;
    GraphicsButtonItem *hidden = door.second ? closeBtn : openBtn;
    hideButton(hidden);
    shown->setData(kDoorDataKey, QVariant::fromValue(door));
    shown->setPos(x, 114);
    shown->setVisible(true);
}

} // namespace

// All items are children of this widget and use its coordinates. The order matters in two places:
// each text item gets its font before its text, and the four door buttons exist before
// SetDoorStatus, which uses all of them without a null check.
VIPannelWidget::VIPannelWidget(const QString &qstrName, const QString &qstrText,
                               Corvex::EM_SIPDEV_TYPE emDevType,
                               const QVector<QPair<int, bool>> &vecDoorStatus,
                               QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_emDevType(emDevType)
{
    // Selection and hover are both needed by paint(), which highlights the border for either.
    setFlag(QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
    // The engine may have registered the name already for its own 64-bit
    // type; a second registration under another type only adds a warning.
    Kestrava::RegisterInt64MetaType();
    RegisterDoorStatusMetaTypes();

    const QColor textColour = isWhiteSkin() ? QColor(35, 38, 41) : QColor(238, 238, 238);
    QFont textFont = font();
    textFont.setPointSize(10);

    m_pDevIconItem = new QGraphicsPixmapItem(GetDeviceIcon(m_emDevType, true), this);
    m_pDevIconItem->setPos(15, 22);

    m_pDevNameItem = new QGraphicsTextItem(this);
    m_pDevNameItem->setPos(77, 10);
    m_pDevNameItem->setDefaultTextColor(textColour);
    m_pDevNameItem->setFont(textFont);
    m_pDevNameItem->setTextWidth(150);
    SetDeviceName(qstrName);

    m_pDevTextItem = new QGraphicsTextItem(this);
    m_pDevTextItem->setPos(77, 50);
    m_pDevTextItem->setDefaultTextColor(textColour);
    m_pDevTextItem->setFont(textFont);
    m_pDevTextItem->setTextWidth(150);
    SetDeviceText(qstrText);

    // Running from x 1 to 239 keeps the divider clear of the border on both sides of a cell 240
    // wide.
    m_pLineItem = new QGraphicsLineItem(1, 102, 239, 102, this);
    m_pLineItem->setPen(QPen(isWhiteSkin() ? QColor(204, 204, 204) : QColor(69, 69, 69), 1));

    const QString openStem = QStringLiteral("door_open");
    const QString closeStem = QStringLiteral("door_close");
    m_pDoor1OpenBtn = makeButton(openStem, QStringLiteral("1"), this);
    m_pDoor1CloseBtn = makeButton(closeStem, QStringLiteral("1"), this);
    m_pDoor2OpenBtn = makeButton(openStem, QStringLiteral("2"), this);
    m_pDoor2CloseBtn = makeButton(closeStem, QStringLiteral("2"), this);
    // All four buttons share one slot, which finds the door through sender().
    for (GraphicsButtonItem *door :
         {m_pDoor1OpenBtn, m_pDoor1CloseBtn, m_pDoor2OpenBtn, m_pDoor2CloseBtn}) {
        door->setToolTip(tr("Open Door"));
        connect(door, &GraphicsButtonItem::sgnClicked, this, &VIPannelWidget::onOpenDoorClicked);
    }
    SetDoorStatus(vecDoorStatus);

    m_pVIBtn = makeButton(QStringLiteral("intercom_cell"), QString(), this);
    m_pVIBtn->setPos(190, 114);
    m_pVIBtn->setToolTip(tr("Video Intercom"));
    // The call and the call-back button lead to the same slot; SetMissed decides which of them the
    // operator sees.
    connect(m_pVIBtn, &GraphicsButtonItem::sgnClicked, this, &VIPannelWidget::onVIClicked);

    m_pCallBackBtn = makeButton(QStringLiteral("call_back"), tr("Missed"), this);
    m_pCallBackBtn->setPos(158, 114);
    m_pCallBackBtn->setToolTip(tr("Video Intercom"));
    connect(m_pCallBackBtn, &GraphicsButtonItem::sgnClicked, this, &VIPannelWidget::onVIClicked);

    m_pCallReadyBtn = makeIndicator(QStringLiteral("list_on.png"), tr("Call Ready"), this);
    m_pOfflineBtn = makeIndicator(QStringLiteral("list_off.png"), tr("Device Offline"), this);
}

// Deletes the children by hand before the base class would do so. A deleted graphics item takes
// itself out of its parent's list, so the base destructor does not delete it a second time.
VIPannelWidget::~VIPannelWidget()
{
    delete m_pDevIconItem;
    m_pDevIconItem = nullptr;
    delete m_pDevNameItem;
    m_pDevNameItem = nullptr;
    delete m_pDevTextItem;
    m_pDevTextItem = nullptr;
    delete m_pLineItem;
    m_pLineItem = nullptr;
    for (GraphicsButtonItem **button :
         {&m_pDoor1OpenBtn, &m_pDoor2OpenBtn, &m_pDoor1CloseBtn, &m_pDoor2CloseBtn, &m_pVIBtn,
          &m_pCallBackBtn, &m_pCallReadyBtn, &m_pOfflineBtn}) {
        delete *button;
        *button = nullptr;
    }
}

void VIPannelWidget::SetDevUniqueID(int64_t devUniqueID)
{
    m_devUniqueID = devUniqueID;
}

int64_t VIPannelWidget::GetDevUniqueID() const
{
    return m_devUniqueID;
}

void VIPannelWidget::SetDevice(const QString &qstrName, const QString &qstrText,
                               Corvex::EM_SIPDEV_TYPE emDevType,
                               const QVector<QPair<int, bool>> &vecDoorStatus)
{
    // The state a cell built for this device starts in: online icon, every
    // action button disabled, both indicators and both call buttons shown,
    // door buttons that were never placed.
    m_emDevType = emDevType;
    // Clicks would be reported for id 0 until the caller sets the new device's id.
    m_devUniqueID = 0;
    m_pDevIconItem->setPixmap(GetDeviceIcon(m_emDevType, true));
    SetDeviceName(qstrName);
    SetDeviceText(qstrText);
    // This reset has to come before SetDoorStatus, which places the shown buttons and stores their
    // pairs; done afterwards it would wipe both.
    for (GraphicsButtonItem *door :
         {m_pDoor1OpenBtn, m_pDoor1CloseBtn, m_pDoor2OpenBtn, m_pDoor2CloseBtn}) {
        door->SetEnable(false);
        door->setPos(0, 0);
        door->setData(kDoorDataKey, QVariant());
    }
    SetDoorStatus(vecDoorStatus);
    for (GraphicsButtonItem *button : {m_pVIBtn, m_pCallBackBtn}) {
        button->SetEnable(false);
        button->setVisible(true);
    }
    // The last SetCallStatus may have left "Unregistered" on this indicator, so the starting text
    // is written again.
    const QString offline = tr("Device Offline");
    m_pOfflineBtn->SetText(offline);
    m_pOfflineBtn->setToolTip(offline);
    m_pCallReadyBtn->setVisible(true);
    m_pOfflineBtn->setVisible(true);
    // A selection made for the previous device would otherwise keep the highlighted border on the
    // new one.
    setSelected(false);
    update();
}

// The cell shows the shortened name; the tooltip is made from the full one, so nothing is lost by
// the elision.
void VIPannelWidget::SetDeviceName(const QString &qstrName)
{
    m_pDevNameItem->setPlainText(elidedLine(m_pDevNameItem, qstrName));
    m_pDevNameItem->setToolTip(Kestrava::PlainToolTip(qstrName));
}

void VIPannelWidget::SetDeviceText(const QString &qstrText)
{
    m_pDevTextItem->setPlainText(elidedLine(m_pDevTextItem, qstrText));
    m_pDevTextItem->setToolTip(Kestrava::PlainToolTip(qstrText));
}

// Works in three levels. Offline disables doors and calls, Ready enables both, and a status
// between them enables the doors only and shows "Unregistered". A value outside the range changes
// nothing and only repaints the cell.
void VIPannelWidget::SetCallStatus(const VICallStatus_e &eVICallStatus)
{
    const int status = eVICallStatus;
    if (status >= VICallStatus_Offline && status <= VICallStatus_Ready) {
        const bool bOnline = status != VICallStatus_Offline;
        const bool bReady = status == VICallStatus_Ready;
        // Door buttons follow the online state even while hidden; calls need
        // the SIP registration as well.
        for (GraphicsButtonItem *door :
             {m_pDoor1OpenBtn, m_pDoor2OpenBtn, m_pDoor1CloseBtn, m_pDoor2CloseBtn})
            door->SetEnable(bOnline);
        // Both call buttons are set, also the hidden one, so that SetMissed can swap them without
        // knowing the status.
        m_pVIBtn->SetEnable(bReady);
        m_pCallBackBtn->SetEnable(bReady);
        m_pCallReadyBtn->setVisible(bReady);
        m_pOfflineBtn->setVisible(!bReady);
        if (!bReady) {
            const QString text = bOnline ? tr("Unregistered") : tr("Device Offline");
            m_pOfflineBtn->SetText(text);
            m_pOfflineBtn->setToolTip(text);
        }
        // The icon follows the online state and not the registration: an unregistered device that
        // is online keeps its normal icon.
        m_pDevIconItem->setPixmap(GetDeviceIcon(m_emDevType, bOnline));
    }
    update();
}

// Changes which door buttons are visible, where they are and what pair they carry, but not whether
// they are enabled; that stays with SetCallStatus. It can be called again at any time with a new
// list, because every branch settles all four buttons.
void VIPannelWidget::SetDoorStatus(const QVector<QPair<int, bool>> &vecDoorStatus)
{
    if (vecDoorStatus.isEmpty()) {
        for (GraphicsButtonItem *door :
             {m_pDoor1OpenBtn, m_pDoor2OpenBtn, m_pDoor1CloseBtn, m_pDoor2CloseBtn})
            hideButton(door);
        return;
    }
    // A single door sits at x 115, about midway between the two places used for a pair, 90 and
    // 125. The second door's buttons are hidden in case the previous list had two entries.
    if (vecDoorStatus.size() == 1) {
        hideButton(m_pDoor2OpenBtn);
        hideButton(m_pDoor2CloseBtn);
        showDoor(m_pDoor1OpenBtn, m_pDoor1CloseBtn, vecDoorStatus.at(0), 115);
        return;
    }
    // Two doors side by side; further doors are not drawn.
    showDoor(m_pDoor1OpenBtn, m_pDoor1CloseBtn, vecDoorStatus.at(0), 90);
    showDoor(m_pDoor2OpenBtn, m_pDoor2CloseBtn, vecDoorStatus.at(1), 125);
}

// Only whether the text is empty counts; the text itself is not shown.
void VIPannelWidget::SetMissed(const QString &qstrMissed)
{
    const bool bMissed = !qstrMissed.isEmpty();
    hideButton(bMissed ? m_pVIBtn : m_pCallBackBtn);
    (bMissed ? m_pCallBackBtn : m_pVIBtn)->setVisible(true);
    update();
}

// Takes a plain integer, so a value outside the enumeration ends in the default branch and still
// gets an icon. The state is added to the stem: a villa station that is offline gives
// "villa_offline.png", online "villa_n.png".
QPixmap VIPannelWidget::GetDeviceIcon(int32_t emDevType, bool bOnline)
{
    QString stem;
    switch (emDevType) {
    case Corvex::EM_SIPDEV_BROM:
        stem = QStringLiteral("brom");
        break;
    case Corvex::EM_SIPDEV_QELT:
        stem = QStringLiteral("qelt");
        break;
    case Corvex::EM_SIPDEV_VILLA:
        stem = QStringLiteral("villa");
        break;
    case Corvex::EM_SIPDEV_SECOND_CONFIRM:
        stem = QStringLiteral("zelk_2nd");
        break;
    case Corvex::EM_SIPDEV_APARTMENT_ZELK:
        stem = QStringLiteral("zelk_apartment");
        break;
    case Corvex::EM_SIPDEV_FENN:
        stem = QStringLiteral("fenn");
        break;
    default: // Zelk and fence stations, and any kind not known
        stem = QStringLiteral("zelk");
        break;
    }
    return SkinImageCache::Pixmap(
        stem + (bOnline ? QStringLiteral("_n.png") : QStringLiteral("_offline.png")));
}

void VIPannelWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                           QWidget *widget)
{
    // The skin is asked for on every paint, so the background and border follow a changed skin at
    // the next repaint.
    const bool bWhite = isWhiteSkin();
    const QColor background = bWhite ? QColor(255, 255, 255) : QColor(42, 46, 51);
    const QColor border = bWhite ? QColor(197, 197, 197) : QColor(24, 26, 28);
    const QColor highlight = bWhite ? QColor(53, 152, 219) : QColor(78, 121, 165);
    const bool bHighlighted = (option->state & QStyle::State_MouseOver) || isSelected();

    // Saving and restoring keeps this brush and pen from reaching the base class's painting below.
    painter->save();
    painter->setBrush(QBrush(background, Qt::SolidPattern));
    painter->setPen(QPen(QBrush(bHighlighted ? highlight : border), 1, Qt::SolidLine));
    painter->drawRect(QRectF(QPointF(0, 0), geometry().size()));
    painter->restore();
    QGraphicsWidget::paint(painter, option, widget);
}

void VIPannelWidget::onOpenDoorClicked()
{
    // A direct call has no sender and is ignored, as is a sender that is not one of the four door
    // buttons.
    auto *button = qobject_cast<GraphicsButtonItem *>(sender());
    if (!button)
        return;
    for (GraphicsButtonItem *door :
         {m_pDoor1OpenBtn, m_pDoor1CloseBtn, m_pDoor2OpenBtn, m_pDoor2CloseBtn}) {
        if (door != button)
            continue;
        // Data that cannot be read as a door pair counts as channel 0.
        const QPair<int, bool> pair = door->data(kDoorDataKey).value<QPair<int, bool>>();
        // Only the channel is passed on: with (2, false) or (2, true) the signal carries channel 2
        // either way.
        emit sgnOpenDoorClicked(m_devUniqueID, static_cast<int64_t>(pair.first));
        return;
    }
}

void VIPannelWidget::onVIClicked()
{
    // The receiver cannot tell a call from a call-back, as the signal is the same for both.
    emit sgnVIClicked(m_devUniqueID);
}
