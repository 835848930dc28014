/*
 * Shows event rows from a standard item model that the view creates and owns. The constructor
 * fixes three columns before a derived class sets its titles; AddEventInfo then fills and trims
 * the model, and each resize recomputes the column widths.
 */
#include "CEventTableView.h"

#include <QStandardItemModel>

namespace {

QStandardItem *centredItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

CEventTableView::CEventTableView(QWidget *parent)
    : KvGUI::KvTableView(parent), m_pModel(new QStandardItemModel(this))
{
    m_pModel->setColumnCount(3);
    setModel(m_pModel);
}

CEventTableView::~CEventTableView() = default;

void CEventTableView::setHeaderTexts(const QString &strTime, const QString &strName,
                                     const QString &strDetail)
{
    m_pModel->setHorizontalHeaderLabels({strTime, strName, strDetail});
}

void CEventTableView::AddEventInfo(const QString &strTime, const QString &strName,
                                   const QString &strDetail)
{
    // Inserting with one item fills column 0 only; the two setItem calls complete the row.
    m_pModel->insertRow(0, centredItem(strTime));
    m_pModel->setItem(0, 1, centredItem(strName));
    m_pModel->setItem(0, 2, centredItem(strDetail));
    // A call adds one row, so removing one is enough: the 101st pushes out the bottom row.
    if (m_pModel->rowCount() > MaxRows)
        m_pModel->removeRow(m_pModel->rowCount() - 1);
}

void CEventTableView::AdjustColumnWidths()
{
    // At a width of 1000 each column gains (1000 - 850) / 3 = 50 pixels; below 850 the base widths
    // stay.
    const int extra = qMax(0, (width() - 850) / 3);
    setColumnWidth(0, 280 + extra);
    setColumnWidth(1, 300 + extra);
    setColumnWidth(2, 250 + extra);
}

void CEventTableView::resizeEvent(QResizeEvent *event)
{
    KvGUI::KvTableView::resizeEvent(event);
    AdjustColumnWidths();
}
