/*
 * Shows the missed calls with cell widgets in two of the three columns: an icon with the device
 * name, and a call-back button. The model's row-count signal builds or updates these widgets row
 * by row, and its remove signal takes them away while the rows still exist. Widgets stay in place
 * while the records shown in them change, so a button stores no device. A click looks up the
 * record at the button's present position and emits its device id.
 */
#include "VIMissedRecordTableView.h"

#include "HostServiceTable.h"
#include "Int64MetaType.h"
#include "VIMissedRecordModel.h"

#include <KvGUI/KvSkin.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/VIRecordInfo.h>
#include <UICommonMdl/CommonFun.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using Kestrava::g_hostServiceTable;

namespace {

// The host device type of a door station.
constexpr int kDoorStationType = 10;

// An index without a record gives a default-constructed one, because value() falls back to that
// when the variant holds no such type.
TarvelModel::VIRecordInfo RecordOf(QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column)
        .data(VIMissedRecordModel::RecordRole)
        .value<TarvelModel::VIRecordInfo>();
}

// The device icons come from the host's tree-icon folder, not the module's.
QPixmap DeviceIcon(int64_t devUniqueID)
{
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    // Without a device manager the device counts as no door station and gets the second icon.
    const bool bDoorStation =
        pDeviceManager && pDeviceManager->GetDeviceType(devUniqueID) == kDoorStationType;
    // The path is relative to the process's working directory. A file that cannot be loaded gives
    // a null pixmap, and the label then stays blank.
    return QPixmap(QStringLiteral("./Skin/%1/TreeIcon/%2")
                       .arg(KvGUI::GetSkinVersion(), bDoorStation
                                                         ? QStringLiteral("ZelkOnline.png")
                                                         : QStringLiteral("LuskOnline.png")));
}

QString DeviceName(const TarvelModel::VIRecordInfo &record)
{
    // The name comes from the record, not from the host's device list, and is read as UTF-8.
    return QString::fromStdString(record.strDevName);
}

} // namespace

VIMissedRecordTableView::VIMissedRecordTableView(QWidget *parent) : KvGUI::KvTableView(parent)
{
    // The dialog passes the signal on; its receivers may take it queued.
    Kestrava::RegisterInt64MetaType();
}

VIMissedRecordTableView::~VIMissedRecordTableView() = default;

void VIMissedRecordTableView::setModel(QAbstractItemModel *model)
{
    // Setting the same model again would connect its signals a second time, and the slots would
    // then run twice for each emit. Null goes on to the base class, which is how the dialog
    // detaches its model.
    if (model && model == this->model())
        return;
    // Otherwise a replaced model that lives on would still drive this view's cells.
    if (auto *pOld = qobject_cast<VIMissedRecordModel *>(this->model()))
        disconnect(pOld, nullptr, this, nullptr);
    // The base class comes first: a view accepts index widgets only for indexes of the model it
    // currently has.
    KvGUI::KvTableView::setModel(model);
    if (auto *pModel = qobject_cast<VIMissedRecordModel *>(model)) {
        connect(pModel, &VIMissedRecordModel::sgnRowCountChanged, this,
                &VIMissedRecordTableView::OnModelRowCountChanged);
        // Direct: the cells must go while their rows still exist.
        connect(pModel, &VIMissedRecordModel::sgnRowsRemove, this,
                &VIMissedRecordTableView::OnModelRowsRemove, Qt::DirectConnection);
        // The signal tells only of later changes, so rows already in the model get their cells
        // here.
        OnModelRowCountChanged(pModel->rowCount());
    }
}

void VIMissedRecordTableView::RefreshCells(int iRowCount)
{
    OnModelRowCountChanged(iRowCount);
}

void VIMissedRecordTableView::OnModelRowCountChanged(int iRowCount)
{
    QAbstractItemModel *pModel = model();
    if (!pModel || iRowCount <= 0)
        return;
    // The signal carries a total, not which rows changed, so each row is brought in line with its
    // record. A row that has its widgets keeps them and only their content is set again.
    for (int row = 0; row < iRowCount; ++row) {
        UpdateDeviceCell(pModel, row);
        UpdateOperationCell(pModel, row);
    }
}

void VIMissedRecordTableView::UpdateDeviceCell(QAbstractItemModel *model, int row)
{
    const QModelIndex cellIndex = model->index(row, VIMissedRecordModel::Column_DevName);
    if (!cellIndex.isValid())
        return;
    const TarvelModel::VIRecordInfo record =
        RecordOf(model, row, VIMissedRecordModel::Column_DevName);
    // The labels are found by object name, so these names must match the ones given where the cell
    // is built below. A label that is not found is skipped.
    if (QWidget *pCell = indexWidget(cellIndex)) {
        if (auto *pIcon = pCell->findChild<QLabel *>(QStringLiteral("labelDevPicture")))
            pIcon->setPixmap(DeviceIcon(record.nDevUniqueID));
        if (auto *pName = pCell->findChild<QLabel *>(QStringLiteral("labelDevNameText")))
            pName->setText(DeviceName(record));
        return;
    }

    auto *pCell = new QWidget;
    auto *pLayout = new QHBoxLayout(pCell);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addSpacing(16);
    auto *pIcon = new QLabel(pCell);
    pIcon->setObjectName(QStringLiteral("labelDevPicture"));
    pIcon->setFixedSize(16, 16);
    pIcon->setFocusPolicy(Qt::NoFocus);
    pIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pIcon->setPixmap(DeviceIcon(record.nDevUniqueID));
    pLayout->addWidget(pIcon);
    auto *pName = new QLabel(pCell);
    pName->setObjectName(QStringLiteral("labelDevNameText"));
    pName->setMinimumSize(32, 16);
    pName->setFocusPolicy(Qt::NoFocus);
    pName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pName->setTextFormat(Qt::PlainText); // a device name, never markup
    pName->setText(DeviceName(record));
    pLayout->addWidget(pName);
    pLayout->addSpacing(16);
    // The cell was made without a parent; the view takes ownership of it here.
    setIndexWidget(cellIndex, pCell);
}

void VIMissedRecordTableView::UpdateOperationCell(QAbstractItemModel *model, int row)
{
    const QModelIndex cellIndex = model->index(row, VIMissedRecordModel::Column_Operation);
    if (!cellIndex.isValid())
        return;
    // The button is offered only for a call that did not succeed. It is hidden rather than left
    // out, so that it can appear again when the row comes to show another record.
    const bool bSuccess = RecordOf(model, row, VIMissedRecordModel::Column_Operation).emStatus ==
                          TarvelModel::VIStatus_Success;
    if (QWidget *pCell = indexWidget(cellIndex)) {
        if (auto *pButton = pCell->findChild<QPushButton *>(QStringLiteral("btnVideoIntercom")))
            pButton->setHidden(bSuccess);
        return;
    }

    auto *pCell = new QWidget;
    UICommonMdl::CommonFun::SetStyleSheet(pCell, QString(), QStringLiteral("VIRecordTableView.css"),
                                          QStringLiteral("Kestrava"));
    auto *pLayout = new QHBoxLayout(pCell);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(10);
    pLayout->addStretch();
    auto *pButton = new QPushButton(pCell);
    pButton->setObjectName(QStringLiteral("btnVideoIntercom"));
    pButton->setFixedSize(18, 18);
    pButton->setFocusPolicy(Qt::NoFocus);
    // Connected once, when the cell is built. The update path above must not connect again, or one
    // click would emit several times.
    connect(pButton, &QPushButton::clicked, this, &VIMissedRecordTableView::OnBtnClicked);
    pLayout->addWidget(pButton);
    pLayout->addStretch();
    pButton->setHidden(bSuccess);
    setIndexWidget(cellIndex, pCell);
}

// The range includes its end: 2 to 4 clears rows 2, 3 and 4, and with only 4 rows in the model it
// stops after row 3. The time column has no widget to take away.
void VIMissedRecordTableView::OnModelRowsRemove(int begin, int end)
{
    QAbstractItemModel *pModel = model();
    if (!pModel || begin < 0 || begin > end)
        return;
    for (int row = begin; row <= end && row < pModel->rowCount(); ++row) {
        setIndexWidget(pModel->index(row, VIMissedRecordModel::Column_DevName), nullptr);
        setIndexWidget(pModel->index(row, VIMissedRecordModel::Column_Operation), nullptr);
    }
}

void VIMissedRecordTableView::OnBtnClicked()
{
    // One slot serves the buttons of all rows, and sender() tells which was clicked. That works
    // because the slot is called directly by the signal.
    auto *pButton = qobject_cast<QPushButton *>(sender());
    if (!pButton || !pButton->parentWidget() || !model())
        return;
    QWidget *pCell = pButton->parentWidget();
    // indexAt expects viewport coordinates, so the cell's top left corner is mapped there. With
    // rows 30 high and no scrolling, a cell starting at y 60 gives row 2. Since the row is worked
    // out at the click, it is right even if the records have moved since the button was made.
    const QModelIndex index = indexAt(pCell->mapTo(viewport(), QPoint(0, 0)));
    if (!index.isValid())
        return;
    const TarvelModel::VIRecordInfo record =
        index.data(VIMissedRecordModel::RecordRole).value<TarvelModel::VIRecordInfo>();
    if (pButton->objectName() == QLatin1String("btnVideoIntercom"))
        emit sgnVIClicked(record.nDevUniqueID);
}

void VIMissedRecordTableView::resizeEvent(QResizeEvent *event)
{
    KvGUI::KvTableView::resizeEvent(event);
    // Widths can be set only once there is a model with columns. They come after the base class's
    // own handling, and each resize sets them anew, undoing a width dragged by the user. Together
    // they take 140 + 130 + 85 = 355, which fits the dialog's fixed width of 377.
    if (model() && header() && model()->columnCount() > 0) {
        setColumnWidth(VIMissedRecordModel::Column_DevName, 140);
        setColumnWidth(VIMissedRecordModel::Column_Time, 130);
        setColumnWidth(VIMissedRecordModel::Column_Operation, 85);
    }
}
