/*
 * Keeps the device cells in a vector whose order is the grid order, and adds the same cells to the
 * scene as its items. Building, reusing and removing cells end in sgnRefreshScene, which the
 * constructor ties to the layout slot, so positions are worked out in one place from the vector,
 * the scene's width and the minimum height. The setters for one device look its cell up by id and
 * change it without a new layout. Clicks in a cell are passed on as the scene's own signals.
 */
#include "VIGraphicsScene.h"

#include "HostDevicePtr.h"
#include "HostServiceTable.h"
#include "VIPannelWidget.h"

#include <KvGUI/KvSkin.h>

using Kestrava::g_hostServiceTable;

namespace {

constexpr int kCellWidth = 240;
constexpr int kCellHeight = 144;
// From the top of one row to the top of the next: 144 of cell and 24 of space.
constexpr int kRowPitch = 168;
constexpr int kMargin = 10;

// The device's current name from the host, or "Unknown" for a device it does not know.
QString hostDeviceName(int64_t devUniqueID)
{
    const HostDevicePtr device =
        AcquireHostDevice(g_hostServiceTable.m_pDeviceManager, devUniqueID);
    if (!device)
        return VIGraphicsScene::tr("Unknown");
    return QString::fromUtf8(device->GetName());
}

} // namespace

VIGraphicsScene::VIGraphicsScene(QObject *parent) : QGraphicsScene(parent)
{
    // Emitted on the scene's own thread, the signal runs the layout before the emit returns.
    connect(this, &VIGraphicsScene::sgnRefreshScene, this, &VIGraphicsScene::OnRefreshScene);
}

VIGraphicsScene::~VIGraphicsScene()
{
    // The vector holds plain pointers; clear() is what deletes the cells, as items of the scene.
    m_vecPannels.clear();
    clear();
}

void VIGraphicsScene::InitPannels(const QVector<PannelDeviceInfo> &vecDevices)
{
    bool bFirst = true;
    for (const PannelDeviceInfo &info : vecDevices) {
        VIPannelWidget *pannel = BuildPannel(info);
        if (bFirst) {
            pannel->setSelected(true);
            bFirst = false;
        }
    }
    emit sgnRefreshScene();
}

void VIGraphicsScene::SetPannels(const QVector<PannelDeviceInfo> &vecDevices)
{
    // Cells keep the images and colours of the skin they were made in: only
    // cells of the current skin are reused.
    const bool bSameSkin = !m_bPannelsOfSkins && m_strPannelsSkin == KvGUI::GetSkinVersion();
    // With 5 cells and 3 records, 3 are reused and 2 deleted; with 3 cells and 5 records, 3 are
    // reused and 2 built. After a skin change none is reused, so the vector is emptied below
    // before the first new cell is built, and BuildPannel notes the new skin.
    const int iReused = bSameSkin ? qMin(m_vecPannels.size(), vecDevices.size()) : 0;
    for (int i = 0; i < iReused; ++i) {
        VIPannelWidget *pannel = m_vecPannels.at(i);
        const PannelDeviceInfo &info = vecDevices.at(i);
        // A reused cell starts as a new one does. Out of the scene and back
        // in: the scene forgets that the mouse was over it or pressed it, so
        // the next mouse move enters its buttons. At the origin with the size
        // a new cell takes, where a scene too narrow to lay out leaves it.
        removeItem(pannel);
        pannel->setGeometry(QRectF(QPointF(0, 0), pannel->effectiveSizeHint(Qt::PreferredSize)));
        pannel->SetDevice(hostDeviceName(info.devUniqueID), info.qstrDevNum, info.emDevType,
                          info.vecDoorStatus);
        ShowRecord(pannel, info);
        addItem(pannel);
    }
    if (m_vecPannels.size() > iReused) {
        // The vector is shortened before the cells are deleted, so it never holds a pointer to a
        // deleted one. An item leaves its scene when it is deleted.
        const QVector<VIPannelWidget *> surplus = m_vecPannels.mid(iReused);
        m_vecPannels.resize(iReused);
        qDeleteAll(surplus);
    }
    for (int i = iReused; i < vecDevices.size(); ++i)
        BuildPannel(vecDevices.at(i));
    if (!m_vecPannels.isEmpty())
        m_vecPannels.front()->setSelected(true);
    emit sgnRefreshScene();
}

VIPannelWidget *VIGraphicsScene::BuildPannel(const PannelDeviceInfo &info)
{
    const QString skin = KvGUI::GetSkinVersion();
    // The first cell of an empty vector sets the skin; a later one made in another skin marks the
    // mix. Only building into an empty vector clears that mark, so going back to the first skin
    // does not make a mixed set reusable.
    if (m_vecPannels.isEmpty()) {
        m_strPannelsSkin = skin;
        m_bPannelsOfSkins = false;
    } else if (skin != m_strPannelsSkin) {
        m_bPannelsOfSkins = true;
    }
    auto *pannel = new VIPannelWidget(hostDeviceName(info.devUniqueID), info.qstrDevNum,
                                      info.emDevType, info.vecDoorStatus, nullptr);
    ShowRecord(pannel, info);
    connect(pannel, &VIPannelWidget::sgnOpenDoorClicked, this,
            &VIGraphicsScene::sgnOpenDoorClicked);
    connect(pannel, &VIPannelWidget::sgnVIClicked, this, &VIGraphicsScene::sgnVIClicked);
    m_vecPannels.append(pannel);
    // The scene owns the cell from here on. No layout is done: the callers emit the refresh once,
    // after their last cell.
    addItem(pannel);
    return pannel;
}

// Used for new and reused cells alike, so both end up with the same state. The id set here is what
// FindPannel and RemovePannel compare.
void VIGraphicsScene::ShowRecord(VIPannelWidget *pannel, const PannelDeviceInfo &info)
{
    pannel->SetDevUniqueID(info.devUniqueID);
    pannel->SetCallStatus(info.eVICallStatus);
    pannel->SetMissed(info.qstrMissed);
}

void VIGraphicsScene::ClearPannels()
{
    // The vector is emptied first, so a lookup made while the cells are being deleted finds
    // nothing. The clear() after it deletes any other items left in the scene.
    const QVector<VIPannelWidget *> pannels = m_vecPannels;
    m_vecPannels.clear();
    qDeleteAll(pannels);
    clear();
    emit sgnRefreshScene();
}

void VIGraphicsScene::RemovePannel(int64_t devUniqueID)
{
    for (int i = 0; i < m_vecPannels.size(); ++i) {
        if (m_vecPannels.at(i)->GetDevUniqueID() == devUniqueID) {
            // Out of the vector before it is deleted. The cells behind it move up one index, and
            // the refresh below closes the gap in the grid.
            VIPannelWidget *pannel = m_vecPannels.takeAt(i);
            delete pannel;
            break;
        }
    }
    emit sgnRefreshScene();
}

void VIGraphicsScene::ClearAllMissed()
{
    for (VIPannelWidget *pannel : qAsConst(m_vecPannels))
        pannel->SetMissed(QString());
}

void VIGraphicsScene::SetMissed(int64_t devUniqueID, const QString &qstrMissed)
{
    if (VIPannelWidget *pannel = FindPannel(devUniqueID))
        pannel->SetMissed(qstrMissed);
}

void VIGraphicsScene::SetDeviceName(int64_t devUniqueID, const QString &qstrName)
{
    if (VIPannelWidget *pannel = FindPannel(devUniqueID))
        pannel->SetDeviceName(qstrName);
}

void VIGraphicsScene::SetCallStatus(const int64_t &devUniqueID, const VICallStatus_e &eVICallStatus)
{
    if (VIPannelWidget *pannel = FindPannel(devUniqueID))
        pannel->SetCallStatus(eVICallStatus);
}

void VIGraphicsScene::SetDoorStatus(int64_t devUniqueID,
                                    const QVector<QPair<int, bool>> &vecDoorStatus)
{
    if (VIPannelWidget *pannel = FindPannel(devUniqueID))
        pannel->SetDoorStatus(vecDoorStatus);
}

void VIGraphicsScene::SetMinHeight(int iMinHeight)
{
    // Only stored; the scene's height follows at the next layout.
    m_iMinHeight = iMinHeight;
}

void VIGraphicsScene::OnRefreshScene()
{
    QRectF rect = sceneRect();
    const qreal width = rect.width();
    // A width of 800 gives 780 / 240 = 3 columns and a gap of (800 - 720 - 20) / 2 = 30, so the
    // cells start at x 10, 280 and 550 and the last ends at 790. Below a width of 260 no column
    // fits, and both the cells and the scene's height stay as they were.
    const int cols = static_cast<int>(width - 20.0) / kCellWidth;
    if (cols < 1)
        return;
    // Columns spread over the width: the first starts at the left margin and
    // the last ends at the right one.
    const int gap =
        cols > 1 ? (static_cast<int>(width) - kCellWidth * cols - 2 * kMargin) / (cols - 1) : 0;

    for (int k = 0; k < m_vecPannels.size(); ++k) {
        const int row = k / cols;
        const int col = k % cols;
        VIPannelWidget *pannel = m_vecPannels.at(k);
        pannel->setGeometry(kMargin + col * (kCellWidth + gap), kMargin + row * kRowPitch,
                            kCellWidth, kCellHeight);
        pannel->setVisible(true);
    }

    int contentHeight = kMargin;
    if (!m_vecPannels.isEmpty()) {
        // Rounded up: 7 cells in 3 columns make 3 rows. The last row adds its cell height instead
        // of a full pitch: 10 + 2 * 168 + 144 + 10 = 500.
        const int rows = (m_vecPannels.size() + cols - 1) / cols;
        contentHeight = kMargin + (rows - 1) * kRowPitch + kCellHeight + kMargin;
    }
    // Only the height changes. The width goes back as it was read, so a repeated layout gives the
    // same columns.
    rect.setHeight(qMax(contentHeight, m_iMinHeight));
    setSceneRect(rect);
    update();
}

// Returns the first match in grid order, or null. If two cells have the same id, the setters reach
// only the first.
VIPannelWidget *VIGraphicsScene::FindPannel(int64_t devUniqueID) const
{
    for (VIPannelWidget *pannel : m_vecPannels) {
        if (pannel->GetDevUniqueID() == devUniqueID)
            return pannel;
    }
    return nullptr;
}
