#include "GraphicsButtonItem.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>

#include <KvGUI/KvSkin.h>

namespace {

constexpr int kLabelWidth = 60;

QColor labelColour()
{
    return KvGUI::GetSkinVersion().contains(QLatin1String("White")) ? QColor(0, 0, 0)
                                                                    : QColor(238, 238, 238);
}

} // namespace

GraphicsButtonItem::GraphicsButtonItem(const QPixmap &pixNormal, const QPixmap &pixPressed,
                                       const QPixmap &pixHover, const QPixmap &pixDisabled,
                                       const QString &strText, QGraphicsItem *parent)
    : QObject(nullptr)
    , QGraphicsPixmapItem(parent)
    , m_pixPressed(pixPressed)
    , m_pixNormal(pixNormal)
    , m_pixHover(pixHover)
    , m_pixDisabled(pixDisabled)
    , m_strText(strText)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
    setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    setPixmap(m_pixDisabled);
    setEnabled(false);
}

GraphicsButtonItem::~GraphicsButtonItem() = default;

void GraphicsButtonItem::SetEnable(bool bEnable)
{
    setPixmap(bEnable ? m_pixNormal : m_pixDisabled);
    setEnabled(bEnable);
    update();
}

void GraphicsButtonItem::SetPixmaps(const QPixmap &pixNormal, const QPixmap &pixPressed,
                                    const QPixmap &pixHover, const QPixmap &pixDisabled)
{
    m_pixNormal = pixNormal;
    m_pixPressed = pixPressed;
    m_pixHover = pixHover;
    m_pixDisabled = pixDisabled;
}

void GraphicsButtonItem::SetText(const QString &strText)
{
    m_strText = strText;
    update();
}

void GraphicsButtonItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                               QWidget *widget)
{
    if (!m_strText.isEmpty()) {
        painter->save();
        const QString text = painter->fontMetrics().elidedText(m_strText, Qt::ElideRight,
                                                               kLabelWidth, Qt::TextShowMnemonic);
        painter->setPen(labelColour());
        painter->drawText(QPointF(20, 15), text);
        painter->restore();
    }

    // No selection frame around the image.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    QGraphicsPixmapItem::paint(painter, &plain, widget);
}

void GraphicsButtonItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (isEnabled())
        setPixmap(m_pixHover);
    QGraphicsPixmapItem::hoverEnterEvent(event);
}

void GraphicsButtonItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (isEnabled())
        setPixmap(m_pixNormal);
    QGraphicsPixmapItem::hoverLeaveEvent(event);
}

void GraphicsButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A receiver may rebuild the panel (and so delete this button) before the
    // signal returns, for instance from a nested event loop of a call set-up.
    const QPointer<GraphicsButtonItem> self(this);
    emit sgnClicked();
    if (self)
        QGraphicsPixmapItem::mouseReleaseEvent(event);
}
