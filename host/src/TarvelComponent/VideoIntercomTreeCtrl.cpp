/*
 * Shows the intercom tree model in a QTreeView and adds filtering, check boxes and click signals.
 * The filter setters change what isShown() answers, and applyFilter() turns that into hidden rows;
 * the check box setters work through applyCheckable(). Both passes run again when rows are
 * inserted or the model is reset. A changed check state arrives through the model's itemChanged,
 * spreads down and up the tree in UpdateSelectedState() and leaves as one SignalChecked, while
 * m_updating marks the changes the control makes itself. Mouse releases are picked up from the
 * viewport by eventFilter().
 */
#include <TarvelComponent/VideoIntercomTreeCtrl.h>

#include <TarvelModel/VideoIntercomTreeModelEx.h>

#include "TarvelComponent/TreeDelegate.h"

#include <QHeaderView>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStandardItem>
#include <QTreeView>
#include <QVBoxLayout>

namespace TarvelComponent {

using Model = TarvelModel::VideoIntercomTreeModelEx;

namespace {

// Device kinds that keep their check box in applyCheckable() while the restriction is on: kind 4
// keeps it, kind 3 loses it.
bool isDoorKind(int kind)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6;
}

int nodeType(const QStandardItem *item)
{
    return item->data(Model::NodeTypeRole).toInt();
}

} // namespace

VideoIntercomTreeCtrl::VideoIntercomTreeCtrl(QWidget *parent)
    : QWidget(parent), m_view(new QTreeView(this)), m_delegate(new TreeDelegate(m_view))
{
    m_view->setObjectName(QStringLiteral("videoIntercomTreeView"));
    m_view->setHeaderHidden(true);
    // The user cannot start editing; only EditItem() opens an editor.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view takes one row's height for all rows, so the delegate's sizeHint() must give every
    // row the same height.
    m_view->setUniformRowHeights(true);
    m_view->setMouseTracking(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setIndentation(16);
    // A callback instead of a flag: the answer follows the receivers connected at the moment it is
    // asked.
    m_delegate->SetCallButtonsWanted([this] {
        return isSignalConnected(
            QMetaMethod::fromSignal(&VideoIntercomTreeCtrl::SignalVIButtonClicked));
    });
    m_view->setItemDelegate(m_delegate);
    // A scroll area gets its mouse events on the viewport, so a filter on m_view itself would miss
    // the clicks.
    m_view->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

VideoIntercomTreeCtrl::~VideoIntercomTreeCtrl() = default;

void VideoIntercomTreeCtrl::SetDeviceManager(TarvelLogic::IDeviceManager *deviceManager)
{
    m_deviceManager = deviceManager;
}

void VideoIntercomTreeCtrl::SetDragDropMode(int mode)
{
    // Out-of-range modes are clamped to the ends of the Qt enum: -1 becomes NoDragDrop (0), 7
    // becomes InternalMove (4).
    m_view->setDragDropMode(QAbstractItemView::DragDropMode(qBound(0, mode, 4)));
}

void VideoIntercomTreeCtrl::EnableCheckBox(bool enable)
{
    m_checkBox = enable;
    applyCheckable();
}

void VideoIntercomTreeCtrl::EnableOnlyZelkCheck(bool enable)
{
    m_onlyZelkCheck = enable;
    applyCheckable();
}

// An empty list lets every kind through, so the first kind added hides the devices of all other
// kinds.
void VideoIntercomTreeCtrl::AddDeviceWhiteList(int deviceKind)
{
    m_whiteList.insert(deviceKind);
    applyFilter();
}

void VideoIntercomTreeCtrl::SetTopDevice(int top)
{
    m_topDevice = top;
}

void VideoIntercomTreeCtrl::SetOfflineChannelCheck(bool enable)
{
    m_offlineChannelCheck = enable;
}

void VideoIntercomTreeCtrl::SetFilterUnknownDevice(bool filter)
{
    m_filterUnknown = filter;
    applyFilter();
}

void VideoIntercomTreeCtrl::SetModel(TarvelModel::VideoIntercomTreeModelEx *model)
{
    // Without this the previous model would go on triggering refreshes and SignalChecked here.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_view->setModel(model);
    if (!model)
        return;
    // The view keeps the hidden state per row and knows nothing of the filter, so new rows would
    // show up unfiltered. The view connects to the model in setModel() above, hence its own
    // handlers run before this one.
    auto refresh = [this] {
        applyCheckable();
        applyFilter();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(model, &QAbstractItemModel::modelReset, this, refresh);
    // Checking a building with three shown, checkable devices changes four items, but m_updating
    // stops the three nested calls, so one signal goes out, for the building. It is emitted after
    // the spreading, so a receiver calling GetAllCheckedItem() sees the final state.
    connect(model, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_updating || !item->isCheckable())
            return;
        const bool checked = item->checkState() == Qt::Checked;
        UpdateSelectedState(item, checked);
        emit SignalChecked(item->index(), checked);
    });
    refresh();
    if (m_expandAllPending) {
        m_expandAllPending = false;
        m_view->expandAll();
    }
}

QStandardItem *VideoIntercomTreeCtrl::GetItem(const QModelIndex &index) const
{
    if (!m_model || !index.isValid() || index.model() != m_model)
        return nullptr;
    return m_model->itemFromIndex(index);
}

// Only device nodes are filtered; a building stays even when all its devices are hidden. With a
// white list of {2}, kind 2 shows and kind 3 does not. Kind 8 is hidden by m_filterUnknown even
// when it is listed.
bool VideoIntercomTreeCtrl::isShown(const QStandardItem *item) const
{
    if (nodeType(item) != Model::DeviceNode)
        return true;
    const int kind = item->data(Model::DeviceKindRole).toInt();
    if (m_filterUnknown && kind == 8)
        return false;
    return m_whiteList.isEmpty() || m_whiteList.contains(kind);
}

void VideoIntercomTreeCtrl::applyFilter()
{
    if (!m_model)
        return;
    std::function<void(QStandardItem *)> walk = [&](QStandardItem *parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            QStandardItem *child = parent->child(row);
            // The invisible root's index is invalid, which is what setRowHidden() expects as the
            // parent of top-level rows.
            m_view->setRowHidden(row, parent->index(), !isShown(child));
            walk(child);
        }
    };
    walk(m_model->invisibleRootItem());
}

void VideoIntercomTreeCtrl::applyCheckable()
{
    if (!m_model)
        return;
    // The changes below raise itemChanged, which must not go out as SignalChecked.
    m_updating = true;
    std::function<void(QStandardItem *)> walk = [&](QStandardItem *parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            QStandardItem *child = parent->child(row);
            bool checkable = m_checkBox;
            // The control's flag or the model's own is enough to restrict devices to the door
            // kinds; other nodes keep their boxes.
            if (checkable && nodeType(child) == Model::DeviceNode &&
                (m_onlyZelkCheck || m_model->IsOnlyZelkCheck()))
                checkable = isDoorKind(child->data(Model::DeviceKindRole).toInt());
            if (child->isCheckable() != checkable) {
                child->setCheckable(checkable);
                if (checkable && child->data(Qt::CheckStateRole).isNull())
                    child->setCheckState(Qt::Unchecked);
                // The view draws a box wherever this role holds data, even on an item that is not
                // checkable. Clearing it also forgets the check, so boxes switched off and on
                // again come back unchecked.
                if (!checkable)
                    child->setData(QVariant(), Qt::CheckStateRole);
            }
            walk(child);
        }
    };
    walk(m_model->invisibleRootItem());
    m_updating = false;
}

// Goes parent first, then children. A hidden item takes its whole subtree out of the result, while
// an unchecked or partly checked one is still searched for checked children. Collapsed branches
// count as visible here.
void VideoIntercomTreeCtrl::collect(QStandardItem *parent, bool checkedOnly,
                                    QList<QStandardItem *> &out) const
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem *child = parent->child(row);
        if (!isShown(child))
            continue;
        if (!checkedOnly || (child->isCheckable() && child->checkState() == Qt::Checked))
            out.append(child);
        collect(child, checkedOnly, out);
    }
}

QList<QStandardItem *> VideoIntercomTreeCtrl::GetAllVisibleItem() const
{
    QList<QStandardItem *> out;
    if (m_model)
        collect(m_model->invisibleRootItem(), false, out);
    return out;
}

QList<QStandardItem *> VideoIntercomTreeCtrl::GetAllCheckedItem() const
{
    QList<QStandardItem *> out;
    if (m_model)
        collect(m_model->invisibleRootItem(), true, out);
    return out;
}

void VideoIntercomTreeCtrl::SelectItem(QStandardItem *item)
{
    if (!item || item->model() != m_model)
        return;
    const QModelIndex index = item->index();
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

// Hidden children and everything below them keep their state, so a check never reaches devices the
// user cannot see.
void VideoIntercomTreeCtrl::setBranchChecked(QStandardItem *item, bool checked)
{
    if (item->isCheckable())
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    for (int row = 0; row < item->rowCount(); ++row)
        if (isShown(item->child(row)))
            setBranchChecked(item->child(row), checked);
}

// A building is checked when all its checkable shown children are, partly
// checked when some are.
void VideoIntercomTreeCtrl::updateParents(QStandardItem *item)
{
    // Works from the bottom up, so each ancestor is computed from children already brought up to
    // date.
    for (QStandardItem *parent = item->parent(); parent; parent = parent->parent()) {
        if (!parent->isCheckable())
            continue;
        int checkable = 0, checked = 0, partial = 0;
        for (int row = 0; row < parent->rowCount(); ++row) {
            const QStandardItem *child = parent->child(row);
            if (!child->isCheckable() || !isShown(child))
                continue;
            ++checkable;
            if (child->checkState() == Qt::Checked)
                ++checked;
            else if (child->checkState() == Qt::PartiallyChecked)
                ++partial;
        }
        // Nothing to derive a state from, so the parent keeps the one it has.
        if (checkable == 0)
            continue;
        // Of three counted children, three checked give Checked, one checked or one partly checked
        // gives PartiallyChecked, and none of either gives Unchecked.
        parent->setCheckState(checked == checkable   ? Qt::Checked
                              : (checked || partial) ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
    }
}

void VideoIntercomTreeCtrl::UpdateSelectedState(QStandardItem *item, bool checked)
{
    if (!item || item->model() != m_model)
        return;
    // Restored instead of cleared, so that a call made during another update does not end that
    // update's guard early. Called directly, this method emits no SignalChecked.
    const bool wasUpdating = m_updating;
    m_updating = true;
    setBranchChecked(item, checked);
    updateParents(item);
    m_updating = wasUpdating;
}

void VideoIntercomTreeCtrl::ExpandAllItem(QStandardItem *item)
{
    if (!m_model) {
        // Asked before the tree has a model: the whole tree opens once it has one.
        m_expandAllPending = !item;
        return;
    }
    if (!item) {
        m_view->expandAll();
        return;
    }
    if (item->model() == m_model)
        m_view->expandRecursively(item->index());
}

void VideoIntercomTreeCtrl::CollapseItem(QStandardItem *item)
{
    if (item && item->model() == m_model)
        m_view->collapse(item->index());
}

void VideoIntercomTreeCtrl::EditItem(const QModelIndex &index)
{
    QStandardItem *item = GetItem(index);
    if (!item)
        return;
    // The view refuses to edit an item without the editable flag.
    item->setEditable(true);
    m_view->edit(index);
}

QRect VideoIntercomTreeCtrl::callButtonRect(const QModelIndex &index) const
{
    // In viewport coordinates, like the mouse position it is compared with in eventFilter().
    return TreeDelegate::callButtonRect(m_view->visualRect(index), m_view->viewport()->width());
}

bool VideoIntercomTreeCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_view->indexAt(mouse->pos());
        if (index.isValid()) {
            QStandardItem *item = GetItem(index);
            if (item && m_delegate->showsCallButton(index) && mouse->button() == Qt::LeftButton &&
                callButtonRect(index).contains(mouse->pos())) {
                // A click on a disabled button is swallowed: neither SignalVIButtonClicked nor
                // SignalClicked goes out, and the view does not see the release.
                if (TreeDelegate::isCallButtonEnabled(index))
                    emit SignalVIButtonClicked(index);
                return true;
            }
            // Also sent for a right click on the call button. The event then goes on to the view,
            // which handles it as usual.
            emit SignalClicked(index, int(mouse->button()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The call buttons come and go with the receivers of their signal.
void VideoIntercomTreeCtrl::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&VideoIntercomTreeCtrl::SignalVIButtonClicked))
        m_view->viewport()->update();
    QWidget::connectNotify(signal);
}

void VideoIntercomTreeCtrl::disconnectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&VideoIntercomTreeCtrl::SignalVIButtonClicked))
        m_view->viewport()->update();
    QWidget::disconnectNotify(signal);
}

} // namespace TarvelComponent
