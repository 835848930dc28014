#pragma once

#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>

#include "PannelDeviceInfo.h"

class QGraphicsView;
class VIGraphicsScene;

// The device panel of the page: a graphics view over the scene of device
// cells. The page drives it with the devices of the shown page and their
// state changes, and receives the cells' call and door requests.
class KestravaPannelView : public QWidget
{
    Q_OBJECT

public:
    explicit KestravaPannelView(QWidget *parent = nullptr);
    ~KestravaPannelView() override;

    // Shows one cell per record, in the list's order, in place of the cells
    // shown (which are reused).
    void SetDevices(const QVector<PannelDeviceInfo> &vecDevices);
    void RemoveDevice(int64_t devUniqueID);
    void ClearAllMissed();
    void SetMissed(int64_t devUniqueID, const QString &qstrMissed);
    void SetDeviceName(int64_t devUniqueID, const QString &qstrName);

    VIGraphicsScene *GetScene() const { return m_pVIGraphicsScene; }
    QGraphicsView *GetGraphicsView() const { return m_pVIGraphicsView; }

signals:
    void sgnOpenDoorClicked(int64_t iDevUniqueID, int64_t iDoorChannel);
    void sgnVIClicked(int64_t iDevUniqueID);

public slots:
    void onVIDoorStateChanage(int64_t devUniqueID, QVector<QPair<int, bool>> vecDoorStatus);
    void onDeviceStateChanage(int64_t devUniqueID, VICallStatus_e eVICallStatus);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QGraphicsView *m_pVIGraphicsView = nullptr;
    VIGraphicsScene *m_pVIGraphicsScene = nullptr;
};
