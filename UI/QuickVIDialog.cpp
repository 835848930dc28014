/*
 * Builds a fixed-size dialog around the device tree and turns a click on a tree item's call button
 * into sgnVIClicked with the device's id. The constructor picks the instance mode first, then sets
 * up the tree control, then the model, and joins the two last. The dialog places no call itself;
 * whoever receives the signal does the rest.
 */
#include "QuickVIDialog.h"

#include "HostServiceTable.h"
#include "Int64MetaType.h"
#include "ui_QuickVIDialog.h"

#include <Corvex/CVideoIntercomServerCore.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>
#include <system/QSystem.h>

#include <QStandardItem>

using Kestrava::g_hostServiceTable;

namespace {

// The same choice of instance mode as the call engine's server core.
int InstanceModeFromSettings()
{
    // Without a settings object the mode is 0, the same as when the second flag is set.
    const QSystem *pSystem = QSystem::GetInstance();
    if (!pSystem)
        return 0;
    // The second flag wins over the first: with it set the mode is 0 either way. With it clear,
    // the first flag set gives 1 and clear gives 2.
    if (pSystem->m_bServerCoreFlag1)
        return pSystem->m_bServerCoreFlag2 ? 0 : 1;
    return pSystem->m_bServerCoreFlag2 ? 0 : 2;
}

} // namespace

QuickVIDialog::QuickVIDialog(QWidget *parent)
    : KvGUI::KvDialog(parent, 1), ui(std::make_unique<Ui::QuickVIDialog>())
{
    // Receivers of the call request may take it queued.
    Kestrava::RegisterInt64MetaType();
    // Must precede the model, which gets the mode both directly and through the data manager
    // instance chosen by it.
    m_iInstanceMode = InstanceModeFromSettings();
    // Creates wgtDevTreeCtrl, the parent of the tree control below.
    ui->setupUi(GetCentralWidget());
    setFixedSize(200, 390);

    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    m_pTreeCtrl = new TarvelComponent::VideoIntercomTreeCtrl(ui->wgtDevTreeCtrl);
    m_pTreeCtrl->SetDeviceManager(pDeviceManager);
    m_pTreeCtrl->SetDragDropMode(0);
    m_pTreeCtrl->AddDeviceWhiteList(0);
    m_pTreeCtrl->AddDeviceWhiteList(2);
    m_pTreeCtrl->SetTopDevice(0);
    m_pTreeCtrl->EnableCheckBox(false);
    m_pTreeCtrl->SetOfflineChannelCheck(false);
    m_pTreeCtrl->SetFilterUnknownDevice(true);

    m_pTreeModel = new TarvelModel::VideoIntercomTreeModelEx(
        pDeviceManager, TarvelModel::VIParkDataManagerEx::GetInstance(m_iInstanceMode),
        m_iInstanceMode, this);
    m_pTreeModel->SetVideoIntercomServerCore(Corvex::CVideoIntercomServerCore::Instance(0));
    m_pTreeModel->EnableOnlyZelkCheck(true);

    m_pTreeCtrl->SetModel(m_pTreeModel);
    connect(m_pTreeCtrl, &TarvelComponent::VideoIntercomTreeCtrl::SignalVIButtonClicked, this,
            &QuickVIDialog::OnItemVIClicked);

    SetTitle(tr("Group Tree"));
}

QuickVIDialog::~QuickVIDialog()
{
    // The control goes before the model it shows, so it never holds a deleted model.
    delete m_pTreeCtrl;
    m_pTreeCtrl = nullptr;
    delete m_pTreeModel;
    m_pTreeModel = nullptr;
}

void QuickVIDialog::OnItemVIClicked(QModelIndex iIndex)
{
    if (!m_pTreeCtrl)
        return;
    QStandardItem *pItem = m_pTreeCtrl->GetItem(iIndex);
    // An index without an item ends the click with no signal.
    if (!pItem)
        return;
    // The id is taken as a device id, so any node that isn't a device must stop here.
    if (pItem->data(TarvelModel::VideoIntercomTreeModelEx::NodeTypeRole).toInt() !=
        TarvelModel::VideoIntercomTreeModelEx::DeviceNode)
        return;
    emit sgnVIClicked(pItem->data(TarvelModel::VideoIntercomTreeModelEx::NodeIdRole).toLongLong());
}

void QuickVIDialog::resizeEvent(QResizeEvent *event)
{
    // The pointer is null until the constructor has created the control, so a resize before that
    // skips the placing.
    if (m_pTreeCtrl) {
        // One pixel inside the tree area on every side.
        QRect area = ui->wgtDevTreeCtrl->geometry();
        area.setLeft(1);
        area.setTop(1);
        area.setWidth(area.width() - 2);
        area.setHeight(area.height() - 2);
        m_pTreeCtrl->setGeometry(area);
    }
    KvGUI::KvDialog::resizeEvent(event);
}
