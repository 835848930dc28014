#pragma once

#include <TarvelModel/VIRecordInfo.h>

#include <QList>
#include <QModelIndex>

#include <algorithm>

// The refresh step of the record models that show the newest records on top
// (at most maxRows): the queued records go above the shown rows, newest
// first, in one insertion. Rows that no longer fit are removed from the
// bottom first, announced through the model's sgnRowsRemove while they still
// exist; a queue that fills the list on its own replaces the rows in one
// reset. Each model befriends this class so that it can announce its changes.
class RecordListFlush
{
public:
    // Empties pending into the rows of model; a copy is taken first, so that
    // records queued while the view updates wait for the next refresh.
    template <typename Model>
    static void MoveQueueOnTop(Model &model, QList<TarvelModel::VIRecordInfo> &rows,
                               QList<TarvelModel::VIRecordInfo> &pending, int maxRows);

private:
    // The last count records of records, the last one first.
    static QList<TarvelModel::VIRecordInfo>
    NewestFirst(const QList<TarvelModel::VIRecordInfo> &records, int count);
};

template <typename Model>
void RecordListFlush::MoveQueueOnTop(Model &model, QList<TarvelModel::VIRecordInfo> &rows,
                                     QList<TarvelModel::VIRecordInfo> &pending, int maxRows)
{
    const QList<TarvelModel::VIRecordInfo> records = pending;
    pending.clear();
    const int n = records.size();
    if (n == 0)
        return;
    const int r = rows.size();
    if (n < maxRows) {
        const int overflow = n - std::max(0, maxRows - r);
        if (overflow > 0) {
            emit model.sgnRowsRemove(r - overflow, r - 1);
            model.beginRemoveRows(QModelIndex(), r - overflow, r - 1);
            rows.erase(rows.end() - overflow, rows.end());
            model.endRemoveRows();
        }
        model.beginInsertRows(QModelIndex(), 0, n - 1);
        rows = NewestFirst(records, n) + rows;
        model.endInsertRows();
    } else {
        emit model.sgnRowsRemove(0, r - 1);
        model.beginResetModel();
        rows = NewestFirst(records, maxRows);
        model.endResetModel();
    }
    emit model.sgnRowCountChanged(rows.size());
}
