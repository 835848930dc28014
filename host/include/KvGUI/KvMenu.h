#pragma once

#include <QMenu>

namespace KvGUI {

// The host's context menu.
class KvMenu : public QMenu
{
    Q_OBJECT

public:
    explicit KvMenu(QWidget *parent = nullptr);
    ~KvMenu() override;
};

} // namespace KvGUI
