#include "CallHistoryWindow.h"

#include <DataControl.h>

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const kStyle = R"(
CallHistoryWindow { background: #1c2530; }
QLabel { color: #b8c4cf; font-size: 12px; }
QTableWidget { background: #141b23; alternate-background-color: #18212b; color: #e3e9ef;
               gridline-color: #2c3a48; border: 1px solid #2c3a48; font-size: 12px; }
QTableWidget::item:selected { background: #24405c; }
QHeaderView::section { background: #24405c; color: #e3e9ef; border: none;
                       border-right: 1px solid #2c3a48; padding: 4px 6px; font-size: 12px; }
QPushButton { color: #e3e9ef; background: #24405c; border: 1px solid #3d8bd6;
              padding: 4px 14px; font-size: 12px; }
QPushButton:hover { background: #2d5478; }
)";

QString resultText(TarvelModel::VIStatus status)
{
    switch (status) {
    case TarvelModel::VIStatus_Success:
        return CallHistoryWindow::tr("Answered");
    case TarvelModel::VIStatus_Failed:
        return CallHistoryWindow::tr("Failed");
    case TarvelModel::VIStatus_Missed:
        return CallHistoryWindow::tr("Missed");
    case TarvelModel::VIStatus_Reject:
        return CallHistoryWindow::tr("Rejected");
    default:
        return CallHistoryWindow::tr("Unknown");
    }
}

QString durationText(int64_t seconds)
{
    seconds = std::max<int64_t>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

CallHistoryWindow::CallHistoryWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CallHistoryWindow"));
    setWindowTitle(tr("Video intercom call history"));
    setStyleSheet(QLatin1String(kStyle));
    resize(640, 420);

    m_pTable = new QTableWidget(0, 5, this);
    m_pTable->setObjectName(QStringLiteral("callHistoryTable"));
    m_pTable->setHorizontalHeaderLabels(
        {tr("Time"), tr("Device"), tr("Result"), tr("Talk time"), tr("Files")});
    m_pTable->verticalHeader()->hide();
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->setWordWrap(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pCount = new QLabel(this);
    auto *refresh = new QPushButton(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    connect(refresh, &QPushButton::clicked, this, &CallHistoryWindow::refresh);
    auto *close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pCount, 1);
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTable, 1);
    layout->addLayout(buttons);
    refresh->setFocus();
}

void CallHistoryWindow::refresh()
{
    std::vector<KestravaControl::StoredCallRecord> stored = KestravaControl::storedCallRecords();
    std::stable_sort(
        stored.begin(), stored.end(),
        [](const KestravaControl::StoredCallRecord &a, const KestravaControl::StoredCallRecord &b) {
            if (a.record.nBeginTime != b.record.nBeginTime)
                return a.record.nBeginTime > b.record.nBeginTime;
            return a.writeTimeMs > b.writeTimeMs;
        });
    m_pTable->setRowCount(int(stored.size()));
    for (int row = 0; row < int(stored.size()); ++row) {
        const TarvelModel::VIRecordInfo &record = stored[size_t(row)].record;
        QStringList files;
        if (!record.strPicturePath.empty())
            files << tr("picture");
        if (!record.strRecordPath.empty())
            files << tr("recording");
        m_pTable->setItem(row, 0,
                          cell(QDateTime::fromSecsSinceEpoch(record.nBeginTime)
                                   .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        m_pTable->setItem(row, 1, cell(QString::fromStdString(record.strDevName)));
        m_pTable->setItem(row, 2, cell(resultText(record.emStatus)));
        m_pTable->setItem(row, 3, cell(durationText(record.nTalkTime)));
        m_pTable->setItem(row, 4, cell(files.join(QStringLiteral(", "))));
    }
    m_pTable->resizeColumnsToContents();
    m_pCount->setText(stored.empty() ? tr("No call records yet")
                                     : tr("%n call record(s)", nullptr, int(stored.size())));
}
