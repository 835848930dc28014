/*
 * Gives the inherited event table its three column titles and adds no other behaviour.
 */
#include "CACSEventTableView.h"

CACSEventTableView::CACSEventTableView(QWidget *parent) : CEventTableView(parent)
{
    setHeaderTexts(tr("Time"), tr("Device Name"), tr("Event Detail"));
}

CACSEventTableView::~CACSEventTableView() = default;
