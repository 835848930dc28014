#include "DeviceChooser.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

DeviceChooser::DeviceChooser(const QString &title, const QStringList &labels, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("deviceChooser"));
    setWindowTitle(title);
    resize(420, 520);

    m_pLabels = new QStringListModel(labels, this);
    m_pShown = new QSortFilterProxyModel(this);
    m_pShown->setSourceModel(m_pLabels);
    m_pShown->setFilterCaseSensitivity(Qt::CaseInsensitive);

    auto *layout = new QVBoxLayout(this);
    m_pCount = new QLabel(this);
    m_pFilter = new QLineEdit(this);
    m_pFilter->setObjectName(QStringLiteral("deviceFilter"));
    m_pFilter->setPlaceholderText(tr("Type part of a name or a SIP number"));
    m_pFilter->setClearButtonEnabled(true);
    m_pList = new QListView(this);
    m_pList->setObjectName(QStringLiteral("deviceList"));
    m_pList->setModel(m_pShown);
    m_pList->setUniformItemSizes(true); // long lists lay out at once
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pCount);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pButtons);

    connect(m_pFilter, &QLineEdit::textChanged, this, &DeviceChooser::applyFilter);
    // Enter in the filter box takes the row under the cursor of the list.
    connect(m_pFilter, &QLineEdit::returnPressed, this, &DeviceChooser::accept);
    connect(m_pList, &QListView::activated, this, &DeviceChooser::accept);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &DeviceChooser::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &DeviceChooser::reject);
    showFilterResult();
    m_pFilter->setFocus();
}

void DeviceChooser::setFilter(const QString &text)
{
    m_pFilter->setText(text);
}

QStringList DeviceChooser::shownLabels() const
{
    QStringList shown;
    for (int row = 0; row < m_pShown->rowCount(); ++row)
        shown << m_pShown->index(row, 0).data().toString();
    return shown;
}

// Every word typed must be found in the row, in any order.
void DeviceChooser::applyFilter(const QString &text)
{
    QString pattern = QStringLiteral("^");
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        pattern += QStringLiteral("(?=.*%1)").arg(QRegularExpression::escape(word));
    m_pShown->setFilterRegularExpression(
        QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    showFilterResult();
}

// How many rows are left, and one of them under the cursor for Enter.
void DeviceChooser::showFilterResult()
{
    m_pCount->setText(tr("%1 of %2 devices").arg(m_pShown->rowCount()).arg(m_pLabels->rowCount()));
    if (!m_pList->currentIndex().isValid() && m_pShown->rowCount() > 0)
        m_pList->setCurrentIndex(m_pShown->index(0, 0));
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(m_pList->currentIndex().isValid());
}

void DeviceChooser::accept()
{
    const QModelIndex current = m_pList->currentIndex();
    if (!current.isValid())
        return;
    m_chosen = m_pShown->mapToSource(current).row();
    QDialog::accept();
    emit deviceChosen(m_chosen);
}
