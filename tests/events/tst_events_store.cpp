// The event rows on their way to the host database, the store alone: the
// batch is written on the store's own writer thread, so neither a flush nor
// a row taken meanwhile waits for a slow write; rows the database refuses are
// kept in order and written when it takes them again, and past the bound the
// oldest are dropped, with one notice per run of refusals.
#include <DataControl.h>
#include <HostSandbox.h>
#include <SystemControl.h>

#include "EventRowStore.h"

#include <TarvelModel/VideoTalkDataManager.h>

#include <QtTest>

#include <atomic>
#include <vector>

namespace {

// A row whose stored event code tells it apart.
EventListInfo_t eventRow(int code)
{
    EventListInfo_t row;
    row.iDeviceID = 102;
    row.iChannelID = 10203;
    row.iChannelNo = 1;
    row.iEventType = code;
    row.iListType = EventList_AccessCtl;
    row.strEventTime = QStringLiteral("2027-01-01 06:30:00");
    row.strRecvTime = row.strEventTime;
    return row;
}

std::vector<int> storedCodes()
{
    std::vector<int> codes;
    for (const TarvelLogic::_EventInfo &row : KestravaControl::storedEvents())
        codes.push_back(row.iEventType);
    return codes;
}

std::vector<int> codesFrom(int first, int count)
{
    std::vector<int> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(first + i);
    return codes;
}

int logLinesWith(const char *text)
{
    int count = 0;
    for (const KestravaControl::PrintLogLine &line : KestravaControl::printLogLines())
        count += line.text.contains(QLatin1String(text)) ? 1 : 0;
    return count;
}

} // namespace

class tst_EventsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;

    static TarvelModel::VideoTalkDataManager *dataManager()
    {
        return TarvelModel::VideoTalkDataManager::GetInstance();
    }

private slots:
    void init() { m_host = std::make_unique<HostSandbox>(); }
    void cleanup()
    {
        KestravaControl::holdEventBatches(false);
        m_host.reset();
    }

    // A flush hands the batch over and returns while the write is held up;
    // rows taken meanwhile wait for the next batch, and every row is stored
    // once, in the order taken, in one host call per flush.
    void flushDoesNotWaitForTheWrite()
    {
        EventRowStore store;
        for (int i = 0; i < 3; ++i)
            store.Append(eventRow(100 + i));
        KestravaControl::holdEventBatches(true);
        store.Flush(dataManager(), false);
        QVERIFY(KestravaControl::waitForHeldEventBatch());
        // The writer is inside the host call: taking rows and flushing again
        // go on.
        store.Append(eventRow(103));
        store.Append(eventRow(104));
        store.Flush(dataManager(), false);
        QCOMPARE(KestravaControl::heldEventBatches(), 1);
        QCOMPARE(store.WaitingRows(), size_t(5));
        QVERIFY(!store.WaitForWrites(0));

        KestravaControl::holdEventBatches(false);
        QVERIFY(store.WaitForWrites(5000));
        QCOMPARE(storedCodes(), codesFrom(100, 5));
        QCOMPARE(KestravaControl::eventBatches(), 2);
        QCOMPARE(store.WaitingRows(), size_t(0));
        store.Flush(dataManager(), false);
        QVERIFY(store.WaitForWrites(5000));
        QCOMPARE(KestravaControl::eventBatches(), 2); // nothing waited: no host call
    }

    // Rows refused flush after flush stay, in order, within the bound; past
    // it the oldest go. When the database takes rows again, what was kept is
    // stored once each. One notice for the run of refusals, one log line
    // when it starts and one when it ends.
    void refusedRowsAreKeptWithinTheBound_data()
    {
        QTest::addColumn<int>("bound");
        QTest::addColumn<int>("rowsPerFlush");
        QTest::addColumn<int>("refusedFlushes");
        QTest::addColumn<int>("firstKept"); // of the codes 1000 on
        QTest::addColumn<int>("dropLines");
        QTest::newRow("under the bound") << 20 << 3 << 4 << 1000 << 0;
        QTest::newRow("at the bound") << 12 << 3 << 4 << 1000 << 0;
        QTest::newRow("past the bound") << 10 << 3 << 4 << 1002 << 1;
        QTest::newRow("far past the bound") << 5 << 4 << 6 << 1019 << 1;
    }

    void refusedRowsAreKeptWithinTheBound()
    {
        QFETCH(int, bound);
        QFETCH(int, rowsPerFlush);
        QFETCH(int, refusedFlushes);
        QFETCH(int, firstKept);
        QFETCH(int, dropLines);
        EventRowStore store(static_cast<size_t>(bound));
        std::atomic<int> notices{0};
        store.SetFailureNotice([&notices] { ++notices; });

        KestravaControl::setEventBatchFailAtRow(0);
        int code = 1000;
        for (int flush = 0; flush < refusedFlushes; ++flush) {
            for (int i = 0; i < rowsPerFlush; ++i)
                store.Append(eventRow(code++));
            store.Flush(dataManager(), false);
            QVERIFY(store.WaitForWrites(5000));
        }
        QVERIFY(storedCodes().empty());
        QCOMPARE(store.WaitingRows(), static_cast<size_t>(code - firstKept));
        QCOMPARE(notices.load(), 1);
        QCOMPARE(logLinesWith("the database refuses event rows"), 1);
        QCOMPARE(logLinesWith("the oldest are dropped"), dropLines);

        KestravaControl::setEventBatchFailAtRow(-1);
        store.Flush(dataManager(), false);
        QVERIFY(store.WaitForWrites(5000));
        QCOMPARE(storedCodes(), codesFrom(firstKept, code - firstKept));
        QCOMPARE(store.WaitingRows(), size_t(0));
        QCOMPARE(notices.load(), 1);
        QCOMPARE(logLinesWith("the database takes event rows again"), 1);
    }

    // The last flush writes on the calling thread and ends the writer: what
    // the database refuses then is dropped with a log line, and a later
    // flush starts a writer again.
    void lastFlushWritesOnceMore_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }

    void lastFlushWritesOnceMore()
    {
        QFETCH(bool, refused);
        EventRowStore store;
        store.Append(eventRow(100));
        KestravaControl::setEventBatchFailAtRow(0);
        store.Flush(dataManager(), false);
        QVERIFY(store.WaitForWrites(5000));
        store.Append(eventRow(101));
        KestravaControl::setEventBatchFailAtRow(refused ? 0 : -1);
        store.Flush(dataManager(), true);
        QCOMPARE(storedCodes(), refused ? std::vector<int>() : codesFrom(100, 2));
        QCOMPARE(store.WaitingRows(), size_t(0));
        QCOMPARE(logLinesWith("failed at the last flush, 2 rows dropped"), refused ? 1 : 0);

        KestravaControl::setEventBatchFailAtRow(-1);
        store.Append(eventRow(102));
        store.Flush(dataManager(), false);
        QVERIFY(store.WaitForWrites(5000));
        QCOMPARE(storedCodes().back(), 102);
    }
};

QTEST_MAIN(tst_EventsStore)
#include "tst_events_store.moc"
