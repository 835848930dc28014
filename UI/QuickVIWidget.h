#pragma once

#include "VideoIntercomManager.h"

#include <Corvex/CorvexTypes.h>
#include <TarvelModel/VIRecordInfo.h>
#include <TarvelModel/VIStatus.h>

#include <QBitmap>
#include <QMetaType>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <memory>

class CQuickDialPadDialog;

namespace Ui {
class QuickVIWidget;
}

// What the incoming-call popup shows; the value also picks its image and mask.
enum QuickVIState : int32_t {
    QuickVIState_Normal = 1,
    QuickVIState_Missed = 2,
    QuickVIState_Ring = 3,
};
Q_DECLARE_METATYPE(QuickVIState)

// The small shaped tab at the right edge of the host window that announces a
// ringing device, answers it on a click, declines it on its close button,
// flags missed calls and opens the dial pad. It holds no call logic: every
// decision of the operator leaves as a signal for the page.
class QuickVIWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QuickVIWidget(QWidget *parent);
    ~QuickVIWidget() override;

    void SetDevUniqueID(int64_t devUniqueID);
    int64_t GetDevUniqueID() const; // kept with the popup; nothing calls it
    void OnVIStateChanged(int64_t devUniqueID, VideoIntercomState state);
    void StopRinging(int64_t devUniqueID, bool online);
    void AddMissedRecord(const TarvelModel::VIRecordInfo &record);
    void RemoveMissedRecord(int64_t devUniqueID);
    bool IsMissedListEmpty() const;
    void SetState(QuickVIState state);
    void SetMissedState(); // kept with the popup; nothing calls it
    void DestroyDialPad();
    QRect GetDialPadPlacement() const;

signals:
    void sgnQuickAcceptVIClicked();
    void sgnAcceptTalkClicked(int64_t devUniqueID);
    void sgnVIClicked(int64_t iDevUniqueID);
    void sgnCancelVI(int64_t iDevUniqueID, bool isNeedCancelTalk, Corvex::RejectReason rejectReason,
                     TarvelModel::VIStatus viStatus);
    void sgnMissedChanaged();
    void sgnVIClickedForNum(QString qstrDevNum);

public slots:
    void onCloseBtnClicked();
    void onQuickAcceptVIClicked();
    // The host hub's open and ignore-ringing requests; nothing here calls them.
    void slotOpenVIDialog();
    void slotIgnoreRinging();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void InitWidget();
    void ApplyState(QuickVIState state);
    void LoadSkinImages();
    void Collapse();
    void Expand();
    void SetWidth(int width);
    void ShowMissedAsCollapsed();
    void ShowDialPad(bool missedPage);
    void PlaceDialPad();
    QString IncomingCallText(const QString &name);
    QRect DialPadGeometry(int width, int height) const;
    void RepositionOnParentResize();
    bool IsAncestor(const QObject *object) const;

    std::unique_ptr<Ui::QuickVIWidget> ui;
    QPoint m_ptSettled;
    QPoint m_ptPress;
    bool m_bPressed = false;
    int m_iParentHeight = 0;
    QuickVIState m_eState = QuickVIState_Normal;
    QuickVIState m_ePrevState = QuickVIState_Normal;
    int64_t m_iDevUniqueID = 0;
    // A top-level window of the host window's, so the host may take it down
    // first; the guard keeps us from touching it afterwards.
    QPointer<CQuickDialPadDialog> m_pDialPad;
    QVector<QBitmap> m_vecMasks;
    QVector<QPixmap> m_vecImages;
    QRect m_rectDialPad;
};
