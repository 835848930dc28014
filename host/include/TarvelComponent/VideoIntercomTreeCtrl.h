#pragma once

#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QWidget>

class QStandardItem;
class QTreeView;

namespace TarvelLogic {
class IDeviceManager;
}
namespace TarvelModel {
class VideoIntercomTreeModelEx;
}

namespace TarvelComponent {

class TreeDelegate;

// The host's device tree: a tree view over a VideoIntercomTreeModelEx, with
// check boxes (when enabled) and, while SignalVIButtonClicked has a receiver,
// a call button on the row of every device of a known intercom kind (drawn
// disabled for an offline device).
class VideoIntercomTreeCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit VideoIntercomTreeCtrl(QWidget *parent = nullptr);
    ~VideoIntercomTreeCtrl() override;

    void SetDeviceManager(TarvelLogic::IDeviceManager *deviceManager);
    // QAbstractItemView::DragDropMode values (0 none ... 3 drag and drop).
    void SetDragDropMode(int mode);
    void EnableCheckBox(bool enable);
    void EnableOnlyZelkCheck(bool enable);
    // Device kinds (Corvex::EM_SIPDEV_TYPE) the tree shows; with none added
    // it shows every kind.
    void AddDeviceWhiteList(int deviceKind);
    // 0: buildings first; 1: devices first among a level's children.
    void SetTopDevice(int top);
    void SetOfflineChannelCheck(bool enable);
    // Hides devices whose kind is not known yet.
    void SetFilterUnknownDevice(bool filter);
    void SetModel(TarvelModel::VideoIntercomTreeModelEx *model);

    // The item of an index of the model; null when none.
    QStandardItem *GetItem(const QModelIndex &index) const;
    // The items the tree shows (those its filters let through, inside
    // collapsed branches too), in tree order.
    QList<QStandardItem *> GetAllVisibleItem() const;
    // The checked items, in tree order.
    QList<QStandardItem *> GetAllCheckedItem() const;
    void SelectItem(QStandardItem *item);
    // Checks or unchecks the item and its branch, and updates its parents.
    void UpdateSelectedState(QStandardItem *item, bool checked);
    // Expands the item's branch; null expands the whole tree (also when
    // asked before the tree has a model: it opens when the model comes).
    void ExpandAllItem(QStandardItem *item = nullptr);
    void CollapseItem(QStandardItem *item);
    // Starts editing the item's name.
    void EditItem(const QModelIndex &index);

signals:
    // An item was clicked; button is the Qt::MouseButton (1 the left one).
    void SignalClicked(const QModelIndex &index, int button);
    // The operator checked or unchecked an item.
    void SignalChecked(const QModelIndex &index, bool checked);
    // The call button of a device row was clicked.
    void SignalVIButtonClicked(const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void applyFilter();
    void applyCheckable();
    bool isShown(const QStandardItem *item) const;
    void collect(QStandardItem *parent, bool checkedOnly, QList<QStandardItem *> &out) const;
    void setBranchChecked(QStandardItem *item, bool checked);
    void updateParents(QStandardItem *item);
    QRect callButtonRect(const QModelIndex &index) const;

    QTreeView *m_view;
    TreeDelegate *m_delegate;
    TarvelModel::VideoIntercomTreeModelEx *m_model = nullptr;
    TarvelLogic::IDeviceManager *m_deviceManager = nullptr;
    bool m_checkBox = false;
    bool m_onlyZelkCheck = false;
    bool m_offlineChannelCheck = false;
    bool m_filterUnknown = false;
    int m_topDevice = 0;
    QSet<int> m_whiteList;
    bool m_updating = false;
    bool m_expandAllPending = false;
};

} // namespace TarvelComponent
