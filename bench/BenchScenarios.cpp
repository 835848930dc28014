/*
 * Times a benchmark site's start-up and the page's operations on the GUI thread, printing the
 * figures to standard output. runStartUp and runOperations each build their own BenchSite, start
 * it and check its first page before going on. The measure functions act through the page's
 * methods and child widgets or through the SDK layer, then run the event loop until the effect is
 * there. They share one site and run in a fixed order, since the door poll counts on page 1 being
 * shown. A result of 0 means success, 1 a failure explained on standard error, and 2 a start-up
 * that ran out of time.
 */
#include "BenchScenarios.h"

#include "BenchSite.h"

#include "CVIRecordModel.h"
#include "EventListInfo.h"
#include "KestravaCenterWidget.h"
#include "QuickVIWidget.h"

#include <DataControl.h>
#include <DeviceControl.h>
#include <DoorControl.h>
#include <SdkControl.h>
#include <Wait.h>

#include <KvGUI/KvComboBox.h>
#include <system/QPageComponent.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimerEvent>
#include <QVariant>

#include <cstdio>

namespace Bench {

namespace Sdk = KestravaControl::SdkControl;

// The key must hold no space, since a space separates the fields of the line. Each line is flushed
// at once, so samples already taken survive a later crash.
void emitSample(const QString &key, double value)
{
    std::printf("SAMPLE %s %.6f\n", qPrintable(key), value);
    std::fflush(stdout);
}

void emitNote(const QString &key, const QString &text)
{
    std::printf("NOTE %s %s\n", qPrintable(key), qPrintable(text));
    std::fflush(stdout);
}

namespace {

int fail(const QString &why)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(why));
    return 1;
}

// One operator action on the GUI thread, until the thread is idle again
// (repaints included).
template <typename Action> double timeAction(Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    drainEvents();
    return msSince(timer);
}

int queryCommands()
{
    // Counts over the whole command list; measureDoorPoll calls this before and after a tick and
    // reports the difference.
    int count = 0;
    for (const KestravaControl::DoorCommand &command : KestravaControl::doorCommands()) {
        if (command.kind == KestravaControl::DoorCommand::QueryState)
            ++count;
    }
    return count;
}

// Compared with Station::kind, which makeStation fills from the Corvex enumerators. The list uses
// raw values, so it has to follow a change of that enumeration.
bool isDoorKind(int kind)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6;
}

int measurePageChanges(BenchSite &site, const OpsOptions &options)
{
    auto *pager = site.page()->findChild<QPageComponent *>(QStringLiteral("wgtPageManager"));
    auto *next = pager ? pager->findChild<QPushButton *>(QStringLiteral("btnNext")) : nullptr;
    auto *prev = pager ? pager->findChild<QPushButton *>(QStringLiteral("btnPrev")) : nullptr;
    if (!next || !prev)
        return fail(QStringLiteral("no pager buttons"));
    for (int i = 0; i < options.changes; ++i) {
        // Even steps go forward and odd ones back, so the page swings between 1 and 2. With 21
        // changes there are 11 clicks forward and 10 back, which ends on page 2 and needs the
        // untimed click after the loop.
        QPushButton *button = i % 2 == 0 ? next : prev;
        emitSample(QStringLiteral("page_ms"), timeAction([button] { button->click(); }));
    }
    if (options.changes % 2)
        prev->click(); // back on page 1 for the door poll
    drainEvents();
    return 0;
}

int measureFilterChanges(BenchSite &site, const OpsOptions &options)
{
    auto *box = site.page()->findChild<KvGUI::KvComboBox *>(QStringLiteral("cmDevStatus"));
    if (!box)
        return fail(QStringLiteral("no status filter"));
    for (int i = 0; i < options.changes; ++i) {
        // "Unregistered" (every online station, as none has registered yet),
        // then "All" again.
        const int index = i % 2 == 0 ? 2 : 0;
        emitSample(QStringLiteral("filter_ms"),
                   timeAction([box, index] { box->setCurrentIndex(index); }));
    }
    // An odd count ends on index 2: with 21 changes the last step is i = 20. Index 0 is set again,
    // untimed, because the check below and the later measurements expect the full first page.
    box->setCurrentIndex(0);
    drainEvents();
    QString problem;
    if (!site.firstPageShown(&problem))
        return fail(QStringLiteral("after the filter changes: ") + problem);
    return 0;
}

// Runs the poll tick by tick and waits out the answers after each one, so that they do not fall
// into the next tick's time. The notes give the cells shown and the online doors behind them,
// against which the query samples can be read.
int measureDoorPoll(BenchSite &site, const OpsOptions &options)
{
    int channels = 0;
    const QVector<int64_t> shown = site.shownIds();
    for (int64_t id : shown) {
        const Station *s = site.station(id);
        if (s && s->online && isDoorKind(s->kind))
            channels += s->doors;
    }
    emitNote(QStringLiteral("door_cells"), QString::number(shown.size()));
    emitNote(QStringLiteral("door_channels"), QString::number(channels));
    for (int i = 0; i < options.ticks; ++i) {
        const int before = queryCommands();
        // The tick itself; the answers come later from the host's thread.
        QElapsedTimer timer;
        timer.start();
        site.page()->OnGetDoorStatus();
        const double ms = msSince(timer);
        emitSample(QStringLiteral("door_queries"), queryCommands() - before);
        emitSample(QStringLiteral("door_tick_ms"), ms);
        KestravaControl::waitDoorDeliveries();
        drainEvents();
    }
    return 0;
}

// Times the model's refresh tick from its start to the GUI thread's next
// idle moment.
class FlushTimer : public QObject
{
public:
    // A filter sees the event before the model does, so the clock starts ahead of the refresh
    // work.
    explicit FlushTimer(CVIRecordModel *model) : m_model(model) { model->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first timer event after arm() starts the clock; later ticks leave it running,
        // so a reading spans everything since that first one.
        if (watched == m_model && event->type() == QEvent::Timer && !m_timer.isValid())
            m_timer.start();
        // False passes the event on; true would swallow the tick and the model would not refresh.
        return false;
    }
    void arm() { m_timer.invalidate(); }
    const QElapsedTimer &timer() const { return m_timer; }

private:
    CVIRecordModel *m_model;
    QElapsedTimer m_timer;
};

// Delivers the model's refresh tick now, as the event loop delivers a due one.
void deliverRefreshTick(CVIRecordModel *model)
{
    // The returned list is a copy, so a handler may start or stop timers while it is walked.
    // sendEvent runs event filters as well, which is how FlushTimer sees a tick delivered by hand.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(model);
    for (const QAbstractEventDispatcher::TimerInfo &timer : timers) {
        QTimerEvent tick(timer.timerId);
        QCoreApplication::sendEvent(model, &tick);
    }
}

TarvelModel::VIRecordInfo makeRecord(const Station &s, int i)
{
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = s.id;
    record.nBeginTime = QDateTime::currentSecsSinceEpoch() - i;
    record.strDevName = "Station " + s.number.toStdString();
    // Cycles through the values 1 to 4: i = 3 gives 4 and i = 4 gives 1 again.
    record.emStatus = TarvelModel::VIStatus(1 + i % 4);
    record.nTalkTime = i % 300;
    return record;
}

// The first flush builds and styles the cells; later ones reuse them.
void emitFlushSamples(int run, double shownMs, double idleMs)
{
    const QString stem = run == 0 ? QStringLiteral("flush_first") : QStringLiteral("flush");
    emitSample(stem + QStringLiteral("_ms"), shownMs);
    emitSample(stem + QStringLiteral("_idle_ms"), idleMs);
}

// Each run adds 100 records right after a refresh tick and times the next tick twice: up to the
// row-count signal, and up to the idle loop. The clock starts in FlushTimer's filter, so the time
// spent adding records or waiting for the tick is in neither figure.
int measureRecordFlush(BenchSite &site, const OpsOptions &options)
{
    auto *model = site.page()->findChild<CVIRecordModel *>();
    if (!model)
        return fail(QStringLiteral("no record model"));
    FlushTimer flush(model);
    for (int run = 0; run < options.flushes; ++run) {
        int counted = 0;
        double shownMs = 0;
        // Connected after the table's own connection: runs once its cells are there.
        // The run's own context ends the connection with the run, on every way out.
        QObject runContext;
        QObject::connect(model, &CVIRecordModel::sgnRowCountChanged, &runContext,
                         [&counted, &shownMs, &flush](int) {
                             ++counted;
                             shownMs = msSince(flush.timer());
                         });
        // Wait out a tick first, so that all 100 arrive between two ticks.
        flush.arm();
        if (options.ticksByHand)
            deliverRefreshTick(model);
        else
            KestravaControl::waitFor([&flush] { return flush.timer().isValid(); }, 3000);
        // Clears what the first tick left behind before the clock is armed again; the next tick is
        // the measured one.
        drainEvents();
        flush.arm();
        for (int i = 0; i < 100; ++i)
            model->AddRecord(makeRecord(site.stations().at(i % site.stations().size()), i));
        if (options.ticksByHand)
            deliverRefreshTick(model);
        QElapsedTimer waited;
        waited.start();
        // The slot connected above sets counted. With ticksByHand the tick has already been
        // delivered, so the loop may not run at all.
        while (counted == 0) {
            if (waited.elapsed() > 3000)
                return fail(QStringLiteral("the records were not shown"));
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents |
                                                                QEventLoop::WaitForMoreEvents);
        }
        drainEvents();
        emitFlushSamples(run, shownMs, msSince(flush.timer()));
    }
    return 0;
}

QuickVIWidget *popupOf(BenchSite &site)
{
    return site.window().findChild<QuickVIWidget *>();
}

// Ringing as the operator sees it: the popup on the screen with the caller's text.
bool popupRings(QuickVIWidget *popup)
{
    QLabel *label = popup ? popup->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
    return label && !label->text().isEmpty() && popup->isVisible();
}

// Lets online stations call one after another and times each from the invitation until the popup
// rings. A call is cancelled and has ended before the next begins, since text left in the popup
// would be taken for an instant ring.
int measureCalls(BenchSite &site, const OpsOptions &options)
{
    if (!KestravaControl::waitFor([&site] { return popupOf(site) != nullptr; }))
        return fail(QStringLiteral("no popup"));
    QuickVIWidget *popup = popupOf(site);
    QVector<const Station *> callers;
    // The pointers lead into the site's own list, which stays unchanged. Station 3 is offline, so
    // on a site of ten the fourth call comes from station 4.
    for (const Station &s : site.stations()) {
        if (s.online)
            callers.append(&s);
    }
    if (callers.isEmpty())
        return fail(QStringLiteral("no online station"));
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int i = 0; i < options.calls; ++i) {
        const Station &caller = *callers.at(i % callers.size());
        QElapsedTimer timer;
        timer.start();
        if (!Sdk::deviceInvites(caller.number))
            return fail(QStringLiteral("invitation %1 not delivered").arg(i));
        while (!popupRings(popup)) {
            if (timer.elapsed() > 5000)
                return fail(QStringLiteral("invitation %1 did not ring").arg(i));
            QCoreApplication::sendPostedEvents();
            dispatcher->processEvents(QEventLoop::AllEvents);
        }
        emitSample(QStringLiteral("ring_ms"), msSince(timer));
        if (!Sdk::deviceCancels(caller.number))
            return fail(QStringLiteral("cancel %1 not delivered").arg(i));
        const int64_t id = caller.id;
        // Waits for the popup and the call state; either alone could let the next invitation meet
        // a call not yet over.
        if (!KestravaControl::waitFor(
                [popup, id] { return !popupRings(popup) && !KestravaControl::deviceInCall(id); }))
            return fail(QStringLiteral("call %1 did not end").arg(i));
        drainEvents();
    }
    return 0;
}

EventListInfo_t makeEventRow(const Station &s, int i)
{
    EventListInfo_t row;
    row.iDeviceID = s.id;
    row.iChannelID = s.id * 100 + 1;
    row.iChannelNo = 1;
    row.iEventType = 10005;
    row.strEventTime =
        QDateTime::currentDateTime().addSecs(-i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.strRecvTime = row.strEventTime;
    row.strName = QStringLiteral("Door 1");
    row.strDetail = QStringLiteral("Remote Close");
    row.iListType = EventList_AccessCtl;
    return row;
}

// The same rows, one INSERT each in its own implicit transaction.
bool insertAutocommit(const QVector<EventListInfo_t> &rows, QString *error)
{
    // The connection is found by name, so measureEventWrites must have added it first. When
    // insertOneTransaction calls this, a transaction is already open and the rows join it.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench-autocommit"));
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO AcsEventInfo (ChannelID, DeviceID, ChannelNo, PersonText, CardNumber,"
        " ChannelIDText, AlarmScheme, EventType, EventTime, RecvTime, PersonName, OpenMethod,"
        " Direction, PersonType, Temperature, BlockText)"
        " VALUES (?, ?, ?, '', '', '', 0, ?, ?, ?, '', 0, 0, -1, '', '')"));
    for (const EventListInfo_t &row : rows) {
        // Values bind by position, in the order of the question marks: channel, device, channel
        // number, type and the two times. Each exec() starts the positions over for the next row.
        query.addBindValue(qlonglong(row.iChannelID));
        query.addBindValue(qlonglong(row.iDeviceID));
        query.addBindValue(row.iChannelNo);
        query.addBindValue(row.iEventType);
        query.addBindValue(row.strEventTime);
        query.addBindValue(row.strRecvTime);
        // The first failing row ends the insert. Rows already written stay, unless
        // insertOneTransaction rolls them back.
        if (!query.exec()) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// The same rows in one transaction: what a batch of plain inserts costs.
bool insertOneTransaction(const QVector<EventListInfo_t> &rows, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench-autocommit"));
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    if (!insertAutocommit(rows, error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

int measureOneTransaction(const QVector<EventListInfo_t> &rows, const QString &key)
{
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!insertOneTransaction(rows, &error))
        return fail(QStringLiteral("one-transaction insert: ") + error);
    emitSample(key, msSince(timer));
    return 0;
}

// For each batch size, writes the same rows three ways and times each: through the page, as single
// inserts, and in one transaction. The plain inserts use a connection of their own and add each
// batch twice, so the table grows with the runs: 5 runs of 100 rows leave 1000 rows besides the
// page's.
int measureEventWrites(BenchSite &site, const OpsOptions &options)
{
    {
        // The handle lives only in this block, because removeDatabase at the end wants no
        // QSqlDatabase object of the connection left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("bench-autocommit"));
        db.setDatabaseName(KestravaControl::hostDatabasePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            return fail(QStringLiteral("database: ") + db.lastError().text());
    }
    int status = 0;
    for (int rows : options.eventRows) {
        const QString batchKey = QStringLiteral("events_batch_ms.%1").arg(rows);
        const QString autoKey = QStringLiteral("events_autocommit_ms.%1").arg(rows);
        // Once status is set, neither this loop nor that of a later size does any more work.
        for (int run = 0; run < options.eventRepeats && status == 0; ++run) {
            QVector<EventListInfo_t> batch;
            for (int i = 0; i < rows; ++i)
                batch.append(makeEventRow(site.stations().at(i % site.stations().size()), i));
            for (EventListInfo_t row : qAsConst(batch))
                site.page()->OnLoadDoorEventInfo(row);
            const int batchesBefore = KestravaControl::eventBatches();
            QElapsedTimer timer;
            timer.start();
            site.page()->OnUpdateACSDataDB();
            // The page's writer thread writes the batch; until it has.
            site.page()->WaitForEventRowWrites(60000);
            const double batchMs = msSince(timer);
            // The count must rise by exactly one. No rise would mean the write was not finished
            // within the wait, and two a batch split up; neither time could be compared.
            if (KestravaControl::eventBatches() != batchesBefore + 1) {
                status = fail(QStringLiteral("the page wrote no batch"));
                break;
            }
            emitSample(batchKey, batchMs);

            QString error;
            timer.restart();
            if (!insertAutocommit(batch, &error)) {
                status = fail(QStringLiteral("autocommit insert: ") + error);
                break;
            }
            emitSample(autoKey, msSince(timer));
            status =
                measureOneTransaction(batch, QStringLiteral("events_transaction_ms.%1").arg(rows));
            drainEvents();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-autocommit"));
    return status;
}

} // namespace

// The samples are written last, so a start that timed out or shows a wrong first page leaves none.
// The timeout note is in whole seconds: 600000 ms becomes 600.
int runStartUp(int stations, int timeoutMs)
{
    BenchSite site(stations);
    if (!site.isValid())
        return fail(QStringLiteral("site not built"));
    if (!site.start(timeoutMs)) {
        emitNote(QStringLiteral("timeout"), QString::number(timeoutMs / 1000));
        return 2;
    }
    QString problem;
    if (!site.firstPageShown(&problem))
        return fail(problem);
    emitSample(QStringLiteral("init_ms"), site.initMs());
    emitSample(QStringLiteral("start_ms"), site.startMs());
    emitSample(QStringLiteral("rss_mib"), residentMiB());
    return 0;
}

// Each step runs only if those before it succeeded, but samples already printed stay. The filter
// changes come first and end with a check of page 1; the page changes return there for the door
// poll.
int runOperations(const OpsOptions &options)
{
    BenchSite site(options.stations);
    if (!site.isValid())
        return fail(QStringLiteral("site not built"));
    if (!site.start(options.timeoutMs)) {
        emitNote(QStringLiteral("timeout"), QString::number(options.timeoutMs / 1000));
        return 2;
    }
    QString problem;
    if (!site.firstPageShown(&problem))
        return fail(problem);
    int status = measureFilterChanges(site, options);
    if (status == 0)
        status = measurePageChanges(site, options);
    if (status == 0)
        status = measureDoorPoll(site, options);
    if (status == 0)
        status = measureRecordFlush(site, options);
    if (status == 0)
        status = measureCalls(site, options);
    if (status == 0)
        status = measureEventWrites(site, options);
    return status;
}

} // namespace Bench
