#pragma once

#include <QStyledItemDelegate>

namespace TarvelComponent {

// Draws the tree rows: icon and name, the online state of a device, and the
// call button at the right end of a device row.
class TreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect callButtonRect(const QRect &row, int viewportWidth);
    static bool hasCallButton(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace TarvelComponent
