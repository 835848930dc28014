/*
 * Paints tree rows of a fixed height and, on device rows, a call button at the right edge. The
 * button appears only while the installed callback asks for it. The geometry and state helpers
 * take just a row or an index, so code that handles clicks can apply the same rules as the
 * painting.
 */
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
    // In a viewport 200 wide, a row with top 56 and height 28 gets its button at x = 200 - 18 - 8
    // = 174 and y = 56 + 5 = 61.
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

bool TreeDelegate::isCallButtonEnabled(const QModelIndex &index)
{
    // A model that gives no online value leaves the button enabled.
    const QVariant online = index.data(TarvelModel::VideoIntercomTreeModelEx::OnlineRole);
    return !online.isValid() || online.toBool();
}

void TreeDelegate::SetCallButtonsWanted(std::function<bool()> wanted)
{
    m_callButtonsWanted = std::move(wanted);
}

bool TreeDelegate::showsCallButton(const QModelIndex &index) const
{
    // No callback means no buttons. It runs for each painted row, so it should be quick.
    return m_callButtonsWanted && m_callButtonsWanted() && hasCallButton(index);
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
    const bool device = showsCallButton(index);
    const int viewportWidth = opt.widget ? opt.widget->width() : opt.rect.right();
    // Ends the row's own content 4 pixels before the button, so that long text is not drawn under
    // it.
    if (device)
        opt.rect.setRight(callButtonRect(opt.rect, viewportWidth).left() - 4);
    QStyledItemDelegate::paint(painter, opt, index);
    if (!device)
        return;
    const QRect button = callButtonRect(option.rect, viewportWidth);
    const bool enabled = isCallButtonEnabled(index);
    // A disabled button never shows the hover image.
    const bool hovered = enabled && (opt.state & QStyle::State_MouseOver) && opt.widget &&
                         button.contains(opt.widget->mapFromGlobal(QCursor::pos()));
    const QString name = !enabled  ? QStringLiteral("Call_d")
                         : hovered ? QStringLiteral("Call_h")
                                   : QStringLiteral("Call_n");
    // Relative to the working directory. A file that cannot be loaded gives a null pixmap, which
    // leads to the drawn button below.
    const QPixmap image(
        QStringLiteral("./Skin/%1/TreeIcon/%2.png").arg(KvGUI::GetSkinVersion(), name));
    if (!image.isNull()) {
        painter->drawPixmap(button, image);
        return;
    }
    // Without a skin: a plain round button, grey when disabled.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(enabled ? QColor(0x2d, 0xb6, 0x7c) : QColor(0x8a, 0x8f, 0x96));
    painter->drawEllipse(button);
    painter->restore();
}

} // namespace TarvelComponent
