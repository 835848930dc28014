/*
 * Turns call records into the cell texts, headers and sort values of a five-column table. Ordinary
 * roles are answered by the base class; data() steps in for SortRole alone. The status column
 * sorts through a text converter that the constructor registers. The removal methods all end in
 * RemoveRowRange, and AppendPendingRecords cuts its input to size before placing it.
 */
#include "CVIRecordModel.h"

#include "TalkTimeSpan.h"

#include <QDateTime>
#include <QMetaType>

#include <algorithm>

namespace {

QString TimeText(int64_t secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The proxy compares custom values as text; the three-digit text makes the
// results sort by number.
void RegisterStatusConversion()
{
    // The static runs its initialiser once per process, however many models are built. The check
    // below is needed because Qt refuses a second converter for the same pair of types.
    static const bool registered = [] {
        qRegisterMetaType<TarvelModel::VIRecordInfo>("VIRecordInfo");
        qRegisterMetaType<TarvelModel::VIStatus>("TarvelModel::VIStatus");
        if (!QMetaType::hasRegisteredConverterFunction<TarvelModel::VIStatus, QString>())
            QMetaType::registerConverter<TarvelModel::VIStatus, QString>(
                [](const TarvelModel::VIStatus &status) { return VIStatusToString(status); });
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

CVIRecordModel::CVIRecordModel(QObject *parent) : RecordListModel(Column_Count, parent)
{
    RegisterStatusConversion();
}

void CVIRecordModel::RemoveAllRecords()
{
    if (m_listRecords.isEmpty())
        return;
    RemoveRowRange(0, m_listRecords.size() - 1);
}

void CVIRecordModel::RemoveRecords(int begin, int end)
{
    if (m_listRecords.isEmpty())
        return;
    // With 10 rows, (-3, 4) removes rows 0 to 4 and (8, 20) rows 8 and 9, while (12, 15) becomes
    // 12 to 9 and removes nothing.
    end = std::min(end, m_listRecords.size() - 1);
    begin = std::max(begin, 0);
    // A range that lies wholly outside the rows (or is reversed) removes nothing.
    if (begin > end)
        return;
    RemoveRowRange(begin, end);
}

void CVIRecordModel::RemoveRecord(int row)
{
    RemoveRecords(row, row);
}

void CVIRecordModel::AppendPendingRecords(const QList<TarvelModel::VIRecordInfo> &records)
{
    // With MaxRows at 100, a list of 130 is cut to its last 100 records; a list of 100 or fewer
    // starts at offset 0 and stays whole.
    PlaceRecords(records.mid(std::max(0, records.size() - MaxRows)), RecordsSide::Bottom);
}

QVariant CVIRecordModel::CellText(const TarvelModel::VIRecordInfo &record, int column) const
{
    switch (column) {
    case Column_Time:
        return TimeText(record.nBeginTime);
    case Column_DevName:
        return QString::fromStdString(record.strDevName);
    case Column_ElapsedTime:
        return FormatTalkTime(MakeTalkTimeSpan(record.nTalkTime));
    // The status and operation columns have no text here; the table view fills them with widgets.
    default:
        return QVariant();
    }
}

QVariant CVIRecordModel::HeaderText(int section) const
{
    switch (section) {
    case Column_Time:
        return tr("Occur Time");
    case Column_DevName:
        return tr("Device Name");
    case Column_Status:
        return tr("VideoIntercom Status");
    case Column_ElapsedTime:
        return tr("VideoIntercom Elapsed Time");
    case Column_Operation:
        return tr("Operation");
    default:
        return QVariant();
    }
}

QVariant CVIRecordModel::data(const QModelIndex &index, int role) const
{
    if (role != SortRole)
        return RecordListModel::data(index, role);
    const TarvelModel::VIRecordInfo *pRecord = GetRecordAt(index.isValid() ? index.row() : -1);
    if (!pRecord)
        return QVariant();
    if (index.column() == Column_Status)
        return QVariant::fromValue(pRecord->emStatus);
    // The time text also sorts correctly as text, since it runs from year to second with padded
    // digits.
    return CellText(*pRecord, index.column());
}
