#include "TarvelComponent/TreeDelegate.h"

#include <TarvelModel/VideoIntercomTreeModelEx.h>

#include <KvGUI/KvSkin.h>

#include <QCursor>
#include <QPainter>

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

// Intercom devices have one; a device of no known intercom kind cannot be called.
bool TreeDelegate::hasCallButton(const QModelIndex &index)
{
    using Model = TarvelModel::VideoIntercomTreeModelEx;
    return index.data(Model::NodeTypeRole).toInt() == Model::DeviceNode &&
           index.data(Model::DeviceKindRole).toInt() != 8;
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
    const bool device = hasCallButton(index);
    const int viewportWidth = opt.widget ? opt.widget->width() : opt.rect.right();
    if (device)
        opt.rect.setRight(callButtonRect(opt.rect, viewportWidth).left() - 4);
    QStyledItemDelegate::paint(painter, opt, index);
    if (!device)
        return;
    const QRect button = callButtonRect(option.rect, viewportWidth);
    const bool hovered = (opt.state & QStyle::State_MouseOver) && opt.widget &&
                         button.contains(opt.widget->mapFromGlobal(QCursor::pos()));
    const QPixmap image(QStringLiteral("./Skin/%1/TreeIcon/%2.png")
                            .arg(KvGUI::GetSkinVersion(),
                                 hovered ? QStringLiteral("Call_h") : QStringLiteral("Call_n")));
    if (!image.isNull()) {
        painter->drawPixmap(button, image);
        return;
    }
    // Without a skin: a plain round button.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x2d, 0xb6, 0x7c));
    painter->drawEllipse(button);
    painter->restore();
}

} // namespace TarvelComponent
