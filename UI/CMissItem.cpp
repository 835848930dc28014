/*
 * Shows two texts beside a call-back button and turns a click on it into sgnVIClicked with the
 * stored device ID.
 */
#include "CMissItem.h"

#include "ui_CMissItem.h"

CMissItem::CMissItem(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::CMissItem>())
{
    ui->setupUi(this);
    // Device names and times are shown as written, never as markup.
    ui->labelNum->setTextFormat(Qt::PlainText);
    ui->labelTime->setTextFormat(Qt::PlainText);
    ui->pushButtonCallBack->setFocusPolicy(Qt::NoFocus);
    // The ID is read at the click, so the signal carries the one from the latest SetItemInfo, or
    // -1 if there was none.
    connect(ui->pushButtonCallBack, &QPushButton::clicked, this,
            [this]() { emit sgnVIClicked(m_iDevUniqueID); });
}

CMissItem::~CMissItem() = default;

void CMissItem::SetItemInfo(const QString &first, const QString &second, int64_t devUniqueID)
{
    ui->labelNum->setText(first);
    ui->labelTime->setText(second);
    m_iDevUniqueID = devUniqueID;
}

void CMissItem::GetItemInfo(QString &first, QString &second, int64_t &devUniqueID) const
{
    first = ui->labelNum->text();
    second = ui->labelTime->text();
    devUniqueID = m_iDevUniqueID;
}
