/*
 * Supplies the cell and header texts of the missed-call columns, while the rows themselves come
 * from RecordListModel.
 */
#include "VIMissedRecordModel.h"

#include <QDateTime>

VIMissedRecordModel::VIMissedRecordModel(QObject *parent) : RecordListModel(Column_Count, parent) {}

QVariant VIMissedRecordModel::CellText(const TarvelModel::VIRecordInfo &record, int column) const
{
    // The device's icon and name and the call-back button are cell widgets.
    if (column != Column_Time)
        return QVariant();
    // The begin time is in seconds since the Unix epoch, in UTC.
    return QDateTime::fromSecsSinceEpoch(record.nBeginTime)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QVariant VIMissedRecordModel::HeaderText(int section) const
{
    switch (section) {
    case Column_DevName:
        return tr("Device Name");
    case Column_Time:
        return tr("Occur Time");
    case Column_Operation:
        return tr("Operation");
    default:
        return QVariant();
    }
}
