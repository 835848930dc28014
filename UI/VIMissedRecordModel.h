#pragma once

#include "RecordListModel.h"

// The newest missed calls (at most 100), newest on top, for the missed-call
// dialog, refreshed every 1000 ms like the live call-record list
// (RecordListModel).
class VIMissedRecordModel : public RecordListModel
{
    Q_OBJECT

public:
    enum Column { Column_DevName = 0, Column_Time, Column_Operation, Column_Count };

    explicit VIMissedRecordModel(QObject *parent = nullptr);

protected:
    QVariant CellText(const TarvelModel::VIRecordInfo &record, int column) const override;
    QVariant HeaderText(int section) const override;
};
