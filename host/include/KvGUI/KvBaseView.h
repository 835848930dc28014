#pragma once

#include <QTreeView>

namespace KvGUI {

// The host's base item view: a flat, full-row tree view in the host's look
// (no root decoration, uniform rows, a centred header).
class KvBaseView : public QTreeView
{
    Q_OBJECT

public:
    explicit KvBaseView(QWidget *parent = nullptr);
    ~KvBaseView() override;

    void setModel(QAbstractItemModel *model) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace KvGUI
