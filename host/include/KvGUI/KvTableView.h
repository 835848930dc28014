#pragma once

#include <KvGUI/KvBaseView.h>

namespace KvGUI {

// The host's table: a KvBaseView whose header sorts by the clicked column.
// A newly shown model keeps its own order until the operator clicks a header.
class KvTableView : public KvBaseView
{
    Q_OBJECT

public:
    explicit KvTableView(QWidget *parent = nullptr);
    ~KvTableView() override;

    void setModel(QAbstractItemModel *model) override;
};

} // namespace KvGUI
