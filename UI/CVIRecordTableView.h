#pragma once

#include <KvGUI/KvTableView.h>
#include <TarvelModel/VIRecordInfo.h>

#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class CVIRecordModel;

// The table of the live call-record list. It shows a CVIRecordModel through a
// sort proxy and puts two cell widgets into every row: the result (icon and
// text) and the operations (open the record's picture and recording, call the
// device back).
class CVIRecordTableView : public KvGUI::KvTableView
{
    Q_OBJECT

public:
    explicit CVIRecordTableView(QWidget *parent = nullptr);
    ~CVIRecordTableView() override;

    void setModel(QAbstractItemModel *model) override;
    // Shows a QSortFilterProxyModel whose source is a CVIRecordModel.
    virtual void SetProxyModel(QAbstractItemModel *model);

    // 1 hides the call-back button of records without success; takes effect
    // on the next cell update.
    void SetHideCallButton(int iHide);
    int HideCallButton() const { return m_iHideCallButton; }

    void UpdateOperationButtons(int row);

signals:
    void sgnViewClicked(TarvelModel::VIRecordInfo viRecordInfo);
    void sgnVIClicked(int64_t iDevUniqueID);

public slots:
    void OnModelRowCountChanged(int iRowCount);
    void OnBtnClicked();
    void OnModelRowsRemove(int begin, int end);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ConnectSource(CVIRecordModel *pSource);
    void DisconnectSource(CVIRecordModel *pSource);
    CVIRecordModel *SourceOf(QAbstractItemModel *model) const;
    void RefreshCellWidgets(int iRowCount);
    bool HasCells(int row) const;
    void StyleCells();
    void StyleOperationCell(QWidget *pCell);
    void AdjustColumnWidths();
    void UpdateStateCell(int row);
    void UpdateOperationCell(int row);
    TarvelModel::VIRecordInfo RecordAt(int row) const;
    // Cells the view let go of wait hidden for the next rows: building and
    // styling a cell costs far more than filling one.
    friend class RecordCellKeeper;
    bool ParkCell(QWidget *pCell);
    void ResetCell(QWidget *pCell);
    QWidget *TakeCell(const QString &name);

    int m_iHideCallButton = 1;
    // What the cells were made for: the skin and the call-back switch.
    QString m_strCellsSkin;
    int m_iCellsHideSwitch = -1;
    QVector<QPointer<QWidget>> m_vecSpareCells;
};
