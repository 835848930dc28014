#include "VIMissedRecordModel.h"

#include "RecordListFlush.h"
#include "SafeText.h"

#include <QDateTime>
#include <QTimerEvent>

VIMissedRecordModel::VIMissedRecordModel(QObject *parent) : QAbstractTableModel(parent)
{
    qRegisterMetaType<TarvelModel::VIRecordInfo>("VIRecordInfo");
    m_iTimerId = startTimer(1000, Qt::CoarseTimer);
    m_bPending = false;
}

VIMissedRecordModel::~VIMissedRecordModel()
{
    if (m_iTimerId != 0)
        killTimer(m_iTimerId);
}

void VIMissedRecordModel::AddRecord(const TarvelModel::VIRecordInfo &viRecInfo)
{
    m_listPending.append(viRecInfo);
    m_bPending = true;
}

const TarvelModel::VIRecordInfo *VIMissedRecordModel::GetRecordAt(int row) const
{
    if (row < 0 || row >= m_listRecords.size())
        return nullptr;
    return &m_listRecords.at(row);
}

void VIMissedRecordModel::NotifyRowCount()
{
    emit sgnRowCountChanged(m_listRecords.size());
}

void VIMissedRecordModel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_iTimerId || !m_bPending)
        return;
    m_bPending = false;
    RecordListFlush::MoveQueueOnTop(*this, m_listRecords, m_listPending, MaxRows);
}

QModelIndex VIMissedRecordModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child);
    return QModelIndex();
}

int VIMissedRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_listRecords.size();
}

int VIMissedRecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Column_Count;
}

QVariant VIMissedRecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_listRecords.size())
        return QVariant();
    const TarvelModel::VIRecordInfo &record = m_listRecords.at(index.row());
    const QString text = index.column() == Column_Time
                             ? QDateTime::fromSecsSinceEpoch(record.nBeginTime)
                                   .toLocalTime()
                                   .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                             : QString();
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == Column_Time)
            return text;
        return QVariant();
    case Qt::ToolTipRole:
        // The view shows the tip and keeps it while the mouse rests.
        if (text.isEmpty())
            return QVariant();
        return Kestrava::PlainToolTip(text);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case RecordRole:
        return QVariant::fromValue(record);
    default:
        return QVariant();
    }
}

bool VIMissedRecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(index);
    Q_UNUSED(value);
    Q_UNUSED(role);
    return false;
}

QVariant VIMissedRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole) {
            switch (section) {
            case Column_DevName:
                return tr("Device Name");
            case Column_Time:
                return tr("Occur Time");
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

Qt::ItemFlags VIMissedRecordModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index);
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
