/*
 * Passes three translated column titles to the base class, which does the rest.
 */
#include "CALARMEventTableView.h"

CALARMEventTableView::CALARMEventTableView(QWidget *parent) : CEventTableView(parent)
{
    setHeaderTexts(tr("Time"), tr("Device Name"), tr("Event Detail"));
}

CALARMEventTableView::~CALARMEventTableView() = default;
