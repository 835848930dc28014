#pragma once

#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QTreeView;
namespace UICommonMdl {
class CCheckComboBox;
}
namespace TarvelComponent {
class VideoIntercomTreeCtrl;
}
namespace TarvelModel {
class VideoIntercomTreeModelEx;
}

// Scripting and inspection of the host's GUI toolkit, for tests and the demo host.
namespace KestravaControl {

// --- message box ---
// Interactive: KvMessageBox::ShowInformation shows a real box and waits for
// the operator (the demo host). Otherwise (the default, and after a reset) it
// returns at once with the next scripted answer, or with the safe default
// (Cancel when offered, else the box's one button).
void setMessageBoxInteractive(bool interactive);
void scriptMessageBoxAnswer(int answer);

struct MessageBoxShown
{
    QString parentName; // object name of the parent widget
    QString title;
    QString text;
    int buttons;
    int answer;
};
QList<MessageBoxShown> messageBoxesShown();

// --- style sheets ---
struct StyleApplied
{
    QString widgetName;
    QString file; // resolved path; empty when no style file was found
    QString moduleKey;
    bool found;
};
QList<StyleApplied> styleSheetsApplied();

// --- check combo box ---
// The list view of the box's popup (its rows are the checkable items).
QAbstractItemView *checkComboPopupView(UICommonMdl::CCheckComboBox *box);

// --- device tree ---
// The tree view inside a tree control.
QTreeView *treeView(TarvelComponent::VideoIntercomTreeCtrl *tree);
// Where a device row's call button is, in the view's viewport.
QRect treeCallButtonRect(TarvelComponent::VideoIntercomTreeCtrl *tree, const QModelIndex &index);
// The tree models that exist; GUI thread.
QList<TarvelModel::VideoIntercomTreeModelEx *> treeModels();
// Rebuilds every tree model from the park and the device manager, as the
// host does when its devices change (GUI thread): models announce new
// devices (SignalInsertNewData) and a changed tree (SignalFilterChanged).
void refreshDeviceTrees();
// Every tree model announces that what it shows has changed, as the host's
// tree does when its own filter changes.
void announceTreeFilterChanged();

} // namespace KestravaControl
