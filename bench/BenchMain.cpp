// kestrava-bench: how the page copes with a large site. The program runs each
// measurement in a child process of its own (itself, with --child) and prints
// one table of the figures, each as min / median / max over its runs.
//
//   kestrava-bench [--sizes 100,1000,10000] [--repeats 5] [--ops-size 10000]
//                  [--changes 21] [--flushes 7] [--calls 500]
//                  [--event-rows 100,1000,10000] [--event-repeats 5]
//                  [--storm-size 1000] [--storm-rate 8000] [--storm-seconds 10]
//                  [--timeout-s 600] [--only startup|ops|storm] [--tiny]
//
// --tiny runs every measurement with a handful of stations (the test that
// keeps the bench working). Beside each start-up size it measures the floor:
// the host stand-in's own work for that site and 20 cells, without the page.

#include "BenchFloor.h"
#include "BenchScenarios.h"
#include "BenchStorm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef KESTRAVA_BENCH_BUILD_TYPE
// Used when the build does not pass the macro; it has to be a string literal, since the heading
// prints it with %s.
#define KESTRAVA_BENCH_BUILD_TYPE "unknown"
#endif

namespace {

// The values of one figure, in the order the runs delivered them. Every statistic here needs at
// least one value, so callers check for an empty series first.
struct Samples
{
    QVector<double> values;

    double at(double fraction) const
    {
        QVector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // Nearest rank: the smallest value that at least this fraction of the series does not
        // exceed. With 500 values, 0.99 gives ceil(495) - 1 = 494, the 495th smallest; with 7
        // values it gives ceil(6.93) - 1 = 6, which is the maximum. The clamp keeps fraction 0,
        // which would give -1, inside the list.
        const int i =
            std::clamp(int(std::ceil(fraction * sorted.size())) - 1, 0, int(sorted.size()) - 1);
        return sorted.at(i);
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        // Sorts a copy, so the method stays const and the values keep their run order.
        QVector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const int n = sorted.size();
        // An even count has no middle value, so the two around the middle are averaged: 2, 4, 10,
        // 20 gives (4 + 10) / 2 = 7.
        return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    }
};

// What the children delivered, gathered by the parent before anything is printed. Keys are the
// prefix of the run plus the child's own name, such as "startup.100." and "start_ms". Samples of
// one key pile up over the runs, while a note keeps only its last text. A single entry in failures
// makes the whole program return 1.
struct Results
{
    QMap<QString, Samples> samples;
    QMap<QString, QString> notes;
    QStringList failures;
};

// Empty pieces are skipped, but text that is not a number becomes 0: "100,,x" gives 100 and 0. As
// a station count, that 0 is turned down by runChildMode.
QVector<int> parseList(const QString &text)
{
    QVector<int> values;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        values.append(part.trimmed().toInt());
    return values;
}

// Runs this program as a child with the arguments; its samples go into the
// results under prefix.
void runChild(const QStringList &arguments, const QString &prefix, int timeoutS, Results &results)
{
    QProcess child;
    // The child's error output goes straight to the parent's, which leaves its standard output as
    // a clean channel for the lines parsed below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + arguments);
    // The child gets the same limit through --timeout-s, so the parent waits 60 s longer (660 s
    // for a limit of 600) to let the child note its own timeout and exit. A program that cannot be
    // started fails at waitForStarted without that wait.
    const bool finished = child.waitForStarted() && child.waitForFinished(timeoutS * 1000 + 60000);
    if (!finished) {
        child.kill();
        // kill does not wait for the process to end; this does, before the QProcess goes out of
        // scope. Whatever the child wrote before is still read and counted below.
        child.waitForFinished();
    }
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        // Expects "SAMPLE name value" or "NOTE name text", parted by single spaces; other lines
        // are ignored, so stray output does no harm.
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 3 && parts.at(0) == "SAMPLE")
            results.samples[prefix + QString::fromUtf8(parts.at(1))].values.append(
                parts.at(2).toDouble());
        else if (parts.size() >= 3 && parts.at(0) == "NOTE")
            results.notes[prefix + QString::fromUtf8(parts.at(1))] =
                QString::fromUtf8(line.mid(parts.at(0).size() + parts.at(1).size() + 2));
    }
    // Samples from a failed child stay in the results; the failure is listed beside them. Exit -1
    // marks a child that did not start or did not end in time. A floor run that times out returns
    // 2 after its note, so it shows up both as a timeout and as a failure.
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        results.failures.append(QStringLiteral("%1 (exit %2)")
                                    .arg(arguments.join(QLatin1Char(' ')))
                                    .arg(finished ? child.exitCode() : -1));
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString group(int value)
{
    QString text = QString::number(value);
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Stopping above 0 keeps 100 from turning into ",100".
    for (int i = text.size() - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    return text;
}

void printRow(const QString &figure, const QString &runs, const QString &figures)
{
    std::printf("| %-62s | %5s | %s |\n", qPrintable(figure), qPrintable(runs),
                qPrintable(figures));
}

// Prints one series as a row, or a row that says why there are no figures, so the table keeps its
// shape when a part was left out or stopped.
void printSeries(const Results &results, const QString &key, const QString &figure, int decimals,
                 bool withP99 = false)
{
    const auto found = results.samples.find(key);
    if (found == results.samples.end() || found->values.isEmpty()) {
        // The first two sections of the key name the run: "startup.10000.start_ms" leads to the
        // note "startup.10000.timeout", whose text is the limit in seconds.
        const QString timeout =
            results.notes.value(key.section(QLatin1Char('.'), 0, 1) + QStringLiteral(".timeout"));
        printRow(figure, QStringLiteral("0"),
                 timeout.isEmpty() ? QStringLiteral("not measured")
                                   : QStringLiteral("> %1 s (stopped)").arg(timeout));
        return;
    }
    const Samples &s = *found;
    QString figures = number(s.min(), decimals) + QStringLiteral(" / ") +
                      number(s.median(), decimals) + QStringLiteral(" / ");
    // Placed between median and maximum, so the figures still rise from left to right; the row's
    // title has to name the extra column.
    if (withP99)
        figures += QStringLiteral("p99 ") + number(s.at(0.99), decimals) + QStringLiteral(" / ");
    figures += number(s.max(), decimals);
    printRow(figure, QString::number(s.values.size()), figures);
}

// The start-up floor of a size: the stand-in's own work and 20 cells, no page.
void runFloors(int size, int repeats, int timeoutS, Results &results)
{
    for (int run = 0; run < repeats; ++run) {
        std::fprintf(stderr, "bench: start-up floor with %d stations, run %d of %d\n", size,
                     run + 1, repeats);
        runChild({QStringLiteral("floor"), QString::number(size), QStringLiteral("--timeout-s"),
                  QString::number(timeoutS)},
                 QStringLiteral("floor.%1.").arg(size), timeoutS, results);
        // The note stays in the results, so one timeout ends the repeats for this size; each
        // further run could cost the full limit again.
        if (results.notes.contains(QStringLiteral("floor.%1.timeout").arg(size)))
            break;
    }
}

// The floor beside the start-up rows, and how many floors the start-up costs.
void printFloor(const Results &results, int size)
{
    const QString key = QStringLiteral("floor.%1.floor_ms").arg(size);
    printSeries(
        results, key,
        QStringLiteral("start-up floor, %1 stations: host work, 20 cells (ms)").arg(group(size)),
        1);
    // value() gives an empty series for an unknown key, and median() must not see one, hence the
    // checks below. A floor median of 0 is left out as it would be the divisor. Medians of 300 and
    // 120 ms print as "x 2.50".
    const Samples floor = results.samples.value(key);
    const Samples start = results.samples.value(QStringLiteral("startup.%1.start_ms").arg(size));
    if (!floor.values.isEmpty() && !start.values.isEmpty() && floor.median() > 0)
        printRow(
            QStringLiteral("start-up against its floor, %1 stations (medians)").arg(group(size)),
            QStringLiteral("-"),
            QStringLiteral("x %1").arg(number(start.median() / floor.median(), 2)));
}

// The first flush builds and styles the cells; the later ones reuse them.
void printFlushes(const Results &results)
{
    printSeries(results, QStringLiteral("ops.flush_first_ms"),
                QStringLiteral("100 call records, first flush: cells built (ms)"), 2);
    printSeries(results, QStringLiteral("ops.flush_first_idle_ms"),
                QStringLiteral("100 call records, first flush: until idle (ms)"), 2);
    printSeries(results, QStringLiteral("ops.flush_ms"),
                QStringLiteral("100 call records, later flushes: cells reused (ms)"), 2);
    printSeries(results, QStringLiteral("ops.flush_idle_ms"),
                QStringLiteral("100 call records, later flushes: until idle (ms)"), 2);
}

// Runs the chosen measurements one after another, each in its own child, and prints the table only
// once all have ended. The rows therefore depend on what is in the results, not on the order of
// the runs.
int runParent(const QCommandLineParser &args)
{
    const bool tiny = args.isSet(QStringLiteral("tiny"));
    const QVector<int> sizes =
        tiny ? QVector<int>{10, 30} : parseList(args.value(QStringLiteral("sizes")));
    const int repeats = tiny ? 2 : args.value(QStringLiteral("repeats")).toInt();
    const int opsSize = tiny ? 30 : args.value(QStringLiteral("ops-size")).toInt();
    const int timeoutS = args.value(QStringLiteral("timeout-s")).toInt();
    const QString only = args.value(QStringLiteral("only"));
    // These go onto the child's command line, so the values stay text and are parsed by
    // runChildMode. An option added here must also be registered in main, or the child stops at an
    // unknown option.
    QStringList opsArgs{QStringLiteral("ops"),
                        QString::number(opsSize),
                        QStringLiteral("--changes"),
                        tiny ? QStringLiteral("3") : args.value(QStringLiteral("changes")),
                        QStringLiteral("--flushes"),
                        tiny ? QStringLiteral("2") : args.value(QStringLiteral("flushes")),
                        QStringLiteral("--calls"),
                        tiny ? QStringLiteral("5") : args.value(QStringLiteral("calls")),
                        QStringLiteral("--event-rows"),
                        tiny ? QStringLiteral("10") : args.value(QStringLiteral("event-rows")),
                        QStringLiteral("--event-repeats"),
                        tiny ? QStringLiteral("2") : args.value(QStringLiteral("event-repeats")),
                        QStringLiteral("--timeout-s"),
                        QString::number(timeoutS)};
    // A flag without a value, so it can only be appended or left out; full-size runs go without
    // it.
    if (tiny)
        opsArgs << QStringLiteral("--ticks-by-hand");

    Results results;
    QElapsedTimer total;
    total.start();
    // An empty value selects every part. A value that matches none starts no child, and the table
    // then shows its series as not measured.
    if (only.isEmpty() || only == QLatin1String("startup")) {
        for (int size : sizes) {
            for (int run = 0; run < repeats; ++run) {
                std::fprintf(stderr, "bench: start-up with %d stations, run %d of %d\n", size,
                             run + 1, repeats);
                runChild({QStringLiteral("startup"), QString::number(size),
                          QStringLiteral("--timeout-s"), QString::number(timeoutS)},
                         QStringLiteral("startup.%1.").arg(size), timeoutS, results);
                if (results.notes.contains(QStringLiteral("startup.%1.timeout").arg(size)))
                    break; // a start-up this slow is not run again
            }
            // The break above leaves only the loop over the repeats, so the floor is measured even
            // for a size whose start-up timed out, and the larger sizes still get their turn.
            runFloors(size, repeats, timeoutS, results);
        }
    }
    if (only.isEmpty() || only == QLatin1String("ops")) {
        std::fprintf(stderr, "bench: operations at %d stations\n", opsSize);
        runChild(opsArgs, QStringLiteral("ops."), timeoutS, results);
    }
    const QString stormSize =
        tiny ? QStringLiteral("30") : args.value(QStringLiteral("storm-size"));
    // The tiny storm: its 200 events in a quarter of a second.
    const int stormRate = tiny ? 800 : args.value(QStringLiteral("storm-rate")).toInt();
    const double stormSeconds =
        tiny ? 0.25 : args.value(QStringLiteral("storm-seconds")).toDouble();
    if (only.isEmpty() || only == QLatin1String("storm")) {
        std::fprintf(stderr, "bench: access-event storm, %d events/s for %g s\n", stormRate,
                     stormSeconds);
        runChild({QStringLiteral("storm"), stormSize, QStringLiteral("--storm-rate"),
                  QString::number(stormRate), QStringLiteral("--storm-seconds"),
                  QString::number(stormSeconds), QStringLiteral("--timeout-s"),
                  QString::number(timeoutS)},
                 QStringLiteral("storm."), timeoutS, results);
    }

    // The first output on stdout: progress went to stderr and the children's lines were captured,
    // so the table can be redirected on its own.
    std::printf("Kestrava bench: build type %s, Qt %s, %s, %s platform, whole run %d s\n\n",
                KESTRAVA_BENCH_BUILD_TYPE, qVersion(), qPrintable(QSysInfo::prettyProductName()),
                qPrintable(QGuiApplication::platformName()), int(total.elapsed() / 1000));
    printRow(QStringLiteral("figure"), QStringLiteral("runs"),
             QStringLiteral("min / median / max"));
    // The dashes match printRow's column widths plus a space on either side: 62 + 2 = 64 and 5 + 2
    // = 7. Change them together.
    std::printf("|%s|%s|%s|\n", QByteArray(64, '-').constData(), QByteArray(7, '-').constData(),
                QByteArray(40, '-').constData());
    // Goes over the requested sizes and not over the stored keys, so a size without samples still
    // gets its rows.
    for (int size : sizes) {
        const QString p = QStringLiteral("startup.%1.").arg(size);
        printSeries(results, p + QStringLiteral("init_ms"),
                    QStringLiteral("start-up, %1 stations: Init (ms)").arg(group(size)), 1);
        printSeries(
            results, p + QStringLiteral("start_ms"),
            QStringLiteral("start-up, %1 stations: Init until idle, page 1 (ms)").arg(group(size)),
            1);
        printFloor(results, size);
        printSeries(
            results, p + QStringLiteral("rss_mib"),
            QStringLiteral("resident memory after start-up, %1 stations (MiB)").arg(group(size)),
            1);
    }
    // Compares the last two sizes in the order they were given: by default 10,000 against 1,000
    // stations, with --tiny 30 against 10. A single size has nothing to be compared with.
    if (sizes.size() >= 2) {
        const Samples small = results.samples.value(
            QStringLiteral("startup.%1.start_ms").arg(sizes.at(sizes.size() - 2)));
        const Samples large =
            results.samples.value(QStringLiteral("startup.%1.start_ms").arg(sizes.back()));
        if (!small.values.isEmpty() && !large.values.isEmpty())
            printRow(QStringLiteral("start-up growth, %1 against %2 stations (medians)")
                         .arg(group(sizes.back()), group(sizes.at(sizes.size() - 2))),
                     QStringLiteral("-"),
                     QStringLiteral("x %1").arg(number(large.median() / small.median(), 2)));
    }
    const QString n = group(opsSize);
    printSeries(results, QStringLiteral("ops.filter_ms"),
                QStringLiteral("status-filter change, %1 stations (ms)").arg(n), 2);
    printSeries(results, QStringLiteral("ops.page_ms"),
                QStringLiteral("page change, %1 stations (ms)").arg(n), 2);
    // The cell and channel counts arrive as notes of the ops child; a question mark stands in when
    // it did not deliver them.
    printSeries(
        results, QStringLiteral("ops.door_queries"),
        QStringLiteral("door queries per poll tick (%1 cells, %2 door channels)")
            .arg(results.notes.value(QStringLiteral("ops.door_cells"), QStringLiteral("?")),
                 results.notes.value(QStringLiteral("ops.door_channels"), QStringLiteral("?"))),
        0);
    printSeries(results, QStringLiteral("ops.door_tick_ms"),
                QStringLiteral("door poll tick, GUI thread (ms)"), 2);
    printFlushes(results);
    printSeries(results, QStringLiteral("ops.ring_ms"),
                QStringLiteral("invitation to ringing (ms), min / median / p99 / max"), 3, true);
    // The child appends each row count to its sample names, so this list has to equal the one
    // passed in opsArgs: 10 for --tiny, else --event-rows.
    const QVector<int> eventRows =
        tiny ? QVector<int>{10} : parseList(args.value(QStringLiteral("event-rows")));
    for (int rows : eventRows) {
        printSeries(results, QStringLiteral("ops.events_batch_ms.%1").arg(rows),
                    QStringLiteral("%1 event rows: the page's batched write (ms)").arg(group(rows)),
                    2);
        printSeries(
            results, QStringLiteral("ops.events_autocommit_ms.%1").arg(rows),
            QStringLiteral("%1 event rows: per-row autocommit inserts (ms)").arg(group(rows)), 2);
        printSeries(results, QStringLiteral("ops.events_transaction_ms.%1").arg(rows),
                    QStringLiteral("%1 event rows: the same inserts in one transaction (ms)")
                        .arg(group(rows)),
                    2);
    }
    // Shared start of the storm rows' titles, built from the values the child was given: "event
    // storm 8,000/s, 10 s" by default, "event storm 800/s, 0.25 s" with --tiny.
    const QString storm =
        QStringLiteral("event storm %1/s, %2 s").arg(group(stormRate)).arg(stormSeconds);
    printSeries(results, QStringLiteral("storm.storm_gap_ms"),
                storm + QStringLiteral(": GUI-thread gaps (ms)"), 2, true);
    printSeries(results, QStringLiteral("storm.storm_ring_ms"),
                storm + QStringLiteral(": invitation to ringing (ms)"), 3, true);
    // These counts are notes, not samples, so they bypass printSeries. Without the sent count the
    // row is left out, since the missing numbers would otherwise read as 0.
    if (results.notes.contains(QStringLiteral("storm.storm_sent")))
        printRow(storm + QStringLiteral(": events sent / rows stored"), QStringLiteral("-"),
                 QStringLiteral("%1 / %2 (%3 repeated, %4 out of order)")
                     .arg(group(results.notes.value(QStringLiteral("storm.storm_sent")).toInt()),
                          group(results.notes.value(QStringLiteral("storm.storm_stored")).toInt()),
                          results.notes.value(QStringLiteral("storm.storm_repeated")),
                          results.notes.value(QStringLiteral("storm.storm_out_of_order"))));
    for (const QString &failure : qAsConst(results.failures))
        std::printf("\nfailed: %s\n", qPrintable(failure));
    std::fflush(stdout);
    // Failures are listed after the table, and the exit code lets a calling test notice them even
    // when every row has figures.
    return results.failures.isEmpty() ? 0 : 1;
}

// The child's side of runChild: the first positional argument picks the measurement, the second is
// the station count. The value returned becomes the exit code, and anything but 0 lands in the
// parent's list of failures.
int runChildMode(const QCommandLineParser &args)
{
    const QStringList positional = args.positionalArguments();
    const QString mode = positional.value(0);
    const int stations = positional.value(1).toInt();
    const int timeoutMs = args.value(QStringLiteral("timeout-s")).toInt() * 1000;
    // Also catches a missing or unreadable count: value(1) is then empty or no number, and toInt()
    // gives 0.
    if (stations < 1)
        return 1;
    if (mode == QLatin1String("startup"))
        return Bench::runStartUp(stations, timeoutMs);
    if (mode == QLatin1String("floor"))
        return Bench::runStartUpFloor(stations, timeoutMs);
    if (mode == QLatin1String("ops")) {
        Bench::OpsOptions options;
        options.stations = stations;
        options.changes = args.value(QStringLiteral("changes")).toInt();
        options.flushes = args.value(QStringLiteral("flushes")).toInt();
        options.calls = args.value(QStringLiteral("calls")).toInt();
        options.eventRows = parseList(args.value(QStringLiteral("event-rows")));
        options.eventRepeats = args.value(QStringLiteral("event-repeats")).toInt();
        options.timeoutMs = timeoutMs;
        options.ticksByHand = args.isSet(QStringLiteral("ticks-by-hand"));
        return Bench::runOperations(options);
    }
    if (mode == QLatin1String("storm")) {
        Bench::StormOptions options;
        options.stations = stations;
        options.eventsPerSecond = args.value(QStringLiteral("storm-rate")).toInt();
        options.seconds = args.value(QStringLiteral("storm-seconds")).toDouble();
        options.timeoutMs = timeoutMs;
        return Bench::runStorm(options);
    }
    // An unknown or missing mode counts as a failure, so a misspelt name in the parent cannot pass
    // for a run without samples.
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Needed in both roles: a child builds widgets, while the parent asks it for the program's
    // path and the platform name.
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    // Parent and child parse the same list, so an option not passed on falls back to the same
    // default in the child. "only" has no default on purpose of the test in runParent: its empty
    // value means every part.
    args.addOptions({
        {QStringLiteral("sizes"), QStringLiteral("Start-up sizes."), QStringLiteral("list"),
         QStringLiteral("100,1000,10000")},
        {QStringLiteral("repeats"), QStringLiteral("Start-up runs per size."), QStringLiteral("n"),
         QStringLiteral("5")},
        {QStringLiteral("ops-size"), QStringLiteral("Stations of the operations."),
         QStringLiteral("n"), QStringLiteral("10000")},
        {QStringLiteral("changes"), QStringLiteral("Page and filter changes."), QStringLiteral("n"),
         QStringLiteral("21")},
        {QStringLiteral("flushes"), QStringLiteral("100-record flushes."), QStringLiteral("n"),
         QStringLiteral("7")},
        {QStringLiteral("calls"), QStringLiteral("Invitations."), QStringLiteral("n"),
         QStringLiteral("500")},
        {QStringLiteral("event-rows"), QStringLiteral("Event batch sizes."), QStringLiteral("list"),
         QStringLiteral("100,1000,10000")},
        {QStringLiteral("event-repeats"), QStringLiteral("Runs per event batch size."),
         QStringLiteral("n"), QStringLiteral("5")},
        {QStringLiteral("storm-size"), QStringLiteral("Stations of the event storm."),
         QStringLiteral("n"), QStringLiteral("1000")},
        {QStringLiteral("storm-rate"), QStringLiteral("Access events per second in the storm."),
         QStringLiteral("n"), QStringLiteral("8000")},
        {QStringLiteral("storm-seconds"), QStringLiteral("Length of the storm."),
         QStringLiteral("s"), QStringLiteral("10")},
        {QStringLiteral("timeout-s"), QStringLiteral("Longest start-up waited for."),
         QStringLiteral("s"), QStringLiteral("600")},
        {QStringLiteral("only"), QStringLiteral("startup, ops or storm."), QStringLiteral("part")},
        {QStringLiteral("tiny"), QStringLiteral("A handful of stations, to check the bench.")},
        {QStringLiteral("child"), QStringLiteral("Internal: run one measurement.")},
        {QStringLiteral("ticks-by-hand"),
         QStringLiteral("Internal: deliver the record model's ticks at once.")},
    });
    // Ends the program itself on --help or on an option that is not registered above, so the line
    // below sees only a valid command line.
    args.process(app);
    return args.isSet(QStringLiteral("child")) ? runChildMode(args) : runParent(args);
}
