// The call records on their way to the host database, with the database
// slow or refusing: keeping a record never waits for a write, a refused
// record waits in its place for the next drains until the database takes it,
// past the bound the oldest are given up with an error log that names them,
// the operator is told once per run of refusals, and shut-down tries once
// more.
#include "PageTestSite.h"

#include <HostSandbox.h>

#include <PluginHostControl.h>
#include <SystemControl.h>

#include "CVIRecordModel.h"
#include "CVIRecordTableView.h"
#include "CallRecordQueue.h"

#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace PageTest;
using KestravaControl::waitFor;
namespace Sdk = KestravaControl::SdkControl;

class tst_PageRecordStore : public QObject
{
    Q_OBJECT

private slots:
    void keepingARecordDoesNotWaitForAWrite();
    void refusedRecordsWaitInOrder();
    void recordsRefusedDrainAfterDrainAreKept();
    void oldestRecordsGoPastTheBound_data();
    void oldestRecordsGoPastTheBound();
    void shutDownTriesOnceMore_data();
    void shutDownTriesOnceMore();
};

namespace {

// A server report of a call that did not get through: every filter keeps it.
TarvelModel::VIRecordInfo record(int64_t begin, int64_t device = kGate)
{
    TarvelModel::VIRecordInfo r;
    r.nDevUniqueID = device;
    r.nBeginTime = begin;
    r.strDevName = device == kGate ? "Gate A" : "Villa B";
    r.emStatus = TarvelModel::VIStatus_Failed;
    return r;
}

QVector<int64_t> storedBegins()
{
    QVector<int64_t> begins;
    for (const TarvelModel::VIRecordInfo &r : Site::storedRecords())
        begins << r.nBeginTime;
    return begins;
}

// Drains of the record-save thread, one per tick it is asked for.
void drainTimes(int times)
{
    for (int i = 0; i < times; ++i)
        KestravaControl::tickThreadTimers();
}

// Error lines of the print log that name a record by its start.
int errorsNaming(int64_t begin)
{
    int lines = 0;
    for (const KestravaControl::PrintLogLine &line : KestravaControl::printLogLines()) {
        if (line.level == trel::LOG_ERROR &&
            line.text.contains(QStringLiteral("begun %1").arg(begin)))
            ++lines;
    }
    return lines;
}

} // namespace

// The record-save thread is inside a write that does not end before the
// test lets it; meanwhile the GUI thread keeps records and goes on.
void tst_PageRecordStore::keepingARecordDoesNotWaitForAWrite()
{
    Site site;
    QVERIFY(site.isReady());
    auto *table = site.page->findChild<CVIRecordTableView *>(QStringLiteral("realtimeVIRecView"));
    QVERIFY(table && table->model());
    KestravaControl::holdCallRecordWrites(true);
    site.page->OnSaveVIRecord(record(8000), true);
    // The save thread's tick, asked for from a thread of its own: it ends
    // only once the held write is let go.
    std::thread ticker([] { KestravaControl::tickThreadTimers(); });
    // Let go before the page goes, whatever the outcome: a write still held
    // would hold its shut-down.
    const auto release = qScopeGuard([&ticker] {
        KestravaControl::holdCallRecordWrites(false);
        if (ticker.joinable())
            ticker.join();
    });
    QVERIFY(KestravaControl::waitForHeldCallRecordWrite());

    site.page->OnSaveVIRecord(record(8001), true);
    QCOMPARE(KestravaControl::heldCallRecordWrites(), 1);
    // A server report crosses from the SDK's thread and is kept and listed.
    Corvex::tagCALL_INFO info;
    info.strCallerNum = numberOf(kVilla).toStdString();
    info.iDevUniqueID = kVilla;
    info.iStartTime = 8002;
    info.iCallStatus = TarvelModel::VIStatus_Missed;
    QVERIFY(Sdk::reportCallInfo(info));
    // The list's refresh step, made here instead of waiting for its second.
    auto *model = site.page->findChild<CVIRecordModel *>();
    QVERIFY(model);
    const auto rowsAfterRefresh = [&] {
        model->FlushPending();
        return table->model()->rowCount();
    };
    QTRY_COMPARE_WITH_TIMEOUT(rowsAfterRefresh(), 3, 5000);
    QCOMPARE(KestravaControl::heldCallRecordWrites(), 1);
    QVERIFY(Site::storedRecords().empty());

    KestravaControl::holdCallRecordWrites(false);
    ticker.join();
    QVERIFY(waitForStoredRecords(3));
    QCOMPARE(storedBegins(), (QVector<int64_t>{8000, 8001, 8002}));
}

// Records that the database refuses stay queued, the refused one first, and
// are written at a later drain, each once, in the order they were kept.
void tst_PageRecordStore::refusedRecordsWaitInOrder()
{
    Site site;
    QVERIFY(site.isReady());
    KestravaControl::setCallRecordWritesFail(true);
    for (int i = 0; i < 3; ++i)
        site.page->OnSaveVIRecord(record(8100 + i), true);
    // Two drains find the database refusing.
    drainTimes(2);
    QVERIFY(KestravaControl::callRecordWrites() >= 2);
    site.page->OnSaveVIRecord(record(8103), true);
    KestravaControl::setCallRecordWritesFail(false);

    QVERIFY(waitForStoredRecords(4));
    site.page->OnSaveVIRecord(record(8104), true);
    QVERIFY(waitForStoredRecords(5));
    QCOMPARE(storedBegins(), (QVector<int64_t>{8100, 8101, 8102, 8103, 8104}));
    for (int64_t begin = 8100; begin <= 8104; ++begin)
        QCOMPARE(errorsNaming(begin), 0);
}

// A database that refuses drain after drain (a full disk) loses nothing: the
// records wait, in order, with those kept meanwhile, and are written once
// each when it takes them again. The operator is told once, and the print
// log says once that the writes fail and once that they work again.
void tst_PageRecordStore::recordsRefusedDrainAfterDrainAreKept()
{
    Site site;
    QVERIFY(site.isReady());
    KestravaControl::clearNotifications();
    KestravaControl::setCallRecordWritesFail(true);
    site.page->OnSaveVIRecord(record(8200), true);
    site.page->OnSaveVIRecord(record(8201, kVilla), true);
    drainTimes(3);
    site.page->OnSaveVIRecord(record(8202), true);
    drainTimes(3);
    QVERIFY(KestravaControl::callRecordWrites() >= 6);
    QVERIFY(Site::storedRecords().empty());
    KestravaControl::setCallRecordWritesFail(false);

    QVERIFY(waitForStoredRecords(3));
    site.page->OnSaveVIRecord(record(8203), true);
    QVERIFY(waitForStoredRecords(4));
    QCOMPARE(storedBegins(), (QVector<int64_t>{8200, 8201, 8202, 8203}));
    for (int64_t begin = 8200; begin <= 8203; ++begin)
        QCOMPARE(errorsNaming(begin), 0);

    QTRY_COMPARE_WITH_TIMEOUT(KestravaControl::notifications().size(), 1, 5000);
    QVERIFY2(KestravaControl::notifications().first().text.startsWith(
                 QLatin1String("Call records cannot be saved")),
             qPrintable(KestravaControl::notifications().first().text));
    int failing = 0;
    int recovered = 0;
    for (const KestravaControl::PrintLogLine &line : KestravaControl::printLogLines()) {
        failing += line.text.contains(QLatin1String("the database refuses call records"));
        recovered += line.text.contains(QLatin1String("the database takes call records again"));
    }
    QCOMPARE(failing, 1);
    QCOMPARE(recovered, 1);
}

void tst_PageRecordStore::oldestRecordsGoPastTheBound_data()
{
    QTest::addColumn<int>("kept");
    QTest::addColumn<QVector<int64_t>>("stored");
    QTest::newRow("under the bound") << 2 << QVector<int64_t>{8400, 8401};
    QTest::newRow("at the bound") << 4 << QVector<int64_t>{8400, 8401, 8402, 8403};
    QTest::newRow("past the bound") << 7 << QVector<int64_t>{8403, 8404, 8405, 8406};
}

// The queue alone, with a bound of four: records kept while the database
// refuses stay up to the bound; past it the oldest go, each named in an error
// line, and the rest are written in order when the database takes them.
void tst_PageRecordStore::oldestRecordsGoPastTheBound()
{
    QFETCH(int, kept);
    QFETCH(QVector<int64_t>, stored);
    HostSandbox host;
    CallRecordQueue queue(4);
    std::atomic<int> notices{0};
    queue.SetFailureNotice([&notices] { ++notices; });
    KestravaControl::setCallRecordWritesFail(true);
    for (int i = 0; i < kept; ++i) {
        queue.Enqueue(record(8400 + i));
        queue.Drain(false);
    }
    QCOMPARE(queue.WaitingRecords(), size_t(stored.size()));
    QCOMPARE(notices.load(), 1);
    for (int i = 0; i < kept; ++i)
        QCOMPARE(errorsNaming(8400 + i), stored.contains(8400 + i) ? 0 : 1);

    KestravaControl::setCallRecordWritesFail(false);
    queue.Drain(false);
    QCOMPARE(storedBegins(), stored);
    QCOMPARE(queue.WaitingRecords(), size_t(0));
    QCOMPARE(notices.load(), 1);
}

void tst_PageRecordStore::shutDownTriesOnceMore_data()
{
    QTest::addColumn<bool>("takenAtLastTry");
    QTest::newRow("refused again: dropped, and logged") << false;
    QTest::newRow("taken at the last try: stored once") << true;
}

// A record refused by the last drain of the save thread is tried once more
// by UnInit, which logs it when it must drop it.
void tst_PageRecordStore::shutDownTriesOnceMore()
{
    QFETCH(bool, takenAtLastTry);
    Site site;
    QVERIFY(site.isReady());
    KestravaControl::setCallRecordWritesFail(true);
    site.page->OnSaveVIRecord(record(8300), true);
    drainTimes(1);
    QVERIFY(KestravaControl::callRecordWrites() >= 1);
    KestravaControl::setCallRecordWritesFail(!takenAtLastTry);

    site.page->UnInit();
    QVERIFY(KestravaControl::callRecordWrites() >= 2);
    QCOMPARE(storedBegins(), takenAtLastTry ? QVector<int64_t>{8300} : QVector<int64_t>());
    QCOMPARE(errorsNaming(8300), takenAtLastTry ? 0 : 1);
    if (!takenAtLastTry) {
        bool atShutDown = false;
        for (const KestravaControl::PrintLogLine &line : KestravaControl::printLogLines())
            atShutDown = atShutDown || (line.text.contains(QStringLiteral("begun 8300")) &&
                                        line.text.contains(QStringLiteral("shut-down")));
        QVERIFY(atShutDown);
    }

    // The destructor's second shut-down writes nothing more.
    KestravaControl::setCallRecordWritesFail(false);
    const int writes = KestravaControl::callRecordWrites();
    site.page->UnInit();
    QCOMPARE(KestravaControl::callRecordWrites(), writes);
}

QTEST_MAIN(tst_PageRecordStore)
#include "tst_page_recordstore.moc"
