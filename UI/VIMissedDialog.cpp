/*
 * Joins a missed-record model to the table of the dialog's form: records go into the model, and
 * the table's call-back clicks come out as the dialog's own signal.
 */
#include "VIMissedDialog.h"

#include "VIMissedRecordModel.h"
#include "ui_VIMissedDialog.h"

VIMissedDialog::VIMissedDialog(QWidget *parent)
    : KvGUI::KvDialog(parent, 1), ui(std::make_unique<Ui::VIMissedDialog>())
{
    ui->setupUi(GetCentralWidget());
    setFixedSize(377, 192);
    SetTitle(tr("Missed video intercom"));

    m_pModel = new VIMissedRecordModel(this);
    // The table wires its cell widgets only for a VIMissedRecordModel, so another model class
    // would show no names or buttons.
    ui->viMissedRecView->setModel(m_pModel);
    ui->viMissedRecView->setHeaderHidden(true);
    ui->viMissedRecView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->viMissedRecView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->viMissedRecView->setAlternatingRowColors(true);
    connect(ui->viMissedRecView, &VIMissedRecordTableView::sgnVIClicked, this,
            &VIMissedDialog::sgnVIClicked);
}

VIMissedDialog::~VIMissedDialog()
{
    // The table lets go of the model before the model goes.
    ui->viMissedRecView->setModel(nullptr);
    // The dialog is also its parent; a deleted child leaves its parent, so it is not deleted
    // twice.
    delete m_pModel;
    m_pModel = nullptr;
}

void VIMissedDialog::AddRecord(const TarvelModel::VIRecordInfo &viRecInfo)
{
    if (m_pModel)
        m_pModel->AddRecord(viRecInfo);
}
