#pragma once

#include "CEventTableView.h"

// The page's table of alarm events (form object treeViewAlarmEvent).
class CALARMEventTableView : public CEventTableView
{
    Q_OBJECT

public:
    explicit CALARMEventTableView(QWidget *parent = nullptr);
    ~CALARMEventTableView() override;
};
