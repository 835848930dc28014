#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace TarvelComponent {

// Draws the tree rows: icon and name, the online state of a device, and the
// call button at the right end of a device row.
class TreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect callButtonRect(const QRect &row, int viewportWidth);
    // Devices of a known intercom kind can be called.
    static bool hasCallButton(const QModelIndex &index);
    // An offline device's button is drawn disabled and takes no call.
    static bool isCallButtonEnabled(const QModelIndex &index);

    // Whether call buttons are drawn at all: a button nobody listens to
    // would do nothing when clicked.
    void SetCallButtonsWanted(std::function<bool()> wanted);
    bool showsCallButton(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<bool()> m_callButtonsWanted;
};

} // namespace TarvelComponent
