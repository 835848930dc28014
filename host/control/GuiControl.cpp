#include "GuiControl.h"

#include "HostReset.h"

#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>
#include <UICommonMdl/CCheckComboBox.h>

#include "KvGUI/MessageBoxState.h"
#include "TarvelComponent/TreeDelegate.h"
#include "TarvelModel/TreeModelRegistry.h"
#include "UICommonMdl/StyleLog.h"

#include <QListView>
#include <QMutexLocker>
#include <QTreeView>

namespace KestravaControl {

namespace {
const bool g_registered = addResetHook("gui", [] {
    MessageBoxState::reset();
    StyleLog::reset();
});
} // namespace

void setMessageBoxInteractive(bool interactive)
{
    MessageBoxState::State &s = MessageBoxState::state();
    QMutexLocker locker(&s.lock);
    s.interactive = interactive;
}

void scriptMessageBoxAnswer(int answer)
{
    MessageBoxState::State &s = MessageBoxState::state();
    QMutexLocker locker(&s.lock);
    s.answers.append(answer);
}

QList<MessageBoxShown> messageBoxesShown()
{
    MessageBoxState::State &s = MessageBoxState::state();
    QMutexLocker locker(&s.lock);
    QList<MessageBoxShown> out;
    for (const MessageBoxState::Shown &shown : s.shown)
        out.append({shown.parentName, shown.title, shown.text, shown.buttons, shown.answer});
    return out;
}

QList<StyleApplied> styleSheetsApplied()
{
    QList<StyleApplied> out;
    for (const StyleLog::Applied &a : StyleLog::applied())
        out.append({a.widgetName, a.file, a.moduleKey, a.found});
    return out;
}

QAbstractItemView *checkComboPopupView(UICommonMdl::CCheckComboBox *box)
{
    return box ? box->findChild<QListView *>(QStringLiteral("checkComboView")) : nullptr;
}

QTreeView *treeView(TarvelComponent::VideoIntercomTreeCtrl *tree)
{
    return tree ? tree->findChild<QTreeView *>(QStringLiteral("videoIntercomTreeView")) : nullptr;
}

QRect treeCallButtonRect(TarvelComponent::VideoIntercomTreeCtrl *tree, const QModelIndex &index)
{
    QTreeView *view = treeView(tree);
    if (!view)
        return QRect();
    return TarvelComponent::TreeDelegate::callButtonRect(view->visualRect(index),
                                                         view->viewport()->width());
}

QList<TarvelModel::VideoIntercomTreeModelEx *> treeModels()
{
    return TreeModelRegistry::models();
}

void refreshDeviceTrees()
{
    for (TarvelModel::VideoIntercomTreeModelEx *model : TreeModelRegistry::models())
        model->Reload();
}

void announceTreeFilterChanged()
{
    for (TarvelModel::VideoIntercomTreeModelEx *model : TreeModelRegistry::models())
        emit model->SignalFilterChanged();
}

} // namespace KestravaControl
