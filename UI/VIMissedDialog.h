#pragma once

#include <KvGUI/KvDialog.h>
#include <TarvelModel/VIRecordInfo.h>

#include <cstdint>
#include <memory>

namespace Ui {
class VIMissedDialog;
}
class VIMissedRecordModel;

// A small dialog listing the newest missed calls, each with a call-back button.
class VIMissedDialog : public KvGUI::KvDialog
{
    Q_OBJECT

public:
    explicit VIMissedDialog(QWidget *parent = nullptr);
    ~VIMissedDialog() override;

    // Shown at the model's next refresh.
    void AddRecord(const TarvelModel::VIRecordInfo &viRecInfo);

signals:
    void sgnVIClicked(int64_t iDevUniqueID);

private:
    std::unique_ptr<Ui::VIMissedDialog> ui;
    VIMissedRecordModel *m_pModel = nullptr;
};
