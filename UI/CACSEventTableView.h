#pragma once

#include "CEventTableView.h"

// The page's table of access-control events (form object treeViewACSEvent).
class CACSEventTableView : public CEventTableView
{
    Q_OBJECT

public:
    explicit CACSEventTableView(QWidget *parent = nullptr);
    ~CACSEventTableView() override;
};
