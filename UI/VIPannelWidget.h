#pragma once

#include <QGraphicsWidget>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <cstdint>

#include "PannelDeviceInfo.h"

class GraphicsButtonItem;
class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsTextItem;

// One device cell of the panel, 240 x 144 once the scene lays it out: kind
// icon, name, SIP number, divider and a bottom row with the status indicator,
// up to two door buttons and the call (or call-back) button.
class VIPannelWidget : public QGraphicsWidget
{
    Q_OBJECT

public:
    VIPannelWidget(const QString &qstrName, const QString &qstrText,
                   Corvex::EM_SIPDEV_TYPE emDevType, const QVector<QPair<int, bool>> &vecDoorStatus,
                   QGraphicsItem *parent = nullptr);
    ~VIPannelWidget() override;

    void SetDevUniqueID(int64_t devUniqueID);
    int64_t GetDevUniqueID() const;
    // Turns the cell into a new cell for another device, as the constructor
    // builds it from these arguments (the scene reuses its cells).
    void SetDevice(const QString &qstrName, const QString &qstrText,
                   Corvex::EM_SIPDEV_TYPE emDevType,
                   const QVector<QPair<int, bool>> &vecDoorStatus);

    void SetDeviceName(const QString &qstrName);
    void SetDeviceText(const QString &qstrText);
    void SetCallStatus(const VICallStatus_e &eVICallStatus);
    void SetDoorStatus(const QVector<QPair<int, bool>> &vecDoorStatus);
    // A non-empty mark swaps the call button for the call-back button.
    void SetMissed(const QString &qstrMissed);

    static QPixmap GetDeviceIcon(int32_t emDevType, bool bOnline);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

signals:
    void sgnOpenDoorClicked(int64_t iDevUniqueID, int64_t iDoorChannel);
    void sgnVIClicked(int64_t iDevUniqueID);

public slots:
    void onOpenDoorClicked();
    void onVIClicked();

private:
    int32_t m_emDevType;
    int64_t m_devUniqueID = 0;
    GraphicsButtonItem *m_pDoor1OpenBtn = nullptr;
    GraphicsButtonItem *m_pDoor2OpenBtn = nullptr;
    GraphicsButtonItem *m_pDoor1CloseBtn = nullptr;
    GraphicsButtonItem *m_pDoor2CloseBtn = nullptr;
    GraphicsButtonItem *m_pVIBtn = nullptr;
    GraphicsButtonItem *m_pCallBackBtn = nullptr;
    GraphicsButtonItem *m_pCallReadyBtn = nullptr;
    GraphicsButtonItem *m_pOfflineBtn = nullptr;
    QGraphicsPixmapItem *m_pDevIconItem = nullptr;
    QGraphicsTextItem *m_pDevNameItem = nullptr;
    QGraphicsTextItem *m_pDevTextItem = nullptr;
    QGraphicsLineItem *m_pLineItem = nullptr;
};
