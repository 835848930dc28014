#pragma once

#include <TarvelModel/VIRecordInfo.h>

#include <QAbstractTableModel>
#include <QList>

// The newest missed calls (at most 100), newest on top, for the missed-call
// dialog. Like the live call-record list, records wait in a queue that a
// 1000 ms timer moves into the rows in one insertion.
class VIMissedRecordModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Column_DevName = 0, Column_Time, Column_Operation, Column_Count };
    // The whole TarvelModel::VIRecordInfo of a row.
    static constexpr int RecordRole = 257;
    static constexpr int MaxRows = 100;

    explicit VIMissedRecordModel(QObject *parent = nullptr);
    ~VIMissedRecordModel() override;

    // Queues a copy; it is shown at the next refresh tick.
    void AddRecord(const TarvelModel::VIRecordInfo &viRecInfo);
    // The record shown at row, or null when the row is out of range.
    const TarvelModel::VIRecordInfo *GetRecordAt(int row) const;
    void NotifyRowCount();

    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void sgnRowCountChanged(int rowCnt);
    // Emitted before the rows go, while they and their cell widgets exist.
    void sgnRowsRemove(int begin, int end);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    friend class RecordListFlush;

    QList<TarvelModel::VIRecordInfo> m_listRecords;
    int m_iTimerId = 0;
    bool m_bPending = false;
    QList<TarvelModel::VIRecordInfo> m_listPending;
};
