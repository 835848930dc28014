// The call-record table over its sort proxy: the result and operation cells
// of every row follow the row's record, the buttons hand the record or the
// device on, and the columns share the width beyond the base widths.
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <ShownText.h>
#include <SkinRows.h>
#include <TimerTicks.h>

#include <CVIRecordModel.h>
#include <CVIRecordTableView.h>
#include <TalkTimeSpan.h>

#include <KvGUI/KvSkin.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(std::string)

namespace {

TarvelModel::VIRecordInfo makeRecord(int64_t id, TarvelModel::VIStatus status)
{
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = id;
    record.nBeginTime = 1700000000 + id;
    record.strDevName = "Gate " + std::to_string(id);
    record.emStatus = status;
    record.nTalkTime = 42;
    return record;
}

TarvelModel::VIStatus statusFor(int i)
{
    return TarvelModel::VIStatus(1 + i % 4);
}

// count records of devices firstId, firstId + 1, ..., their results in turn.
QList<TarvelModel::VIRecordInfo> makeRecords(int64_t firstId, int count, int firstStatus = 0)
{
    QList<TarvelModel::VIRecordInfo> records;
    for (int i = 0; i < count; ++i)
        records << makeRecord(firstId + i, statusFor(firstStatus + i));
    return records;
}

QImage skinImage(const QString &name)
{
    return QImage(QStringLiteral("./Skin/%1/Kestrava/%2").arg(KvGUI::GetSkinVersion(), name))
        .convertToFormat(QImage::Format_ARGB32);
}

// The page's arrangement: the model, a proxy sorting by role 258, the table.
struct RecordList
{
    RecordList()
    {
        proxy.setSortRole(CVIRecordModel::SortRole);
        proxy.setSourceModel(&model);
        table.resize(770, 300);
        table.SetProxyModel(&proxy);
    }

    // Queues the records and makes the model's refresh step; true when the
    // step announced the new rows.
    bool add(const QList<TarvelModel::VIRecordInfo> &records)
    {
        QSignalSpy counted(&model, &CVIRecordModel::sgnRowCountChanged);
        for (const TarvelModel::VIRecordInfo &record : records)
            model.AddRecord(record);
        model.FlushPending();
        return counted.count() == 1;
    }

    TarvelModel::VIRecordInfo recordAt(int row) const
    {
        return proxy.index(row, 0)
            .data(CVIRecordModel::RecordRole)
            .value<TarvelModel::VIRecordInfo>();
    }
    QWidget *stateCell(int row) const { return table.indexWidget(proxy.index(row, 2)); }
    QWidget *operationCell(int row) const { return table.indexWidget(proxy.index(row, 4)); }

    // Every row's cells exist and show that row's record.
    bool cellsMatchRecords(QString *problem) const
    {
        for (int row = 0; row < proxy.rowCount(); ++row) {
            QWidget *pState = stateCell(row);
            QWidget *pOperation = operationCell(row);
            if (!pState || !pOperation) {
                *problem = QStringLiteral("row %1 has no cell widget").arg(row);
                return false;
            }
            const auto *pText = pState->findChild<QLabel *>(QStringLiteral("labelStateText"));
            const auto *pView = pOperation->findChild<QPushButton *>(QStringLiteral("btnView"));
            const TarvelModel::VIRecordInfo record = recordAt(row);
            const bool bSuccess = record.emStatus == TarvelModel::VIStatus_Success;
            if (!pText || pText->text() != CallResultText(record.emStatus) || !pView ||
                pView->isHidden() == bSuccess) {
                *problem = QStringLiteral("row %1 shows another record").arg(row);
                return false;
            }
        }
        return true;
    }

    CVIRecordModel model;
    QSortFilterProxyModel proxy;
    CVIRecordTableView table;
};

// A host's own delegate: taller rows, and a note of the columns it drew.
class HostDelegate : public QStyledItemDelegate
{
public:
    static constexpr int kRowHeight = 41;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painted.insert(index.column());
        QStyledItemDelegate::paint(painter, option, index);
    }

    mutable QSet<int> painted;
};

} // namespace

class tst_RecordsTable : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_host = std::make_unique<HostSandbox>(); }
    void cleanup() { m_host.reset(); }

    void cellsFollowTheResult_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("hideSwitch");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("viewShown");
        QTest::addColumn<bool>("callShown");

        for (const QString &skin : ShippedSkins()) {
            const QByteArray s = skin.toUtf8();
            QTest::newRow(s + " success") << skin << 1 << 0 << "list_on.png" << true << false;
            QTest::newRow(s + " success, switch 1")
                << skin << 1 << 1 << "list_on.png" << true << false;
            QTest::newRow(s + " failed") << skin << 2 << 0 << "list_off.png" << false << true;
            QTest::newRow(s + " missed") << skin << 3 << 0 << "list_off.png" << false << true;
            QTest::newRow(s + " rejected") << skin << 4 << 0 << "list_off.png" << false << true;
            QTest::newRow(s + " unknown") << skin << 9 << 0 << "list_off.png" << false << true;
            QTest::newRow(s + " missed, switch 1")
                << skin << 3 << 1 << "list_off.png" << false << false;
        }
    }

    void cellsFollowTheResult()
    {
        QFETCH(QString, skin);
        QFETCH(int, status);
        QFETCH(int, hideSwitch);
        QFETCH(QString, icon);
        QFETCH(bool, viewShown);
        QFETCH(bool, callShown);

        KestravaControl::setSkinVersion(skin);
        RecordList list;
        QCOMPARE(list.table.HideCallButton(), 1); // hidden until the page says otherwise
        list.table.SetHideCallButton(hideSwitch);
        QVERIFY(list.add({makeRecord(5, TarvelModel::VIStatus(status))}));

        QWidget *pState = list.stateCell(0);
        QVERIFY(pState);
        auto *pIcon = pState->findChild<QLabel *>(QStringLiteral("labelState"));
        auto *pText = pState->findChild<QLabel *>(QStringLiteral("labelStateText"));
        QVERIFY(pIcon && pText);
        const QPixmap shown = pIcon->pixmap(Qt::ReturnByValue);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32), skinImage(icon));
        QCOMPARE(pIcon->size(), QSize(16, 16));
        QCOMPARE(pText->text(), CallResultText(TarvelModel::VIStatus(status)));
        QCOMPARE(pText->alignment(), Qt::AlignCenter);

        QWidget *pOperation = list.operationCell(0);
        QVERIFY(pOperation);
        auto *pView = pOperation->findChild<QPushButton *>(QStringLiteral("btnView"));
        auto *pCall = pOperation->findChild<QPushButton *>(QStringLiteral("btnVideoIntercom"));
        QVERIFY(pView && pCall);
        QCOMPARE(!pView->isHidden(), viewShown);
        QCOMPARE(!pCall->isHidden(), callShown);
        QCOMPARE(pView->size(), QSize(18, 18));
        QVERIFY(pView->text().isEmpty() && pCall->text().isEmpty());
        // The look comes from the skin's style file, on each operation cell;
        // the table and the status cell take none.
        QFile css(QStringLiteral("./Skin/%1/Kestrava/VIRecordTableView.css").arg(skin));
        QVERIFY(css.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(pOperation->styleSheet(), QString::fromUtf8(css.readAll()));
        QVERIFY(pOperation->styleSheet().contains(QLatin1String("#btnVideoIntercom")));
        QVERIFY(list.table.styleSheet().isEmpty());
        QVERIFY(pState->styleSheet().isEmpty());
    }

    void buttonsHandOnTheirRow()
    {
        RecordList list;
        list.table.SetHideCallButton(0);
        QVERIFY(list.add({makeRecord(11, TarvelModel::VIStatus_Success),
                          makeRecord(12, TarvelModel::VIStatus_Missed),
                          makeRecord(13, TarvelModel::VIStatus_Success)}));
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table));

        QSignalSpy viewed(&list.table, &CVIRecordTableView::sgnViewClicked);
        QSignalSpy called(&list.table, &CVIRecordTableView::sgnVIClicked);

        // Rows, newest on top: 13, 12, 11.
        auto *pView = list.operationCell(2)->findChild<QPushButton *>(QStringLiteral("btnView"));
        QTest::mouseClick(pView, Qt::LeftButton);
        QCOMPARE(viewed.count(), 1);
        QCOMPARE(viewed.at(0).at(0).value<TarvelModel::VIRecordInfo>().nDevUniqueID, int64_t(11));
        QCOMPARE(called.count(), 0);

        auto *pCall =
            list.operationCell(1)->findChild<QPushButton *>(QStringLiteral("btnVideoIntercom"));
        QTest::mouseClick(pCall, Qt::LeftButton);
        QCOMPARE(called.count(), 1);
        QCOMPARE(called.at(0).at(0).value<int64_t>(), int64_t(12));
        QCOMPARE(viewed.count(), 1);
    }

    void columnsShareTheWidthBeyondTheBase_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("extra");
        QTest::newRow("narrow") << 500 << 0;
        QTest::newRow("threshold") << 770 << 0;
        QTest::newRow("a little wider") << 774 << 0;
        QTest::newRow("wide") << 1020 << 50;
        QTest::newRow("wider, rounded down") << 1024 << 50;
    }

    void columnsShareTheWidthBeyondTheBase()
    {
        QFETCH(int, width);
        QFETCH(int, extra);
        RecordList list;
        list.table.resize(width, 300);
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table));
        const QList<int> base = {180, 200, 150, 115, 105};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(list.table.columnWidth(column), base.at(column) + extra);
        // The header stretches its last section over what is left.
        QVERIFY(list.table.columnWidth(4) >= base.at(4) + extra);
    }

    void cellsFollowTheirRowsAcrossFlushes()
    {
        RecordList list;
        list.table.SetHideCallButton(0);
        QVERIFY(list.add(makeRecords(100, 100)));
        QString problem;
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));

        // One more at the top pushes the oldest out; the cells move with
        // their rows and the new row gets its own.
        QVERIFY(list.add({makeRecord(500, TarvelModel::VIStatus_Success)}));
        QCOMPARE(list.proxy.rowCount(), 100);
        QCOMPARE(list.recordAt(0).nDevUniqueID, int64_t(500));
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));
        // No cell is left behind beside the rows' own.
        QTRY_COMPARE_WITH_TIMEOUT(
            list.table.viewport()->findChildren<QLabel *>(QStringLiteral("labelStateText")).size(),
            100, 2000);

        // More than a list at once resets the rows.
        QVERIFY(list.add(makeRecords(1000, 130, 1)));
        QCOMPARE(list.recordAt(0).nDevUniqueID, int64_t(1129));
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));
    }

    void cellsOfLeavingRowsServeTheNewRows_data()
    {
        QTest::addColumn<int>("arriving");
        QTest::newRow("a full list at once resets the rows") << 100;
        QTest::newRow("some push the oldest out") << 30;
    }

    // A flush that replaces rows hands the leaving rows' cells to the new
    // rows instead of building new ones; a cell that waits for a row is not
    // shown anywhere.
    void cellsOfLeavingRowsServeTheNewRows()
    {
        QFETCH(int, arriving);
        RecordList list;
        list.table.SetHideCallButton(0);
        QVERIFY(list.add(makeRecords(100, 100)));
        const auto cellsShown = [&list] {
            QSet<QWidget *> cells;
            for (int row = 0; row < list.proxy.rowCount(); ++row)
                cells << list.stateCell(row) << list.operationCell(row);
            return cells;
        };
        const QSet<QWidget *> before = cellsShown();
        QCOMPARE(before.size(), 200);

        QVERIFY(list.add(makeRecords(1000, arriving, 1)));
        QCOMPARE(list.recordAt(0).nDevUniqueID, int64_t(1000 + arriving - 1));
        QString problem;
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));
        QCOMPARE(cellsShown(), before);
        for (QWidget *pCell : before)
            QVERIFY(pCell->isVisibleTo(list.table.viewport()));

        // Rows that leave with no rows to follow keep their cells out of sight.
        list.model.RemoveRecords(0, 9);
        QCOMPARE(list.proxy.rowCount(), 90);
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));
        int shown = 0;
        for (QWidget *pCell : before)
            shown += pCell->isVisibleTo(list.table.viewport()) ? 1 : 0;
        QCOMPARE(shown, 180);
    }

    void aSpareCellComesBackAsANewOne_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("laterFlush"); // else the flush that parks it reuses it
        for (const QString &skin : ShippedSkins()) {
            QTest::newRow(qPrintable(skin + ", the same flush")) << skin << false;
            QTest::newRow(qPrintable(skin + ", a later flush")) << skin << true;
        }
    }

    // A row leaves while its view button is held down: the cell that serves
    // a new row afterwards looks as a new cell of that row does, and the
    // release completes no click, neither for the old row nor the new one.
    void aSpareCellComesBackAsANewOne()
    {
        QFETCH(QString, skin);
        QFETCH(bool, laterFlush);
        KestravaControl::setSkinVersion(skin);
        RecordList list;
        list.table.SetHideCallButton(0);
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table));
        QVERIFY(list.add(makeRecords(1, 100)));
        QCOMPARE(list.recordAt(99).emStatus, TarvelModel::VIStatus_Success);
        QSignalSpy viewed(&list.table, &CVIRecordTableView::sgnViewClicked);
        QSignalSpy called(&list.table, &CVIRecordTableView::sgnVIClicked);

        QWidget *pHeld = list.operationCell(99);
        auto *pView = pHeld->findChild<QPushButton *>(QStringLiteral("btnView"));
        QVERIFY(pView && !pView->isHidden());
        QTest::mousePress(pView, Qt::LeftButton);
        QVERIFY(pView->isDown());

        const TarvelModel::VIRecordInfo arriving = makeRecord(500, TarvelModel::VIStatus_Success);
        if (laterFlush) {
            // The button is out of sight when the mouse comes up: the
            // release goes to what is under it.
            list.model.RemoveRecords(99, 99);
            QTest::mouseRelease(list.table.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(list.add({arriving}));
        } else {
            QVERIFY(list.add({arriving}));
            QTest::mouseRelease(pView, Qt::LeftButton);
        }
        QCOMPARE(list.operationCell(0), pHeld); // the spare serves the new row
        QCOMPARE(list.recordAt(0).nDevUniqueID, arriving.nDevUniqueID);
        QCOMPARE(viewed.count(), 0);
        QCOMPARE(called.count(), 0);
        QVERIFY(!pView->isDown());

        RecordList fresh;
        fresh.table.SetHideCallButton(0);
        fresh.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh.table));
        // The same rows, all in new cells.
        QVERIFY(fresh.add(makeRecords(2, 99, 1) << arriving));
        QWidget *pNew = fresh.operationCell(0);
        QVERIFY(pNew && pNew != pHeld);
        // Both laid out in their rows, beside a scroll bar.
        QTRY_VERIFY_WITH_TIMEOUT(list.table.verticalScrollBar()->isVisible(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(fresh.table.verticalScrollBar()->isVisible(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(pHeld->geometry(), list.table.visualRect(list.proxy.index(0, 4)),
                                  2000);
        QTRY_COMPARE_WITH_TIMEOUT(pNew->geometry(), fresh.table.visualRect(fresh.proxy.index(0, 4)),
                                  2000);
        QCOMPARE(pHeld->size(), pNew->size());
        QCOMPARE(pHeld->grab().toImage(), pNew->grab().toImage());

        // It acts for its new row as a new cell would.
        QTest::mouseClick(pView, Qt::LeftButton);
        QCOMPARE(viewed.count(), 1);
        QCOMPARE(viewed.at(0).at(0).value<TarvelModel::VIRecordInfo>().nDevUniqueID,
                 arriving.nDevUniqueID);
    }

    // The host's style file is written for one operation cell: a bare rule
    // in it styles that cell and its buttons, not the table, its header or
    // its scroll bars.
    void aHostStyleFileStylesOnlyTheOperationCells()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString skin = QStringLiteral("BareRules");
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Skin/%1/Kestrava").arg(skin)));
        QFile css(
            folder.filePath(QStringLiteral("Skin/%1/Kestrava/VIRecordTableView.css").arg(skin)));
        QVERIFY(css.open(QIODevice::WriteOnly | QIODevice::Text));
        css.write("QWidget { background: rgb(255, 0, 0); }\n"
                  "QPushButton { background: rgb(0, 255, 0); border: none; }\n");
        css.close();
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
        KestravaControl::setSkinVersion(skin);

        RecordList list;
        list.table.SetHideCallButton(0);
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table));
        QVERIFY(list.add(makeRecords(1, 100)));
        QTRY_VERIFY_WITH_TIMEOUT(list.table.verticalScrollBar()->isVisible(), 2000);

        const auto holds = [](const QImage &image, QRgb colour) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                        return true;
            return false;
        };
        const QRgb red = qRgb(255, 0, 0);
        const QRgb green = qRgb(0, 255, 0);
        const QImage cell = list.operationCell(1)->grab().toImage();
        QVERIFY(holds(cell, red));
        QVERIFY(holds(cell, green));
        QVERIFY(!holds(list.table.header()->grab().toImage(), red));
        QVERIFY(!holds(list.table.verticalScrollBar()->grab().toImage(), red));
        QVERIFY(!holds(list.stateCell(1)->grab().toImage(), red));
        QVERIFY(list.table.styleSheet().isEmpty());
    }

    // A delegate that the host gives its view keeps drawing and sizing every
    // column, the cell columns included, and the cells of leaving rows still
    // serve the new rows.
    void theHostsDelegateKeepsItsPart()
    {
        RecordList list;
        HostDelegate host;
        list.table.setItemDelegate(&host);
        list.table.SetHideCallButton(0);
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table));
        QVERIFY(list.add(makeRecords(100, 100)));
        QSet<QWidget *> before;
        for (int row = 0; row < list.proxy.rowCount(); ++row)
            before << list.stateCell(row) << list.operationCell(row);

        host.painted.clear();
        list.table.grab();
        QCOMPARE(host.painted, (QSet<int>{0, 1, 2, 3, 4}));
        QCOMPARE(list.table.visualRect(list.proxy.index(0, 4)).height(), HostDelegate::kRowHeight);

        QVERIFY(list.add(makeRecords(1000, 30, 1)));
        QSet<QWidget *> after;
        for (int row = 0; row < list.proxy.rowCount(); ++row)
            after << list.stateCell(row) << list.operationCell(row);
        QCOMPARE(after, before);
        QString problem;
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));
    }

    void existingCellsFollowTheSkinAndTheSwitch_data()
    {
        QTest::addColumn<bool>("skinChange"); // else the call-back switch changes
        QTest::newRow("skin") << true;
        QTest::newRow("call-back switch") << false;
    }

    // Cells made before the skin or the call-back switch changes follow the
    // change with the next flush, as the cells made then do.
    void existingCellsFollowTheSkinAndTheSwitch()
    {
        QFETCH(bool, skinChange);
        KestravaControl::setSkinVersion(QStringLiteral("DustyBlue"));
        RecordList list;
        QVERIFY(list.add({makeRecord(1, TarvelModel::VIStatus_Missed)}));
        if (skinChange)
            KestravaControl::setSkinVersion(QStringLiteral("White"));
        else
            list.table.SetHideCallButton(0);
        QVERIFY(list.add({makeRecord(2, TarvelModel::VIStatus_Missed)}));

        for (int row = 0; row < 2; ++row) {
            auto *pIcon = list.stateCell(row)->findChild<QLabel *>(QStringLiteral("labelState"));
            QVERIFY(pIcon);
            QCOMPARE(
                pIcon->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                skinImage(QStringLiteral("list_off.png")));
            auto *pCall = list.operationCell(row)->findChild<QPushButton *>(
                QStringLiteral("btnVideoIntercom"));
            QVERIFY(pCall);
            QCOMPARE(!pCall->isHidden(), !skinChange);
        }
        QFile css(QStringLiteral("./Skin/%1/Kestrava/VIRecordTableView.css")
                      .arg(KvGUI::GetSkinVersion()));
        QVERIFY(css.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString sheet = QString::fromUtf8(css.readAll());
        for (int row = 0; row < 2; ++row)
            QCOMPARE(list.operationCell(row)->styleSheet(), sheet);
    }

    void sortedRowsKeepTheirCells()
    {
        RecordList list;
        list.table.SetHideCallButton(0);
        QVERIFY(list.add(makeRecords(100, 12)));
        list.table.sortByColumn(2, Qt::DescendingOrder);
        QString problem;
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));

        // The model removes by its own rows, which the sorted view shows
        // elsewhere; the other rows must keep their cells.
        list.model.RemoveRecord(0);
        list.model.RemoveRecords(3, 5);
        QCOMPARE(list.proxy.rowCount(), 8);
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));

        QVERIFY(list.add({makeRecord(900, TarvelModel::VIStatus_Reject)}));
        QVERIFY2(list.cellsMatchRecords(&problem), qPrintable(problem));
    }

    void aModelShownDirectlyGetsCells()
    {
        CVIRecordModel model;
        CVIRecordTableView table;
        table.setModel(&model);
        QSignalSpy counted(&model, &CVIRecordModel::sgnRowCountChanged);
        model.AddRecord(makeRecord(1, TarvelModel::VIStatus_Failed));
        model.FlushPending();
        QCOMPARE(counted.count(), 1);
        QVERIFY(table.indexWidget(model.index(0, 2)));
        QVERIFY(table.indexWidget(model.index(0, 4)));
    }

    void toolTipStaysWhileTheMouseRests_data()
    {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("shown");
        QTest::newRow("time") << std::string("Gate 1") << 0 << true;
        QTest::newRow("name") << std::string("Gate 1") << 1 << true;
        QTest::newRow("duration") << std::string("Gate 1") << 3 << true;
        QTest::newRow("status") << std::string("Gate 1") << 2 << false;
        QTest::newRow("operation") << std::string("Gate 1") << 4 << false;
        QTest::newRow("bold markup") << std::string("<b>Exit</b>") << 1 << true;
        QTest::newRow("image markup") << std::string("<img src=\"/etc/hostname\">") << 1 << true;
        QTest::newRow("escaped text") << std::string("Gate &lt;1&gt; & Co") << 1 << true;
    }

    // A tool tip of the list shows the cell's text as written and stays
    // while the mouse rests on the cell.
    void toolTipStaysWhileTheMouseRests()
    {
        QFETCH(std::string, name);
        QFETCH(int, column);
        QFETCH(bool, shown);
        RecordList list;
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table));
        TarvelModel::VIRecordInfo record = makeRecord(7, TarvelModel::VIStatus_Success);
        record.strDevName = name;
        QVERIFY(list.add({record}));
        HideToolTipNow();
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);

        const QModelIndex index = list.proxy.index(0, column);
        const QPoint at = list.table.visualRect(index).center();
        QHelpEvent rest(QEvent::ToolTip, at, list.table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.table.viewport(), &rest);
        if (!shown) {
            QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());
            return;
        }
        const QString text = index.data().toString();
        QVERIFY(!text.isEmpty());
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(shownText(QToolTip::text()), text);
        // A second of rest (the model's refresh tick, and what it queues):
        // the tip is still there.
        QCOMPARE(DeliverDueTicks(&list.model, 1000), 1);
        QTest::qWait(0);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(shownText(QToolTip::text()), text);
        QToolTip::hideText();
    }

    void anotherListTakesOverTheTable()
    {
        RecordList list;
        CVIRecordModel other;
        QSortFilterProxyModel otherProxy;
        otherProxy.setSortRole(CVIRecordModel::SortRole);
        otherProxy.setSourceModel(&other);
        QSignalSpy counted(&other, &CVIRecordModel::sgnRowCountChanged);
        other.AddRecord(makeRecord(7, TarvelModel::VIStatus_Missed));
        other.FlushPending();
        QCOMPARE(counted.count(), 1);

        list.table.SetProxyModel(&otherProxy);
        QCOMPARE(list.table.model(), &otherProxy);
        QVERIFY(list.table.indexWidget(otherProxy.index(0, 2))); // cells of the rows it has

        // The first list no longer reaches the table.
        QVERIFY(list.add({makeRecord(1, TarvelModel::VIStatus_Success),
                          makeRecord(2, TarvelModel::VIStatus_Success)}));
        QVERIFY(!list.table.indexWidget(otherProxy.index(1, 2)));
        const auto *pText = list.table.indexWidget(otherProxy.index(0, 2))
                                ->findChild<QLabel *>(QStringLiteral("labelStateText"));
        QCOMPARE(pText->text(), CallResultText(TarvelModel::VIStatus_Missed));
    }

private:
    std::unique_ptr<HostSandbox> m_host;
};

QTEST_MAIN(tst_RecordsTable)
#include "tst_records_table.moc"
