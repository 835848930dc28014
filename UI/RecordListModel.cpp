#include "RecordListModel.h"

#include "SafeText.h"

#include <QTimerEvent>

#include <algorithm>

namespace {

// The last count records of records, the last one first.
QList<TarvelModel::VIRecordInfo> NewestFirst(const QList<TarvelModel::VIRecordInfo> &records,
                                             int count)
{
    QList<TarvelModel::VIRecordInfo> rows;
    rows.reserve(count);
    for (int i = records.size() - 1; i >= records.size() - count; --i)
        rows.append(records.at(i));
    return rows;
}

} // namespace

RecordListModel::RecordListModel(int columnCount, QObject *parent)
    : QAbstractTableModel(parent), m_iColumnCount(columnCount)
{
    qRegisterMetaType<TarvelModel::VIRecordInfo>("VIRecordInfo");
    m_iTimerId = startTimer(RefreshIntervalMs, Qt::CoarseTimer);
    m_bPending = false;
}

RecordListModel::~RecordListModel()
{
    if (m_iTimerId != 0)
        killTimer(m_iTimerId);
}

void RecordListModel::AddRecord(const TarvelModel::VIRecordInfo &viRecInfo)
{
    m_listPending.append(viRecInfo);
    m_bPending = true;
}

const TarvelModel::VIRecordInfo *RecordListModel::GetRecordAt(int row) const
{
    if (row < 0 || row >= m_listRecords.size())
        return nullptr;
    return &m_listRecords.at(row);
}

void RecordListModel::NotifyRowCount()
{
    emit sgnRowCountChanged(m_listRecords.size());
}

void RecordListModel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_iTimerId)
        FlushPending();
}

void RecordListModel::FlushPending()
{
    if (!m_bPending)
        return;
    m_bPending = false;
    // Taken first, so that records queued while the view updates wait for
    // the next step.
    const QList<TarvelModel::VIRecordInfo> records = m_listPending;
    m_listPending.clear();
    FlushPendingRecords(records);
}

void RecordListModel::FlushPendingRecords(const QList<TarvelModel::VIRecordInfo> &records)
{
    PlaceRecords(NewestFirst(records, std::min(records.size(), int(MaxRows))), RecordsSide::Top);
}

void RecordListModel::PlaceRecords(const QList<TarvelModel::VIRecordInfo> &rows, RecordsSide side)
{
    const int n = rows.size();
    if (n == 0)
        return;
    const int r = m_listRecords.size();
    if (n < MaxRows) {
        const int overflow = n - std::max(0, MaxRows - r);
        if (overflow > 0)
            RemoveRowRange(side == RecordsSide::Top ? r - overflow : 0,
                           side == RecordsSide::Top ? r - 1 : overflow - 1);
        const int first = side == RecordsSide::Top ? 0 : m_listRecords.size();
        beginInsertRows(QModelIndex(), first, first + n - 1);
        if (side == RecordsSide::Top)
            m_listRecords = rows + m_listRecords;
        else
            m_listRecords.append(rows);
        endInsertRows();
    } else {
        emit sgnRowsRemove(0, r - 1);
        beginResetModel();
        m_listRecords = rows;
        endResetModel();
    }
    emit sgnRowCountChanged(m_listRecords.size());
}

void RecordListModel::RemoveRowRange(int begin, int end)
{
    emit sgnRowsRemove(begin, end);
    beginRemoveRows(QModelIndex(), begin, end);
    m_listRecords.erase(m_listRecords.begin() + begin, m_listRecords.begin() + end + 1);
    endRemoveRows();
}

QModelIndex RecordListModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child);
    return QModelIndex();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_listRecords.size();
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_iColumnCount;
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_listRecords.size())
        return QVariant();
    const TarvelModel::VIRecordInfo &record = m_listRecords.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return CellText(record, index.column());
    case Qt::ToolTipRole: {
        // The view shows the tip and keeps it while the mouse rests.
        const QString text = CellText(record, index.column()).toString();
        if (text.isEmpty())
            return QVariant();
        return Kestrava::PlainToolTip(text);
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case RecordRole:
        return QVariant::fromValue(record);
    default:
        return QVariant();
    }
}

bool RecordListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(index);
    Q_UNUSED(value);
    Q_UNUSED(role);
    return false;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole) {
            const QVariant text = HeaderText(section);
            if (text.isValid())
                return text;
        } else if (role == Qt::TextAlignmentRole) {
            return int(Qt::AlignCenter);
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index);
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
