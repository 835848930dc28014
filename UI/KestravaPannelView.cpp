/*
 * Joins a scene of device cells and the graphics view that shows it in one widget. Updates go down
 * by direct calls: the setters and state slots hand the device id and the new value to the scene,
 * and no copy is kept here. Requests come up as signals of the scene that this widget emits again
 * under the same names. A resize fits the view and the scene's rectangle to the new size and then
 * has the scene refresh.
 */
#include "KestravaPannelView.h"

#include "ModuleKey.h"
#include "VIGraphicsScene.h"

#include <QGraphicsView>
#include <QResizeEvent>

#include <UICommonMdl/CommonFun.h>

KestravaPannelView::KestravaPannelView(QWidget *parent) : QWidget(parent)
{
    // Created first because the view's constructor takes the scene.
    m_pVIGraphicsScene = new VIGraphicsScene(this);
    m_pVIGraphicsView = new QGraphicsView(m_pVIGraphicsScene, this);
    m_pVIGraphicsView->setObjectName(QStringLiteral("m_pVIGraphicsView"));
    setObjectName(QStringLiteral("KestravaPannelView"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(),
                                          QString::fromLatin1(Kestrava::kModuleKey));
    // Sets the scene's starting origin and height; resizeEvent later reads this rectangle back and
    // replaces its width.
    m_pVIGraphicsScene->setSceneRect(QRectF(m_pVIGraphicsView->rect()));

    // Signal connected to signal: a click in a cell leaves this widget with the same arguments and
    // needs no slot in between.
    connect(m_pVIGraphicsScene, &VIGraphicsScene::sgnOpenDoorClicked, this,
            &KestravaPannelView::sgnOpenDoorClicked);
    connect(m_pVIGraphicsScene, &VIGraphicsScene::sgnVIClicked, this,
            &KestravaPannelView::sgnVIClicked);
}

// Both objects are also children of this widget. Deleting them here takes them off its child list,
// so the QWidget destructor doesn't delete them a second time.
KestravaPannelView::~KestravaPannelView()
{
    // The scene (and its cells) goes before the view that shows it.
    delete m_pVIGraphicsScene;
    m_pVIGraphicsScene = nullptr;
    delete m_pVIGraphicsView;
    m_pVIGraphicsView = nullptr;
}

void KestravaPannelView::SetDevices(const QVector<PannelDeviceInfo> &vecDevices)
{
    // The cells are reused: a page of the panel replaces only what the cells show.
    m_pVIGraphicsScene->SetPannels(vecDevices);
}

void KestravaPannelView::RemoveDevice(int64_t devUniqueID)
{
    m_pVIGraphicsScene->RemovePannel(devUniqueID);
}

void KestravaPannelView::ClearAllMissed()
{
    m_pVIGraphicsScene->ClearAllMissed();
}

void KestravaPannelView::SetMissed(int64_t devUniqueID, const QString &qstrMissed)
{
    m_pVIGraphicsScene->SetMissed(devUniqueID, qstrMissed);
}

void KestravaPannelView::SetDeviceName(int64_t devUniqueID, const QString &qstrName)
{
    m_pVIGraphicsScene->SetDeviceName(devUniqueID, qstrName);
}

void KestravaPannelView::onVIDoorStateChanage(int64_t devUniqueID,
                                              QVector<QPair<int, bool>> vecDoorStatus)
{
    m_pVIGraphicsScene->SetDoorStatus(devUniqueID, vecDoorStatus);
}

void KestravaPannelView::onDeviceStateChanage(int64_t devUniqueID, VICallStatus_e eVICallStatus)
{
    m_pVIGraphicsScene->SetCallStatus(devUniqueID, eVICallStatus);
}

void KestravaPannelView::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    m_pVIGraphicsView->resize(size);
    // Starts from the current rectangle so that its origin and height survive. For a widget of 820
    // by 610 the scene gets width 800 and minimum height 600.
    QRectF rect = m_pVIGraphicsScene->sceneRect();
    rect.setWidth(size.width() - 20);
    m_pVIGraphicsScene->SetMinHeight(size.height() - 10);
    m_pVIGraphicsScene->setSceneRect(rect);
    // Comes last so that the refresh runs with the new width and minimum height.
    m_pVIGraphicsScene->OnRefreshScene();
    QWidget::resizeEvent(event);
}
