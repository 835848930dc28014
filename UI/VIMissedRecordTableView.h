#pragma once

#include <KvGUI/KvTableView.h>

#include <cstdint>

// The table of the missed-call dialog: a device cell (icon and name) and a
// call-back button in every row of a VIMissedRecordModel.
class VIMissedRecordTableView : public KvGUI::KvTableView
{
    Q_OBJECT

public:
    explicit VIMissedRecordTableView(QWidget *parent = nullptr);
    ~VIMissedRecordTableView() override;

    void setModel(QAbstractItemModel *model) override;
    void RefreshCells(int iRowCount); // as OnModelRowCountChanged; nothing calls it

signals:
    void sgnVIClicked(int64_t iDevUniqueID);

public slots:
    void OnModelRowCountChanged(int iRowCount);
    void OnBtnClicked();
    void OnModelRowsRemove(int begin, int end);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateDeviceCell(QAbstractItemModel *model, int row);
    void UpdateOperationCell(QAbstractItemModel *model, int row);
};
