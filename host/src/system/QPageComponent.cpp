#include <system/QPageComponent.h>

#include "KvGUI/HostTheme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

const int kPageSizes[] = {20, 40, 60, 100};
constexpr int kDefaultPageSize = 20;
// Page numbers shown around the current page.
constexpr int kNumberButtons = 5;

QPushButton *makeButton(QWidget *parent, const QString &text, const char *name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(22);
    button->setMinimumWidth(24);
    return button;
}

} // namespace

QPageComponent::QPageComponent(QWidget *parent) : QWidget(parent), m_perPage(kDefaultPageSize)
{
    setObjectName(QStringLiteral("QPageComponent"));
    const HostTheme theme = HostTheme::current();
    setStyleSheet(theme.css(QStringLiteral(
        "QLabel { color: @textDim; }"
        "QPushButton { border: 1px solid @border; border-radius: 2px; background: @base;"
        " color: @text; padding: 0 6px; }"
        "QPushButton:hover { border-color: @accent; color: @accent; }"
        "QPushButton:disabled { color: @textDim; }"
        "QPushButton#pageNumber[current=\"true\"] { background: @accent; border-color: @accent;"
        " color: @accentText; }"
        "QLineEdit, QComboBox { border: 1px solid @border; border-radius: 2px; background: @base;"
        " color: @text; padding: 0 4px; min-height: 20px; }")));

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("labelTotal"));
    m_perPageBox = new QComboBox(this);
    m_perPageBox->setObjectName(QStringLiteral("comboPerPage"));
    for (int size : kPageSizes)
        m_perPageBox->addItem(tr("%1 / page").arg(size), size);
    m_perPageBox->setCurrentIndex(0);
    m_first = makeButton(this, QStringLiteral("|\u2039"), "btnFirst");
    m_first->setToolTip(tr("First page"));
    m_prev = makeButton(this, QStringLiteral("\u2039"), "btnPrev");
    m_prev->setToolTip(tr("Previous page"));
    m_numbers = new QWidget(this);
    m_numbersLayout = new QHBoxLayout(m_numbers);
    m_numbersLayout->setContentsMargins(0, 0, 0, 0);
    m_numbersLayout->setSpacing(4);
    m_next = makeButton(this, QStringLiteral("\u203a"), "btnNext");
    m_next->setToolTip(tr("Next page"));
    m_last = makeButton(this, QStringLiteral("\u203a|"), "btnLast");
    m_last->setToolTip(tr("Last page"));
    auto *goLabel = new QLabel(tr("Go to"), this);
    m_goTo = new QLineEdit(this);
    m_goTo->setObjectName(QStringLiteral("editGoTo"));
    m_goTo->setFixedWidth(44);
    m_goTo->setValidator(new QIntValidator(1, 999999, m_goTo));
    m_goTo->setAlignment(Qt::AlignCenter);
    m_goButton = makeButton(this, tr("Go"), "btnGo");
    // Its text whole also when the host window is at its narrowest: the
    // text, the style's padding of 6 on each side and the border.
    m_goButton->setMinimumWidth(qMax(m_goButton->minimumWidth(),
                                     m_goButton->fontMetrics().horizontalAdvance(tr("Go")) + 18));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(6);
    layout->addStretch(1);
    layout->addWidget(m_total);
    layout->addWidget(m_perPageBox);
    layout->addSpacing(6);
    layout->addWidget(m_first);
    layout->addWidget(m_prev);
    layout->addWidget(m_numbers);
    layout->addWidget(m_next);
    layout->addWidget(m_last);
    layout->addSpacing(6);
    layout->addWidget(goLabel);
    layout->addWidget(m_goTo);
    layout->addWidget(m_goButton);

    connect(m_perPageBox, QOverload<int>::of(&QComboBox::activated), this,
            &QPageComponent::onPerPageChanged);
    connect(m_first, &QPushButton::clicked, this, [this] { goToPage(1); });
    connect(m_prev, &QPushButton::clicked, this, [this] { goToPage(m_curPage - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { goToPage(m_curPage + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { goToPage(GetPageCount()); });
    connect(m_goButton, &QPushButton::clicked, this, &QPageComponent::onGoTo);
    connect(m_goTo, &QLineEdit::returnPressed, this, &QPageComponent::onGoTo);
    refresh();
}

QPageComponent::~QPageComponent() = default;

int QPageComponent::GetPageCount() const
{
    return qMax(1, (m_count + m_perPage - 1) / m_perPage);
}

void QPageComponent::SetCount(int count)
{
    m_count = qMax(0, count);
    m_curPage = qBound(1, m_curPage, GetPageCount());
    refresh();
}

void QPageComponent::SetCurPage(int page)
{
    m_curPage = qBound(1, page, GetPageCount());
    refresh();
}

void QPageComponent::SetGoToEmpty()
{
    m_goTo->clear();
}

void QPageComponent::onPerPageChanged(int index)
{
    const int size = m_perPageBox->itemData(index).toInt();
    if (size < 1 || size == m_perPage)
        return;
    m_perPage = size;
    m_curPage = 1;
    refresh();
    emit SignalOnPerPage(m_perPage);
}

void QPageComponent::onGoTo()
{
    bool ok = false;
    const int page = m_goTo->text().toInt(&ok);
    if (!ok)
        return;
    goToPage(page);
}

// A move to another page that exists; the current page or one outside the
// range announces nothing.
void QPageComponent::goToPage(int page)
{
    if (page < 1 || page > GetPageCount() || page == m_curPage)
        return;
    m_curPage = page;
    refresh();
    emit SignalOnPage(m_curPage);
}

void QPageComponent::refresh()
{
    const int pages = GetPageCount();
    m_total->setText(tr("Total %1").arg(m_count));
    m_first->setEnabled(m_curPage > 1);
    m_prev->setEnabled(m_curPage > 1);
    m_next->setEnabled(m_curPage < pages);
    m_last->setEnabled(m_curPage < pages);

    int first = qMax(1, m_curPage - kNumberButtons / 2);
    const int last = qMin(pages, first + kNumberButtons - 1);
    first = qMax(1, last - kNumberButtons + 1);
    // The number buttons are kept and given their pages anew; only a change
    // in their count makes or drops one.
    const int count = last - first + 1;
    while (m_numbersLayout->count() > count) {
        QLayoutItem *item = m_numbersLayout->takeAt(m_numbersLayout->count() - 1);
        delete item->widget();
        delete item;
    }
    while (m_numbersLayout->count() < count) {
        QPushButton *button = makeButton(m_numbers, QString(), "pageNumber");
        connect(button, &QPushButton::clicked, this,
                [this, button] { goToPage(button->property("page").toInt()); });
        m_numbersLayout->addWidget(button);
    }
    for (int i = 0; i < count; ++i) {
        auto *button = static_cast<QPushButton *>(m_numbersLayout->itemAt(i)->widget());
        const int page = first + i;
        button->setProperty("page", page);
        button->setText(QString::number(page));
        const bool current = page == m_curPage;
        if (button->property("current").toBool() != current) {
            button->setProperty("current", current);
            // The style sheet's [current="true"] rule follows the property.
            button->style()->unpolish(button);
            button->style()->polish(button);
            button->update();
        }
    }
}
