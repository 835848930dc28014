#pragma once

#include <QGraphicsScene>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>

#include "PannelDeviceInfo.h"

class VIPannelWidget;

// The scene of the device panel: owns the device cells, lays them out in a
// grid of 240 x 144 cells whose column count follows the scene's width, and
// finds a device's cell by its device unique id.
class VIGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit VIGraphicsScene(QObject *parent = nullptr);
    ~VIGraphicsScene() override;

    // Builds one cell per record after the existing ones; the first cell of
    // the list is selected.
    void InitPannels(const QVector<PannelDeviceInfo> &vecDevices);
    void ClearPannels();
    // Shows one cell per record, in the list's order, as ClearPannels then
    // InitPannels would: the cells there are given the records' devices in
    // place, missing ones are built and surplus ones deleted; the first cell
    // is selected. The grid is laid out once.
    void SetPannels(const QVector<PannelDeviceInfo> &vecDevices);
    // Removes the first cell of the device; lays the grid out either way.
    void RemovePannel(int64_t devUniqueID);
    void ClearAllMissed();
    void SetMissed(int64_t devUniqueID, const QString &qstrMissed);
    void SetDeviceName(int64_t devUniqueID, const QString &qstrName);
    void SetCallStatus(const int64_t &devUniqueID, const VICallStatus_e &eVICallStatus);
    void SetDoorStatus(int64_t devUniqueID, const QVector<QPair<int, bool>> &vecDoorStatus);
    void SetMinHeight(int iMinHeight);

    // The cells in grid order (for inspection).
    const QVector<VIPannelWidget *> &Pannels() const { return m_vecPannels; }

signals:
    void sgnRefreshScene();
    void sgnOpenDoorClicked(int64_t iDevUniqueID, int64_t iDoorChannel);
    void sgnVIClicked(int64_t iDevUniqueID);

public slots:
    void OnRefreshScene();

private:
    VIPannelWidget *FindPannel(int64_t devUniqueID) const;
    VIPannelWidget *BuildPannel(const PannelDeviceInfo &info);
    static void ShowRecord(VIPannelWidget *pannel, const PannelDeviceInfo &info);

    QVector<VIPannelWidget *> m_vecPannels;
    int m_iMinHeight = 0;
    // The skin the cells were made in (their images and colours are its),
    // and whether some were made in another.
    QString m_strPannelsSkin;
    bool m_bPannelsOfSkins = false;
};
