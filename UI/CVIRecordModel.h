#pragma once

#include "RecordListModel.h"

#include <QList>

// The live call-record list: the newest records (at most 100), newest on top,
// refreshed every 1000 ms (RecordListModel). Its status column sorts by
// result number.
class CVIRecordModel : public RecordListModel
{
    Q_OBJECT

public:
    enum Column {
        Column_Time = 0,
        Column_DevName,
        Column_Status,
        Column_ElapsedTime,
        Column_Operation,
        Column_Count
    };
    // The value a row sorts by (RecordRole holds its whole record).
    static constexpr int SortRole = RecordRole_Sort;

    explicit CVIRecordModel(QObject *parent = nullptr);

    // Kept with the list, though nothing in the module calls these four.
    void RemoveAllRecords();
    void RemoveRecords(int begin, int end);
    void RemoveRecord(int row);
    // Like the refresh, but the records go below the shown rows, in their own
    // order, and the rows that no longer fit leave from the top.
    void AppendPendingRecords(const QList<TarvelModel::VIRecordInfo> &records);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QVariant CellText(const TarvelModel::VIRecordInfo &record, int column) const override;
    QVariant HeaderText(int section) const override;
};
