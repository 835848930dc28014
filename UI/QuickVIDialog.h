#pragma once

#include <KvGUI/KvDialog.h>

#include <QModelIndex>

#include <cstdint>
#include <memory>

namespace Ui {
class QuickVIDialog;
}
namespace TarvelComponent {
class VideoIntercomTreeCtrl;
}
namespace TarvelModel {
class VideoIntercomTreeModelEx;
}

// A small dialog with the host's device group tree: the tree's call button
// on a device asks for a call to that device.
class QuickVIDialog : public KvGUI::KvDialog
{
    Q_OBJECT

public:
    explicit QuickVIDialog(QWidget *parent = nullptr);
    ~QuickVIDialog() override;

    // The server-core instance mode that the host settings chose (0, 1 or 2).
    int InstanceMode() const { return m_iInstanceMode; }

signals:
    void sgnVIClicked(int64_t iDevUniqueID);

public slots:
    void OnItemVIClicked(QModelIndex iIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<Ui::QuickVIDialog> ui;
    TarvelComponent::VideoIntercomTreeCtrl *m_pTreeCtrl = nullptr;
    TarvelModel::VideoIntercomTreeModelEx *m_pTreeModel = nullptr;
    int m_iInstanceMode = 0;
};
