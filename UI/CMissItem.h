#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace Ui {
class CMissItem;
}

// One row of the dial pad's missed-call list: the caller's name, the time the
// row was added and a button that calls the device back.
class CMissItem : public QWidget
{
    Q_OBJECT

public:
    explicit CMissItem(QWidget *parent = nullptr);
    ~CMissItem() override;

    void SetItemInfo(const QString &first, const QString &second, int64_t devUniqueID);
    void GetItemInfo(QString &first, QString &second, int64_t &devUniqueID) const;

signals:
    void sgnVIClickedForNum(QString strNum);
    void sgnVIClicked(int64_t iDevUniqueID);

private:
    std::unique_ptr<Ui::CMissItem> ui;
    int64_t m_iDevUniqueID = -1;
};
