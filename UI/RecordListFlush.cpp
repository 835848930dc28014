#include "RecordListFlush.h"

QList<TarvelModel::VIRecordInfo>
RecordListFlush::NewestFirst(const QList<TarvelModel::VIRecordInfo> &records, int count)
{
    QList<TarvelModel::VIRecordInfo> rows;
    rows.reserve(count);
    for (int i = records.size() - 1; i >= records.size() - count; --i)
        rows.append(records.at(i));
    return rows;
}
