#include "CVIRecordModel.h"

#include "RecordListFlush.h"
#include "SafeText.h"
#include "TalkTimeSpan.h"

#include <QDateTime>
#include <QMetaType>
#include <QTimerEvent>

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

CVIRecordModel::CVIRecordModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_iTimerId = startTimer(1000, Qt::CoarseTimer);
    m_bPending = false;
    RegisterStatusConversion();
}

CVIRecordModel::~CVIRecordModel()
{
    if (m_iTimerId != 0)
        killTimer(m_iTimerId);
}

void CVIRecordModel::AddRecord(const TarvelModel::VIRecordInfo &viRecInfo)
{
    m_listPending.append(viRecInfo);
    m_bPending = true;
}

const TarvelModel::VIRecordInfo *CVIRecordModel::GetRecordAt(int row) const
{
    if (row < 0 || row >= m_listRecords.size())
        return nullptr;
    return &m_listRecords.at(row);
}

void CVIRecordModel::NotifyRowCount()
{
    emit sgnRowCountChanged(m_listRecords.size());
}

void CVIRecordModel::RemoveAllRecords()
{
    if (m_listRecords.isEmpty())
        return;
    const int last = m_listRecords.size() - 1;
    emit sgnRowsRemove(0, last);
    beginRemoveRows(QModelIndex(), 0, last);
    m_listRecords.clear();
    endRemoveRows();
}

void CVIRecordModel::RemoveRecords(int begin, int end)
{
    if (m_listRecords.isEmpty())
        return;
    end = std::min(end, m_listRecords.size() - 1);
    begin = std::max(begin, 0);
    // A range that lies wholly outside the rows (or is reversed) removes nothing.
    if (begin > end)
        return;
    emit sgnRowsRemove(begin, end);
    beginRemoveRows(QModelIndex(), begin, end);
    m_listRecords.erase(m_listRecords.begin() + begin, m_listRecords.begin() + end + 1);
    endRemoveRows();
}

void CVIRecordModel::RemoveRecord(int row)
{
    RemoveRecords(row, row);
}

void CVIRecordModel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_iTimerId || !m_bPending)
        return;
    m_bPending = false;
    RecordListFlush::MoveQueueOnTop(*this, m_listRecords, m_listPending, MaxRows);
}

void CVIRecordModel::AppendPendingRecords(const QList<TarvelModel::VIRecordInfo> &records)
{
    const int n = records.size();
    if (n == 0)
        return;
    const int r = m_listRecords.size();
    if (n < MaxRows) {
        const int overflow = n - std::max(0, MaxRows - r);
        if (overflow > 0) {
            emit sgnRowsRemove(0, overflow - 1);
            beginRemoveRows(QModelIndex(), 0, overflow - 1);
            m_listRecords.erase(m_listRecords.begin(), m_listRecords.begin() + overflow);
            endRemoveRows();
        }
        const int first = m_listRecords.size();
        beginInsertRows(QModelIndex(), first, first + n - 1);
        m_listRecords.append(records);
        endInsertRows();
    } else {
        emit sgnRowsRemove(0, r - 1);
        beginResetModel();
        m_listRecords = records.mid(n - MaxRows);
        endResetModel();
    }
    emit sgnRowCountChanged(m_listRecords.size());
}

QModelIndex CVIRecordModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child);
    return QModelIndex();
}

int CVIRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_listRecords.size();
}

int CVIRecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Column_Count;
}

QString CVIRecordModel::DisplayText(const TarvelModel::VIRecordInfo &record, int column) const
{
    switch (column) {
    case Column_Time:
        return TimeText(record.nBeginTime);
    case Column_DevName:
        return QString::fromStdString(record.strDevName);
    case Column_ElapsedTime:
        return FormatTalkTime(MakeTalkTimeSpan(record.nTalkTime));
    default:
        return QString();
    }
}

QVariant CVIRecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_listRecords.size())
        return QVariant();
    const TarvelModel::VIRecordInfo &record = m_listRecords.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == Column_Time || column == Column_DevName || column == Column_ElapsedTime)
            return DisplayText(record, column);
        return QVariant();
    case Qt::ToolTipRole: {
        // The view shows the tip and keeps it while the mouse rests.
        const QString text = DisplayText(record, column);
        if (text.isEmpty())
            return QVariant();
        return Kestrava::PlainToolTip(text);
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case RecordRole:
        return QVariant::fromValue(record);
    case SortRole:
        if (column == Column_Status)
            return QVariant::fromValue(record.emStatus);
        if (column == Column_Time || column == Column_DevName || column == Column_ElapsedTime)
            return DisplayText(record, column);
        return QVariant();
    default:
        return QVariant();
    }
}

bool CVIRecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(index);
    Q_UNUSED(value);
    Q_UNUSED(role);
    return false;
}

QVariant CVIRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole) {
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
                break;
            }
        } else if (role == Qt::TextAlignmentRole) {
            return int(Qt::AlignCenter);
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CVIRecordModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index);
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
