// The live call-record model: queued records reach the rows only at the
// refresh tick, newest on top, at most 100 rows; removal is announced before
// the rows go; the status column sorts by result number.
#include <HostSandbox.h>
#include <TimerTicks.h>

#include <CVIRecordModel.h>
#include <TalkTimeSpan.h>

#include <QDateTime>
#include <QSortFilterProxyModel>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// The values follow from the id, and cellsShowTheRecord relies on that: id 7 gives the name Gate 7
// and the begin time 1700000007.
TarvelModel::VIRecordInfo makeRecord(int64_t id,
                                     TarvelModel::VIStatus status = TarvelModel::VIStatus_Success,
                                     int64_t talkSeconds = 0)
{
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = id;
    record.nBeginTime = 1700000000 + id;
    record.strDevName = "Gate " + std::to_string(id);
    record.emStatus = status;
    record.nTalkTime = talkSeconds;
    return record;
}

// Takes the general model type so that it also reads through a sorting proxy, which passes the
// record role on to the source model.
int64_t idAt(const QAbstractItemModel &model, int row)
{
    return model.index(row, 0)
        .data(CVIRecordModel::RecordRole)
        .value<TarvelModel::VIRecordInfo>()
        .nDevUniqueID;
}

// What the model announced, in order, with the row count at the moment of
// each announcement.
struct Announcement
{
    // Either remove or count, after the signal it came from.
    QString what;
    // For a removal this is the first row and end the last, both included. For a count, both
    // fields hold the announced number of rows.
    int begin;
    int end;
    // Read inside the signal handler, so it tells whether the rows had already changed when
    // listeners were called.
    int rowsAtSignal;
};

// Writes two signals of one model into a single list, which keeps their relative order; separate
// signal spies would lose it. Create it after the setup rows are in, or their announcements are
// recorded as well.
class Recorder
{
public:
    explicit Recorder(CVIRecordModel *model)
    {
        // The context object is the receiver, so the connection ends with it. The lambda holds a
        // pointer to the recorder and must not run after that.
        QObject::connect(model, &CVIRecordModel::sgnRowsRemove, &m_context,
                         [this, model](int b, int e) {
                             list.append({QStringLiteral("remove"), b, e, model->rowCount()});
                         });
        QObject::connect(model, &CVIRecordModel::sgnRowCountChanged, &m_context,
                         [this, model](int n) {
                             list.append({QStringLiteral("count"), n, n, model->rowCount()});
                         });
    }
    // Declared before the context object and therefore destroyed after it, so no handler can reach
    // a list that is already gone.
    QList<Announcement> list;

private:
    QObject m_context; // the connections end with the recorder
};

// Shows rows ids count..1 from the top at once, as if they had been added
// one by one and refreshed; the tick-driven road has its own cases.
bool showRows(CVIRecordModel &model, int count, int64_t firstId = 1)
{
    // AppendPendingRecords adds below the existing rows, so the loop runs from the highest id
    // down: a count of 3 appends 3, 2, 1 and leaves 3 on top. A count of zero is allowed and
    // leaves the model empty.
    QList<TarvelModel::VIRecordInfo> records;
    for (int i = count - 1; i >= 0; --i)
        records.append(makeRecord(firstId + i));
    model.AppendPendingRecords(records);
    // True only if the model was empty before, as the whole row count is compared.
    return model.rowCount() == count;
}

// Puts one record into a model at once.
bool showRecord(CVIRecordModel &model, const TarvelModel::VIRecordInfo &record)
{
    // Like showRows, this reports success only for a model that was empty before.
    model.AppendPendingRecords({record});
    return model.rowCount() == 1;
}

} // namespace

class tst_RecordsModel : public QObject
{
    Q_OBJECT

private slots:
    // A new sandbox for each test row, since the tests build their models under it.
    void init() { m_host = std::make_unique<HostSandbox>(); }
    void cleanup() { m_host.reset(); }

    // Adding puts a record in a queue and nothing more; the rows and the count signal come with
    // the refresh step.
    void nothingIsShownBeforeTheTick()
    {
        CVIRecordModel model;
        QSignalSpy counted(&model, &CVIRecordModel::sgnRowCountChanged);
        model.AddRecord(makeRecord(1));
        model.AddRecord(makeRecord(2));
        model.AddRecord(makeRecord(3));
        // Running the event loop once proves that AddRecord has not posted a refresh of its own.
        // The model's one-second timer is not due this early.
        QCoreApplication::processEvents();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(counted.count(), 0);
        model.FlushPending();
        // Three records cause a single announcement, and its argument is the new total of rows,
        // not the number added by each call.
        QCOMPARE(counted.count(), 1);
        QCOMPARE(counted.at(0).at(0).toInt(), 3);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(idAt(model, 0), int64_t(3));
        QCOMPARE(idAt(model, 2), int64_t(1));
    }

    // The model's own coarse 1000 ms timer makes the refresh step; a tick of
    // any other timer shows nothing.
    void theRefreshTimerTicksEverySecond()
    {
        CVIRecordModel model;
        // Finding the model's own timer lets the test deliver the tick directly instead of waiting
        // for it.
        const QList<QAbstractEventDispatcher::TimerInfo> timers = OwnTimers(&model);
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.at(0).interval, 1000);
        QCOMPARE(timers.at(0).timerType, Qt::CoarseTimer);

        QSignalSpy counted(&model, &CVIRecordModel::sgnRowCountChanged);
        model.AddRecord(makeRecord(1));
        model.AddRecord(makeRecord(2));
        // An id that belongs to no timer of this model; the queue must be left as it is.
        DeliverTick(&model, timers.at(0).timerId + 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(counted.count(), 0);
        DeliverTick(&model, timers.at(0).timerId);
        QCOMPARE(counted.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(idAt(model, 0), int64_t(2));
    }

    void aTickWithoutRecordsAnnouncesNothing()
    {
        CVIRecordModel model;
        // Starts with two rows on show, so a refresh that rebuilt the list for nothing would be
        // noticed.
        QVERIFY(showRows(model, 2));
        QSignalSpy counted(&model, &CVIRecordModel::sgnRowCountChanged);
        QSignalSpy removed(&model, &CVIRecordModel::sgnRowsRemove);
        // A reset would also make attached views drop their selection, so an idle tick must not
        // cause one.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Two steps with an empty queue, from the timer and called directly.
        const QList<QAbstractEventDispatcher::TimerInfo> timers = OwnTimers(&model);
        QCOMPARE(timers.size(), 1);
        DeliverTick(&model, timers.at(0).timerId);
        model.FlushPending();
        QCOMPARE(counted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.rowCount(), 2);
    }

    void flushKeepsTheNewestHundred_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("removeBegin"); // -2: no removal announced
        QTest::addColumn<int>("removeEnd");
        QTest::addColumn<int>("rows");

        QTest::newRow("room for all") << 5 << 3 << -2 << -2 << 8;
        // 97 and 3 reach the limit without passing it, so nothing is removed.
        QTest::newRow("exactly full") << 97 << 3 << -2 << -2 << 100;
        QTest::newRow("full list, one new") << 100 << 1 << 99 << 99 << 100;
        // 30 and 80 exceed the limit by ten, and the ten bottom rows, 20 to 29, hold the oldest
        // records.
        QTest::newRow("30 shown, 80 queued") << 30 << 80 << 20 << 29 << 100;
        // The queue alone fills the list, so every old row goes, and the fifty oldest queued
        // records are dropped unseen.
        QTest::newRow("150 queued over 10") << 10 << 150 << 0 << 9 << 100;
        // The end row compares like one that reaches exactly 100, yet a removal is announced: a
        // queue of a hundred or more replaces the whole list, and with nothing shown the range is
        // 0 to -1.
        QTest::newRow("100 queued over none") << 0 << 100 << 0 << -1 << 100;
    }

    void flushKeepsTheNewestHundred()
    {
        QFETCH(int, shown);
        QFETCH(int, queued);
        QFETCH(int, removeBegin);
        QFETCH(int, removeEnd);
        QFETCH(int, rows);

        CVIRecordModel model;
        // The old rows go in through the append path, so the queue is still empty when the
        // recorder starts.
        QVERIFY(showRows(model, shown, 1));
        Recorder recorder(&model);
        const int64_t firstQueued = 1000;
        for (int i = 0; i < queued; ++i)
            model.AddRecord(makeRecord(firstQueued + i));
        // Nothing may be announced while records are only being queued.
        QVERIFY(recorder.list.isEmpty());
        model.FlushPending();
        QVERIFY(!recorder.list.isEmpty());
        QCOMPARE(recorder.list.last().what, QStringLiteral("count"));

        // The removal comes first, while the old rows are all still there;
        // the new row count comes last.
        if (removeBegin == -2) {
            // Without a removal, the count is the sole announcement.
            QCOMPARE(recorder.list.size(), 1);
        } else {
            QCOMPARE(recorder.list.size(), 2);
            QCOMPARE(recorder.list.at(0).what, QStringLiteral("remove"));
            QCOMPARE(recorder.list.at(0).begin, removeBegin);
            QCOMPARE(recorder.list.at(0).end, removeEnd);
            // The old row count at this point shows that listeners can still look at the rows
            // about to go.
            QCOMPARE(recorder.list.at(0).rowsAtSignal, shown);
        }
        QCOMPARE(recorder.list.last().begin, rows);
        QCOMPARE(model.rowCount(), rows);

        // Newest on top: the queue reversed, then what is left of the old rows.
        const int newShown = std::min(queued, 100);
        // With 150 queued, rows 0 to 99 hold ids 1149 down to 1050.
        for (int row = 0; row < newShown; ++row)
            QCOMPARE(idAt(model, row), firstQueued + queued - 1 - row);
        // With 30 shown and 80 queued, rows 80 to 99 hold ids 30 down to 11. When the queue fills
        // the list, this loop does not run.
        for (int row = newShown; row < rows; ++row)
            QCOMPARE(idAt(model, row), int64_t(shown - (row - newShown)));
    }

    void cellsShowTheRecord_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("display");

        // Built with the same local-time conversion as the cell, so the test passes in any time
        // zone.
        const QString time = QDateTime::fromSecsSinceEpoch(1700000007)
                                 .toLocalTime()
                                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QTest::newRow("time") << 0 << QVariant(time);
        QTest::newRow("name") << 1 << QVariant(QStringLiteral("Gate 7"));
        // Status and operation cells give no text, so their expected value is an invalid variant.
        QTest::newRow("status") << 2 << QVariant();
        // 3725 seconds is 1 hour, 2 minutes and 5 seconds. The expected text comes from the shared
        // formatter, so the test does not fix its layout.
        QTest::newRow("elapsed") << 3 << QVariant(FormatTalkTime(MakeTalkTimeSpan(3725)));
        QTest::newRow("operation") << 4 << QVariant();
    }

    void cellsShowTheRecord()
    {
        QFETCH(int, column);
        QFETCH(QVariant, display);

        CVIRecordModel model;
        // Id 7 matches the name and time in the data rows, and the talk time matches the elapsed
        // one.
        QVERIFY(showRecord(model, makeRecord(7, TarvelModel::VIStatus_Reject, 3725)));

        const QModelIndex index = model.index(0, column);
        QCOMPARE(index.data(Qt::DisplayRole), display);
        // 132 is Qt::AlignCenter, and 33 on the next line is selectable (1) plus enabled (32),
        // without the editable flag.
        QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), 132);
        QCOMPARE(model.flags(index), Qt::ItemFlags(33));
        QVERIFY(!model.setData(index, QStringLiteral("x"), Qt::EditRole));
        // Read again after the refused write, to show that the record was not changed in spite of
        // the false result.
        QCOMPARE(index.data(Qt::DisplayRole), display);
        const auto record =
            index.data(CVIRecordModel::RecordRole).value<TarvelModel::VIRecordInfo>();
        QCOMPARE(record.nDevUniqueID, int64_t(7));
        QCOMPARE(record.nTalkTime, int64_t(3725));
        // A role the model does not know must give an invalid value, not fall through to the
        // record or the text.
        QVERIFY(!index.data(Qt::UserRole + 5).isValid());
        QVERIFY(!model.index(0, column).data(Qt::DecorationRole).isValid());

        // The status column has no text to sort by, so its sort role gives the status itself.
        // Other columns sort by what they display; for the operation column both values are
        // invalid.
        const QVariant sort = index.data(CVIRecordModel::SortRole);
        if (column == 2)
            QCOMPARE(sort.value<TarvelModel::VIStatus>(), TarvelModel::VIStatus_Reject);
        else
            QCOMPARE(sort, display);
    }

    void shapeAndHeaders()
    {
        CVIRecordModel model;
        QVERIFY(showRecord(model, makeRecord(1)));
        // A valid cell serves as parent here: it must report no rows and no columns, since this is
        // a table and not a tree.
        const QModelIndex cell = model.index(0, 0);
        QCOMPARE(model.rowCount(cell), 0);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.columnCount(cell), 0);
        QVERIFY(!model.parent(cell).isValid());
        // Row 1 does not exist, so index() gives an invalid index, and reading from that yields no
        // record.
        QVERIFY(!model.index(1, 0).data(CVIRecordModel::RecordRole).isValid());

        const QStringList headers = {"Occur Time", "Device Name", "VideoIntercom Status",
                                     "VideoIntercom Elapsed Time", "Operation"};
        for (int section = 0; section < 5; ++section) {
            QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
            QCOMPARE(model.headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 132);
        }
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1); // the base class's row number
    }

    // Each record's id equals its status number, so the sorted ids show directly how the statuses
    // were ordered.
    void statusColumnSortsByResultNumber()
    {
        CVIRecordModel model;
        QSortFilterProxyModel proxy;
        proxy.setSortRole(CVIRecordModel::SortRole);
        proxy.setSourceModel(&model);
        // 10 would come before 2 if the numbers were compared as bare text.
        for (int status : {4, 10, 2, 1, 3})
            model.AddRecord(makeRecord(status, TarvelModel::VIStatus(status)));
        // One refresh brings in the five records, newest on top: 3, 1, 2, 10, 4. That is not the
        // sorted order, so the proxy has work to do.
        model.FlushPending();
        QCOMPARE(model.rowCount(), 5);

        proxy.sort(2, Qt::AscendingOrder);
        QList<int64_t> order;
        // The ids are read through the proxy; the source model keeps its own order.
        for (int row = 0; row < proxy.rowCount(); ++row)
            order << idAt(proxy, row);
        QCOMPARE(order, (QList<int64_t>{1, 2, 3, 4, 10}));
    }

    void toolTipShowsTheCellText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("shown");
        QTest::newRow("time") << 0 << true;
        QTest::newRow("name") << 1 << true;
        // A cell without text offers no tip at all, rather than an empty one.
        QTest::newRow("status") << 2 << false;
        QTest::newRow("elapsed") << 3 << true;
        QTest::newRow("operation") << 4 << false;
    }

    void toolTipShowsTheCellText()
    {
        QFETCH(int, column);
        QFETCH(bool, shown);
        CVIRecordModel model;
        QVERIFY(showRecord(model, makeRecord(7, TarvelModel::VIStatus_Success, 61)));
        const QModelIndex index = model.index(0, column);
        // The tip is the view's to show; the model only gives the text.
        if (shown)
            QCOMPARE(index.data(Qt::ToolTipRole).toString(), index.data().toString());
        else
            QVERIFY(!index.data(Qt::ToolTipRole).isValid());
    }

    // The rows refer to a list of five with ids 5 to 1 from the top, so row n holds id 5 - n.
    void removeRecordsClampsTheRange_data()
    {
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("removeBegin"); // -2: nothing announced
        QTest::addColumn<int>("removeEnd");
        QTest::addColumn<QList<int64_t>>("left");

        // Both ends are included: rows 1 and 2 hold ids 4 and 3, which leaves 5, 2, 1.
        QTest::newRow("middle") << 1 << 2 << 1 << 2 << QList<int64_t>{5, 2, 1};
        // The end is cut back to the last row, 4, and the announcement carries the corrected
        // range, not the one asked for.
        QTest::newRow("end beyond") << 3 << 40 << 3 << 4 << QList<int64_t>{5, 4, 3};
        // The begin is raised to 0, so only the top row goes.
        QTest::newRow("negative begin") << -3 << 0 << 0 << 0 << QList<int64_t>{4, 3, 2, 1};
        QTest::newRow("all of it") << -1 << 99 << 0 << 4 << QList<int64_t>{};
        QTest::newRow("wholly beyond") << 7 << 9 << -2 << -2 << QList<int64_t>{5, 4, 3, 2, 1};
        // A range whose end lies before its begin is ignored; the two are not swapped.
        QTest::newRow("reversed") << 3 << 1 << -2 << -2 << QList<int64_t>{5, 4, 3, 2, 1};
    }

    void removeRecordsClampsTheRange()
    {
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(int, removeBegin);
        QFETCH(int, removeEnd);
        QFETCH(QList<int64_t>, left);

        CVIRecordModel model;
        QVERIFY(showRows(model, 5));
        Recorder recorder(&model);
        // Qt's own signal for finished removals, so a view gets the change as one block of rows.
        // The model's sgnRowsRemove comes before it.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.RemoveRecords(begin, end);

        if (removeBegin == -2) {
            QVERIFY(recorder.list.isEmpty());
            QCOMPARE(removed.count(), 0);
        } else {
            QCOMPARE(recorder.list.size(), 1); // no row-count announcement
            QCOMPARE(recorder.list.at(0).begin, removeBegin);
            QCOMPARE(recorder.list.at(0).end, removeEnd);
            // All five rows are still present when the removal is announced, just as in a refresh.
            QCOMPARE(recorder.list.at(0).rowsAtSignal, 5);
            QCOMPARE(removed.count(), 1);
        }
        QList<int64_t> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids << idAt(model, row);
        QCOMPARE(ids, left);
    }

    void removeOneAndAllRecords()
    {
        CVIRecordModel model;
        model.RemoveAllRecords(); // nothing to remove, nothing announced
        QVERIFY(showRows(model, 3));
        Recorder recorder(&model);
        // Takes the middle row out of 3, 2, 1, so the row below moves up and id 1 is now at row 1.
        model.RemoveRecord(1);
        QCOMPARE(idAt(model, 0), int64_t(3));
        QCOMPARE(idAt(model, 1), int64_t(1));
        QCOMPARE(model.GetRecordAt(1)->nDevUniqueID, int64_t(1));
        // Two rows are left, so index 2 is already past the end and gives a null pointer, as a
        // negative index does.
        QVERIFY(!model.GetRecordAt(2));
        QVERIFY(!model.GetRecordAt(-1));
        model.RemoveAllRecords();
        QCOMPARE(model.rowCount(), 0);
        // One entry for the single removal and one for the removal of the rest. No row count is
        // announced by either call.
        QCOMPARE(recorder.list.size(), 2);
        QCOMPARE(recorder.list.at(1).begin, 0);
        QCOMPARE(recorder.list.at(1).end, 1);
        QCOMPARE(recorder.list.at(1).rowsAtSignal, 2);

        QSignalSpy counted(&model, &CVIRecordModel::sgnRowCountChanged);
        // A caller that wants the count announced after a removal asks for it here; the signal is
        // sent even for an empty model.
        model.NotifyRowCount();
        QCOMPARE(counted.count(), 1);
        QCOMPARE(counted.at(0).at(0).toInt(), 0);
    }

    void appendPendingRecordsAddsBelow_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("appended");
        QTest::addColumn<int>("removeBegin");
        QTest::addColumn<int>("removeEnd");
        QTest::addColumn<int64_t>("firstId");
        QTest::addColumn<int64_t>("lastId");

        // Shown rows are ids shown..1 from the top; appended ids start at 1000.
        QTest::newRow("room") << 3 << 2 << -2 << -2 << int64_t(3) << int64_t(1001);
        // 99 and 3 exceed the limit by two. Unlike a refresh, appending drops rows from the top:
        // ids 99 and 98 go, 97 becomes the first row and the newly appended 1002 the last.
        QTest::newRow("overflow drops the top")
            << 99 << 3 << 0 << 1 << int64_t(97) << int64_t(1002);
        // More is appended than the list can hold, so the four old rows go, and of the 120 records
        // the last hundred stay, ids 1020 to 1119.
        QTest::newRow("more than a list") << 4 << 120 << 0 << 3 << int64_t(1020) << int64_t(1119);
    }

    void appendPendingRecordsAddsBelow()
    {
        QFETCH(int, shown);
        QFETCH(int, appended);
        QFETCH(int, removeBegin);
        QFETCH(int, removeEnd);
        QFETCH(int64_t, firstId);
        QFETCH(int64_t, lastId);

        CVIRecordModel model;
        QVERIFY(showRows(model, shown));
        // The records keep the order in which they are given, so the last one appended ends up in
        // the bottom row.
        QList<TarvelModel::VIRecordInfo> records;
        for (int i = 0; i < appended; ++i)
            records << makeRecord(1000 + i);
        // Created after the setup rows, so the list holds the announcements of the append under
        // test and nothing earlier.
        Recorder recorder(&model);
        model.AppendPendingRecords(records);

        // Appending shows its rows at once, without a refresh step, and ends with the count
        // announcement.
        QCOMPARE(recorder.list.last().what, QStringLiteral("count"));
        if (removeBegin == -2) {
            QCOMPARE(recorder.list.size(), 1);
        } else {
            QCOMPARE(recorder.list.first().what, QStringLiteral("remove"));
            QCOMPARE(recorder.list.first().begin, removeBegin);
            QCOMPARE(recorder.list.first().end, removeEnd);
            // The removal is announced before the rows go, the same order as in FlushPending.
            QCOMPARE(recorder.list.first().rowsAtSignal, shown);
        }
        // The limit of a hundred rows holds for appended records as well as for queued ones.
        QCOMPARE(model.rowCount(), std::min(100, shown + appended));
        QCOMPARE(idAt(model, 0), firstId);
        QCOMPARE(idAt(model, model.rowCount() - 1), lastId);
    }

private:
    std::unique_ptr<HostSandbox> m_host;
};

QTEST_MAIN(tst_RecordsModel)
#include "tst_records_model.moc"
