#pragma once

#include "KestravaConstants.h"

#include <TarvelModel/VIRecordInfo.h>

#include <QAbstractTableModel>
#include <QList>

// The base of the record lists that show the newest call records on top, at
// most MaxRows of them. Records arrive one by one through AddRecord and wait
// in a queue; each step of a 1000 ms refresh timer (FlushPending) moves the
// queue into the rows in one insertion, so that a burst of records costs one
// update of the view. Rows that no longer fit leave from the bottom, announced
// through sgnRowsRemove while they and their cell widgets still exist.
//
// A list gives its columns: the text a cell shows (which is also its tool
// tip) and the header of each section.
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The whole TarvelModel::VIRecordInfo of a row.
    static constexpr int RecordRole = RecordRole_Record;
    static constexpr int MaxRows = 100;
    static constexpr int RefreshIntervalMs = 1000;

    ~RecordListModel() override;

    // Queues a copy; it is shown at the next refresh step.
    void AddRecord(const TarvelModel::VIRecordInfo &viRecInfo);
    // The record shown at row, or null when the row is out of range.
    const TarvelModel::VIRecordInfo *GetRecordAt(int row) const;
    void NotifyRowCount(); // kept with the lists; nothing calls it

    // One step of the refresh timer: the queued records, if any, are shown.
    // The timer calls it every RefreshIntervalMs; a test calls it to show
    // what it queued without waiting for the timer.
    void FlushPending();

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
    RecordListModel(int columnCount, QObject *parent);

    void timerEvent(QTimerEvent *event) override;

    // What column of record shows as text (role 0); an empty value for a
    // column that a cell widget covers.
    virtual QVariant CellText(const TarvelModel::VIRecordInfo &record, int column) const = 0;
    // The horizontal header of section; an empty value outside the columns.
    virtual QVariant HeaderText(int section) const = 0;

    // Puts records above the shown rows, the last one on top, dropping the
    // oldest rows beyond MaxRows.
    void FlushPendingRecords(const QList<TarvelModel::VIRecordInfo> &records);

    enum class RecordsSide { Top, Bottom };
    // Puts rows (at most MaxRows, in the order they are to show) at one side
    // of the shown rows in one insertion; the rows that no longer fit leave
    // from the other side first. As many rows as fit at all replace the
    // shown ones in one reset.
    void PlaceRecords(const QList<TarvelModel::VIRecordInfo> &rows, RecordsSide side);
    // Removes the rows begin to end (both shown), announced through
    // sgnRowsRemove while they still exist.
    void RemoveRowRange(int begin, int end);

    QList<TarvelModel::VIRecordInfo> m_listRecords;

private:
    int m_iTimerId = 0;
    bool m_bPending = false;
    QList<TarvelModel::VIRecordInfo> m_listPending;
    const int m_iColumnCount;
};
