#pragma once

#include <QComboBox>

namespace KvGUI {

// The host's combo box: a QComboBox in the host's look whose popup rows are
// tall enough to read. Item data goes under Qt::UserRole (addItem(text, data)).
class KvComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit KvComboBox(QWidget *parent = nullptr);
    ~KvComboBox() override;
};

} // namespace KvGUI
