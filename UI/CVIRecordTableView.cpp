#include "CVIRecordTableView.h"

#include "CVIRecordModel.h"
#include "Int64MetaType.h"
#include "SkinImageCache.h"
#include "TalkTimeSpan.h"

#include <KvGUI/KvSkin.h>
#include <UICommonMdl/CommonFun.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kBaseWidths[CVIRecordModel::Column_Count] = {180, 200, 150, 115, 105};
// The width beyond which every column grows by an equal share.
constexpr int kWidthThreshold = 770;

// The cells' object names, by which a spare cell is found again (and which
// the host's style file may select).
const char kStateCellName[] = "recordStateCell";
const char kOperationCellName[] = "recordOperationCell";

QPixmap StateIcon(TarvelModel::VIStatus status)
{
    return SkinImageCache::Pixmap(status == TarvelModel::VIStatus_Success
                                      ? QStringLiteral("list_on.png")
                                      : QStringLiteral("list_off.png"));
}

// Cells are made in the viewport, where the view puts them anyway: a cell
// made without a parent would be styled once more when it moves there. The
// table fills them with their row's record.
QWidget *BuildStateCell(QWidget *pViewport)
{
    auto *pCell = new QWidget(pViewport);
    pCell->setObjectName(QLatin1String(kStateCellName));
    auto *pLayout = new QHBoxLayout(pCell);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addSpacing(20);

    auto *pIcon = new QLabel(pCell);
    pIcon->setObjectName(QStringLiteral("labelState"));
    pIcon->setFixedSize(16, 16);
    pIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pIcon->setFocusPolicy(Qt::NoFocus);
    pLayout->addWidget(pIcon);
    pLayout->addSpacing(6);

    auto *pText = new QLabel(pCell);
    pText->setObjectName(QStringLiteral("labelStateText"));
    pText->setMinimumSize(104, 16);
    pText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pText->setFocusPolicy(Qt::NoFocus);
    pText->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(pText);
    pLayout->addSpacing(20);
    return pCell;
}

QPushButton *BuildCellButton(QWidget *pCell, const QString &name)
{
    auto *pButton = new QPushButton(pCell);
    pButton->setObjectName(name);
    pButton->setFixedSize(18, 18);
    pButton->setFocusPolicy(Qt::NoFocus);
    return pButton;
}

} // namespace

// The delegate of the two cell columns. The view lets go of a row's cells
// through it (rows removed, the model reset): the table's own cells go back
// to the table instead of being deleted. Everything else is the view's own
// delegate's, whichever the host installed, so that the cell columns are
// drawn, sized and edited as the host's other columns are.
class RecordCellKeeper : public QStyledItemDelegate
{
public:
    explicit RecordCellKeeper(CVIRecordTableView *pTable)
        : QStyledItemDelegate(pTable), m_pTable(pTable)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (QAbstractItemDelegate *pHost = Host())
            pHost->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (QAbstractItemDelegate *pHost = Host())
            return pHost->sizeHint(option, index);
        return QStyledItemDelegate::sizeHint(option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (QAbstractItemDelegate *pHost = Host())
            return pHost->createEditor(parent, option, index);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (m_pTable->ParkCell(editor))
            return;
        if (QAbstractItemDelegate *pHost = Host())
            pHost->destroyEditor(editor, index);
        else
            QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (QAbstractItemDelegate *pHost = Host())
            pHost->setEditorData(editor, index);
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (QAbstractItemDelegate *pHost = Host())
            pHost->setModelData(editor, model, index);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        if (QAbstractItemDelegate *pHost = Host())
            pHost->updateEditorGeometry(editor, option, index);
        else
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (QAbstractItemDelegate *pHost = Host())
            return pHost->editorEvent(event, model, option, index);
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (QAbstractItemDelegate *pHost = Host())
            return pHost->helpEvent(event, view, option, index);
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    QVector<int> paintingRoles() const override
    {
        if (QAbstractItemDelegate *pHost = Host())
            return pHost->paintingRoles();
        return QStyledItemDelegate::paintingRoles();
    }

private:
    // The view's delegate of the other columns; this one when the view has none.
    QAbstractItemDelegate *Host() const
    {
        QAbstractItemDelegate *pHost = m_pTable->itemDelegate();
        return pHost == this ? nullptr : pHost;
    }

    CVIRecordTableView *m_pTable;
};

CVIRecordTableView::CVIRecordTableView(QWidget *parent) : KvGUI::KvTableView(parent)
{
    // Only the cell columns: the view's own delegate stays the host's.
    auto *pKeeper = new RecordCellKeeper(this);
    setItemDelegateForColumn(CVIRecordModel::Column_Status, pKeeper);
    setItemDelegateForColumn(CVIRecordModel::Column_Operation, pKeeper);
    // The page may take the two signals queued.
    Kestrava::RegisterInt64MetaType();
    qRegisterMetaType<TarvelModel::VIRecordInfo>("VIRecordInfo");
    qRegisterMetaType<TarvelModel::VIRecordInfo>("TarvelModel::VIRecordInfo");
}

CVIRecordTableView::~CVIRecordTableView() = default;

CVIRecordModel *CVIRecordTableView::SourceOf(QAbstractItemModel *model) const
{
    if (auto *pProxy = qobject_cast<QSortFilterProxyModel *>(model))
        return qobject_cast<CVIRecordModel *>(pProxy->sourceModel());
    return nullptr;
}

void CVIRecordTableView::ConnectSource(CVIRecordModel *pSource)
{
    connect(pSource, &CVIRecordModel::sgnRowCountChanged, this,
            &CVIRecordTableView::OnModelRowCountChanged);
    // Direct: the cells must go while their rows still exist.
    connect(pSource, &CVIRecordModel::sgnRowsRemove, this, &CVIRecordTableView::OnModelRowsRemove,
            Qt::DirectConnection);
}

void CVIRecordTableView::DisconnectSource(CVIRecordModel *pSource)
{
    disconnect(pSource, nullptr, this, nullptr);
}

void CVIRecordTableView::SetProxyModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    if (CVIRecordModel *pOld = SourceOf(this->model()))
        DisconnectSource(pOld);
    KvGUI::KvTableView::setModel(model);
    if (CVIRecordModel *pSource = SourceOf(model)) {
        ConnectSource(pSource);
        RefreshCellWidgets(pSource->rowCount());
    }
}

void CVIRecordTableView::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    if (auto *pOld = qobject_cast<CVIRecordModel *>(this->model()))
        DisconnectSource(pOld);
    KvGUI::KvTableView::setModel(model);
    if (auto *pSource = qobject_cast<CVIRecordModel *>(model)) {
        ConnectSource(pSource);
        RefreshCellWidgets(pSource->rowCount());
    }
}

void CVIRecordTableView::SetHideCallButton(int iHide)
{
    m_iHideCallButton = iHide;
}

void CVIRecordTableView::OnModelRowCountChanged(int iRowCount)
{
    RefreshCellWidgets(iRowCount);
}

void CVIRecordTableView::RefreshCellWidgets(int iRowCount)
{
    if (!model())
        return;
    AdjustColumnWidths();
    // The cells of a row move with it and keep showing its record: only rows
    // without cells need them, unless the skin or the call-back switch
    // changed since the cells were made.
    const QString skin = KvGUI::GetSkinVersion();
    const bool bAllRows = skin != m_strCellsSkin || m_iHideCallButton != m_iCellsHideSwitch;
    if (skin != m_strCellsSkin)
        StyleCells();
    m_strCellsSkin = skin;
    m_iCellsHideSwitch = m_iHideCallButton;
    for (int row = 0; row < iRowCount; ++row) {
        if (!bAllRows && HasCells(row))
            continue;
        UpdateStateCell(row);
        UpdateOperationCell(row);
    }
}

bool CVIRecordTableView::HasCells(int row) const
{
    return indexWidget(model()->index(row, CVIRecordModel::Column_Status)) &&
           indexWidget(model()->index(row, CVIRecordModel::Column_Operation));
}

void CVIRecordTableView::StyleCells()
{
    // The cells of the rows and the spares; the status cells take no sheet.
    const QList<QWidget *> cells = viewport()->findChildren<QWidget *>(
        QLatin1String(kOperationCellName), Qt::FindDirectChildrenOnly);
    for (QWidget *pCell : cells)
        StyleOperationCell(pCell);
}

void CVIRecordTableView::StyleOperationCell(QWidget *pCell)
{
    // The host's file for one operation cell: its rules reach that cell and
    // its buttons, never the table's header or scroll bars.
    UICommonMdl::CommonFun::SetStyleSheet(pCell, QString(), QStringLiteral("VIRecordTableView.css"),
                                          QStringLiteral("Kestrava"));
}

void CVIRecordTableView::AdjustColumnWidths()
{
    const int extra = std::max(0, (width() - kWidthThreshold) / CVIRecordModel::Column_Count);
    for (int column = 0; column < CVIRecordModel::Column_Count; ++column)
        setColumnWidth(column, kBaseWidths[column] + extra);
}

TarvelModel::VIRecordInfo CVIRecordTableView::RecordAt(int row) const
{
    return model()
        ->index(row, 0)
        .data(CVIRecordModel::RecordRole)
        .value<TarvelModel::VIRecordInfo>();
}

bool CVIRecordTableView::ParkCell(QWidget *pCell)
{
    if (!pCell || pCell->parentWidget() != viewport())
        return false;
    const QString name = pCell->objectName();
    if (name != QLatin1String(kStateCellName) && name != QLatin1String(kOperationCellName))
        return false;
    pCell->hide();
    ResetCell(pCell);
    m_vecSpareCells.append(pCell);
    return true;
}

void CVIRecordTableView::ResetCell(QWidget *pCell)
{
    // A new cell is neither pressed nor under the mouse. A button held while
    // its row left gets the release now, outside itself: it comes up without
    // a click, and the real release later finds no press to complete.
    const QList<QAbstractButton *> buttons = pCell->findChildren<QAbstractButton *>();
    for (QAbstractButton *pButton : buttons) {
        // Kept to the button: the view behind it must not take it for its own.
        const bool bNoPropagation = pButton->testAttribute(Qt::WA_NoMousePropagation);
        pButton->setAttribute(Qt::WA_NoMousePropagation, true);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pButton, &release);
        pButton->setAttribute(Qt::WA_NoMousePropagation, bNoPropagation);
        pButton->setDown(false);
        pButton->setAttribute(Qt::WA_UnderMouse, false);
        if (QWidget::mouseGrabber() == pButton)
            pButton->releaseMouse();
    }
    pCell->setAttribute(Qt::WA_UnderMouse, false);
    if (pCell->isAncestorOf(QApplication::focusWidget()))
        QApplication::focusWidget()->clearFocus();
}

QWidget *CVIRecordTableView::TakeCell(const QString &name)
{
    for (int i = m_vecSpareCells.size() - 1; i >= 0; --i) {
        QWidget *pCell = m_vecSpareCells.at(i);
        if (pCell && pCell->objectName() != name)
            continue;
        m_vecSpareCells.remove(i);
        if (pCell)
            return pCell;
    }
    return nullptr;
}

void CVIRecordTableView::UpdateStateCell(int row)
{
    const QModelIndex cellIndex = model()->index(row, CVIRecordModel::Column_Status);
    if (!cellIndex.isValid())
        return;
    const TarvelModel::VIRecordInfo record = RecordAt(row);
    QWidget *pCell = indexWidget(cellIndex);
    if (!pCell) {
        pCell = TakeCell(QLatin1String(kStateCellName));
        if (!pCell)
            pCell = BuildStateCell(viewport());
        setIndexWidget(cellIndex, pCell);
    }
    if (auto *pIcon = pCell->findChild<QLabel *>(QStringLiteral("labelState")))
        pIcon->setPixmap(StateIcon(record.emStatus));
    if (auto *pText = pCell->findChild<QLabel *>(QStringLiteral("labelStateText")))
        pText->setText(CallResultText(record.emStatus));
}

void CVIRecordTableView::UpdateOperationCell(int row)
{
    const QModelIndex cellIndex = model()->index(row, CVIRecordModel::Column_Operation);
    if (!cellIndex.isValid())
        return;
    if (!indexWidget(cellIndex)) {
        QWidget *pCell = TakeCell(QLatin1String(kOperationCellName));
        if (!pCell) {
            pCell = new QWidget(viewport());
            pCell->setObjectName(QLatin1String(kOperationCellName));
            auto *pLayout = new QHBoxLayout(pCell);
            pLayout->setContentsMargins(0, 0, 0, 0);
            pLayout->setSpacing(10);
            pLayout->addStretch();
            for (const QString &name :
                 {QStringLiteral("btnView"), QStringLiteral("btnVideoIntercom")}) {
                QPushButton *pButton = BuildCellButton(pCell, name);
                connect(pButton, &QPushButton::clicked, this, &CVIRecordTableView::OnBtnClicked);
                pLayout->addWidget(pButton);
            }
            pLayout->addStretch();
            StyleOperationCell(pCell);
        }
        setIndexWidget(cellIndex, pCell);
    }
    UpdateOperationButtons(row);
}

void CVIRecordTableView::UpdateOperationButtons(int row)
{
    if (!model())
        return;
    QWidget *pCell = indexWidget(model()->index(row, CVIRecordModel::Column_Operation));
    if (!pCell)
        return;
    const bool bSuccess = RecordAt(row).emStatus == TarvelModel::VIStatus_Success;
    if (auto *pView = pCell->findChild<QPushButton *>(QStringLiteral("btnView")))
        pView->setVisible(bSuccess);
    if (auto *pCall = pCell->findChild<QPushButton *>(QStringLiteral("btnVideoIntercom")))
        pCall->setVisible(!bSuccess && m_iHideCallButton != 1);
}

void CVIRecordTableView::OnModelRowsRemove(int begin, int end)
{
    QAbstractItemModel *pModel = model();
    if (!pModel || begin < 0 || begin > end)
        return;
    // The rows are the source model's; through a sorted proxy they sit elsewhere.
    auto *pProxy = qobject_cast<QSortFilterProxyModel *>(pModel);
    QAbstractItemModel *pSource = pProxy ? pProxy->sourceModel() : pModel;
    if (!pSource)
        return;
    for (int row = begin; row <= end && row < pSource->rowCount(); ++row) {
        QModelIndex first = pSource->index(row, 0);
        if (pProxy)
            first = pProxy->mapFromSource(first);
        if (!first.isValid())
            continue;
        // Closed rather than replaced, so that the cells come back as spares.
        closePersistentEditor(pModel->index(first.row(), CVIRecordModel::Column_Status));
        closePersistentEditor(pModel->index(first.row(), CVIRecordModel::Column_Operation));
    }
}

void CVIRecordTableView::OnBtnClicked()
{
    auto *pButton = qobject_cast<QPushButton *>(sender());
    if (!pButton || !pButton->parentWidget() || !model())
        return;
    QWidget *pCell = pButton->parentWidget();
    const QModelIndex index = indexAt(pCell->mapTo(viewport(), QPoint(0, 0)) + QPoint(1, 1));
    // Only the cell that serves the row there: a spare acts for no row.
    if (!index.isValid() ||
        indexWidget(index.sibling(index.row(), CVIRecordModel::Column_Operation)) != pCell)
        return;
    const TarvelModel::VIRecordInfo record = index.sibling(index.row(), 0)
                                                 .data(CVIRecordModel::RecordRole)
                                                 .value<TarvelModel::VIRecordInfo>();
    if (pButton->objectName() == QLatin1String("btnView"))
        emit sgnViewClicked(record);
    else if (pButton->objectName() == QLatin1String("btnVideoIntercom"))
        emit sgnVIClicked(record.nDevUniqueID);
}

void CVIRecordTableView::moveEvent(QMoveEvent *event)
{
    KvGUI::KvTableView::moveEvent(event);
    AdjustColumnWidths();
}

void CVIRecordTableView::resizeEvent(QResizeEvent *event)
{
    KvGUI::KvTableView::resizeEvent(event);
    if (model() && model()->columnCount() > 0)
        AdjustColumnWidths();
}
