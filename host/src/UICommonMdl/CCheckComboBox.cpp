#include <UICommonMdl/CCheckComboBox.h>

#include <QApplication>
#include <QFrame>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

namespace UICommonMdl {

namespace {
constexpr int kItemTypeRole = Qt::UserRole + 1;
constexpr int kRowHeight = 26;
} // namespace

CCheckComboBox::CCheckComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_checkModel(new QStandardItemModel(this))
    , m_popup(new QFrame(this, Qt::Popup))
    , m_view(new QListView(m_popup))
{
    m_popup->setObjectName(QStringLiteral("checkComboPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);

    m_view->setObjectName(QStringLiteral("checkComboView"));
    m_view->setModel(m_checkModel);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setUniformItemSizes(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
}

CCheckComboBox::~CCheckComboBox() = default;

void CCheckComboBox::AppendItem(const QString &text, int data, int itemType, bool checked)
{
    auto *item = new QStandardItem(text);
    item->setData(data, Qt::UserRole);
    item->setData(itemType, kItemTypeRole);
    item->setSizeHint(QSize(0, kRowHeight));
    // The box toggles the state itself on a click anywhere in the row.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_checkModel->appendRow(item);
    syncSelectAllItem();
    update();
}

void CCheckComboBox::SetPopupViewMinimumHeight(int height)
{
    m_popupMinHeight = qMax(0, height);
}

void CCheckComboBox::SetAllCheckState(bool checked)
{
    for (int row = 0; row < m_checkModel->rowCount(); ++row)
        m_checkModel->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    syncSelectAllItem();
    update();
}

QList<QVariant> CCheckComboBox::GetAllCheckedData() const
{
    QList<QVariant> out;
    for (int row = 0; row < m_checkModel->rowCount(); ++row) {
        const QStandardItem *item = m_checkModel->item(row);
        if (item->checkState() == Qt::Checked)
            out.append(item->data(Qt::UserRole));
    }
    return out;
}

void CCheckComboBox::showPopup()
{
    const int rows = m_checkModel->rowCount();
    m_view->ensurePolished();
    const int rowHeight = qMax(kRowHeight, rows > 0 ? m_view->sizeHintForRow(0) : 0);
    const int contentHeight = rows * rowHeight + 4;
    int height = qMax(contentHeight, m_popupMinHeight);
    QPoint below = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen *screen = QApplication::screenAt(below)) {
        const QRect avail = screen->availableGeometry();
        if (below.y() + height > avail.bottom() && avail.height() > 0)
            height = qMin(height, qMax(kRowHeight * 3, avail.bottom() - below.y()));
    }
    m_popup->setGeometry(QRect(below, QSize(width(), height)));
    m_popup->show();
    m_view->setFocus();
}

void CCheckComboBox::hidePopup()
{
    m_popup->hide();
    QComboBox::hidePopup();
}

void CCheckComboBox::toggleRow(int row)
{
    QStandardItem *item = m_checkModel->item(row);
    if (!item)
        return;
    const bool checked = item->checkState() != Qt::Checked;
    if (item->data(kItemTypeRole).toInt() == SelectAllItem)
        SetAllCheckState(checked);
    else
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    syncSelectAllItem();
    update();
    const QString text = item->text();
    emit SignalItemClicked(text);
    if (allChecked())
        emit SgnHadSelectAllItem();
}

// The select-all item is checked exactly when every other item is.
void CCheckComboBox::syncSelectAllItem()
{
    bool all = true;
    bool any = false;
    for (int row = 0; row < m_checkModel->rowCount(); ++row) {
        const QStandardItem *item = m_checkModel->item(row);
        if (item->data(kItemTypeRole).toInt() == SelectAllItem)
            continue;
        any = true;
        all = all && item->checkState() == Qt::Checked;
    }
    for (int row = 0; row < m_checkModel->rowCount(); ++row) {
        QStandardItem *item = m_checkModel->item(row);
        if (item->data(kItemTypeRole).toInt() == SelectAllItem && any)
            item->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    }
    // The closed box may show the checked names cut short; the tooltip has them all.
    setToolTip(allChecked() ? QString() : checkedText());
}

bool CCheckComboBox::allChecked() const
{
    if (m_checkModel->rowCount() == 0)
        return false;
    for (int row = 0; row < m_checkModel->rowCount(); ++row)
        if (m_checkModel->item(row)->checkState() != Qt::Checked)
            return false;
    return true;
}

QString CCheckComboBox::checkedText() const
{
    QStringList names;
    for (int row = 0; row < m_checkModel->rowCount(); ++row) {
        const QStandardItem *item = m_checkModel->item(row);
        if (item->data(kItemTypeRole).toInt() != SelectAllItem && item->checkState() == Qt::Checked)
            names.append(item->text());
    }
    return names.join(QLatin1String(", "));
}

void CCheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Everything checked: the box's own item ("All"); otherwise the checked names.
    if (!allChecked() && m_checkModel->rowCount() > 0) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        const QString text = checkedText();
        option.currentText = text.isEmpty()
                                 ? tr("None")
                                 : fontMetrics().elidedText(text, Qt::ElideRight, field.width());
        option.currentIcon = QIcon();
    }
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool CCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_view->indexAt(mouse->pos());
            if (index.isValid())
                toggleRow(index.row());
        }
        return true;
    }
    if (watched == m_view->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true; // the release toggles; the view must not toggle as well
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            if (m_view->currentIndex().isValid())
                toggleRow(m_view->currentIndex().row());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hidePopup();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace UICommonMdl
