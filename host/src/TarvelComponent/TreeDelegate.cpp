#include "TarvelComponent/TreeDelegate.h"

#include <TarvelModel/VideoIntercomTreeModelEx.h>

#include <QPainter>
#include <QPainterPath>

namespace TarvelComponent {

namespace {
constexpr int kRowHeight = 28;
constexpr int kButton = 18;
} // namespace

QRect TreeDelegate::callButtonRect(const QRect &row, int viewportWidth)
{
    return QRect(viewportWidth - kButton - 8, row.top() + (row.height() - kButton) / 2, kButton,
                 kButton);
}

QSize TreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kRowHeight);
    return size;
}

void TreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    const bool device = index.data(TarvelModel::VideoIntercomTreeModelEx::NodeTypeRole).toInt() ==
                        TarvelModel::VideoIntercomTreeModelEx::DeviceNode;
    const int viewportWidth = opt.widget ? opt.widget->width() : opt.rect.right();
    if (device)
        opt.rect.setRight(callButtonRect(opt.rect, viewportWidth).left() - 4);
    QStyledItemDelegate::paint(painter, opt, index);
    if (!device)
        return;
    const QRect button = callButtonRect(option.rect, viewportWidth);
    const QColor accent = opt.palette.color(QPalette::Highlight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = opt.state & QStyle::State_MouseOver;
    painter->setPen(Qt::NoPen);
    painter->setBrush(hovered ? accent : accent.darker(115));
    painter->drawEllipse(button);
    // A handset.
    QPainterPath handset;
    const QRectF r = QRectF(button).adjusted(4.5, 4.5, -4.5, -4.5);
    handset.moveTo(r.left() + r.width() * 0.15, r.top());
    handset.cubicTo(r.left() - r.width() * 0.1, r.top() + r.height() * 0.5,
                    r.left() + r.width() * 0.4, r.bottom() + r.height() * 0.05, r.right(),
                    r.bottom() - r.height() * 0.1);
    painter->setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(handset);
    painter->restore();
}

} // namespace TarvelComponent
