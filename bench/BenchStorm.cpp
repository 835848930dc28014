/*
 * Floods the page with access events while stations call it, and measures how long calls take to
 * ring and how long the GUI thread stalls. Storm sends the events from one thread and Callers
 * places the calls from another, while runStorm keeps the GUI loop spinning. The calling thread
 * and the GUI thread talk only through atomics: look() must run on each pass, or a call neither
 * rings nor ends for its thread. Afterwards the stored rows are read back and checked for loss,
 * repeats and order by the sequence number in their card field.
 */
#include "BenchStorm.h"

#include "BenchScenarios.h"
#include "BenchSite.h"

#include "KestravaCenterWidget.h"
#include "QuickVIWidget.h"

#include <AlarmControl.h>
#include <DataControl.h>
#include <DeviceControl.h>
#include <SdkControl.h>
#include <Wait.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

namespace Bench {

namespace {

namespace Sdk = KestravaControl::SdkControl;

// Access-control door stations the storm comes from (ids and numbers past
// every station of the site); two host threads deliver their events.
constexpr int kAccessDevices = 4;
constexpr int64_t kFirstAccessId = 900000;
// Station numbers start at 50000, so with up to 40000 stations the last is 89999 and none meets
// this range.
constexpr int kFirstAccessNumber = 90000;
constexpr int kLanes = 2;

int fail(const QString &why)
{
    std::fprintf(stderr, "bench: storm: %s\n", qPrintable(why));
    return 1;
}

// Runs after the site is built, which resets the host, and before its start, so the devices are in
// place when the page's Init runs. They belong to no building unit.
bool addAccessDevices()
{
    std::vector<TarvelModel::VIDevNumInfo> rows;
    for (int i = 0; i < kAccessDevices; ++i) {
        KestravaControl::SiteDevice device;
        device.id = kFirstAccessId + i;
        device.name = "Access " + std::to_string(i + 1);
        device.ip = "10.9.0." + std::to_string(i + 1);
        device.hostType = 10;
        KestravaControl::SiteChannel door;
        door.number = 1;
        door.type = 6;
        door.name = "Door 1";
        device.channels.push_back(door);
        if (!KestravaControl::addDevice(device))
            return false;
        TarvelModel::VIDevNumInfo row;
        row.nDevUniqueID = device.id;
        row.strSipNum = std::to_string(kFirstAccessNumber + i);
        row.strDevName = device.name;
        row.strDevIP = device.ip;
        row.emDevType = Corvex::EM_SIPDEV_ZELK;
        row.strSipPassword = "123456";
        rows.push_back(row);
    }
    return KestravaControl::storeSiteRows(rows, {});
}

// The card of the n-th event: its sequence number, which the stored row keeps.
std::string cardOf(int n)
{
    // The number is padded to eight digits, so 42 gives S00000042. runStorm checks for these nine
    // characters and reads the number back from the second on.
    char card[16];
    std::snprintf(card, sizeof card, "S%08d", n);
    return card;
}

// Sends the events at the rate, in steps of one millisecond, on a thread of
// its own; each event goes to the host thread of its lane.
class Storm
{
public:
    Storm(int eventsPerSecond, double seconds)
        : m_total(int(eventsPerSecond * seconds)), m_rate(eventsPerSecond)
    {
    }
    ~Storm() { join(); }

    void start()
    {
        m_thread = std::thread([this] { run(); });
    }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool done() const { return m_sent.load() == m_total; }
    int sent() const { return m_sent.load(); }

private:
    void run()
    {
        const auto begin = std::chrono::steady_clock::now();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int n = 0; n < m_total; ++n) {
            // Due times count from the start, so a late event does not push back those after it;
            // they follow without a pause until the rate is caught up. At 200 events a second,
            // event 3 is due after 15000 microseconds. The 64-bit cast matters from n = 2148 on,
            // where the product would overflow a 32-bit int.
            const auto due = begin + std::chrono::microseconds(int64_t(n) * 1000000 / m_rate);
            if (due > std::chrono::steady_clock::now())
                std::this_thread::sleep_until(due);
            KestravaControl::AlarmDetailSpec spec;
            spec.cardNo = cardOf(n);
            spec.readerNo = "1";
            // Neighbours share a device but differ in lane: events 0 and 1 go to the first device,
            // 2 and 3 to the second, and 8 starts over.
            const int64_t device = kFirstAccessId + (n / kLanes) % kAccessDevices;
            KestravaControl::deliverAcsEvent(
                KestravaControl::makeAcsEvent(108, device, 1, 1, now,
                                              KestravaControl::makeAlarmDetail(spec)),
                n % kLanes);
            m_sent.store(n + 1);
        }
    }

    const int m_total;
    const int m_rate;
    std::atomic<int> m_sent{0};
    std::thread m_thread;
};

bool popupRings(QuickVIWidget *popup)
{
    QLabel *label = popup ? popup->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
    return label && !label->text().isEmpty();
}

void spin()
{
    QCoreApplication::sendPostedEvents();
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
}

// Spins the GUI thread's loop for the time.
void spinFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        spin();
}

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Stations call the PC from a thread of their own, as the SDK's would, so
// that an invitation may come while the GUI thread is busy; the GUI thread
// says when the popup rings and when it is quiet again.
class Callers
{
public:
    explicit Callers(const QVector<const Station *> &stations) : m_stations(stations) {}
    ~Callers() { stop(); }

    void start()
    {
        m_thread = std::thread([this] { run(); });
    }
    // Ends after the call under way; the GUI thread's loop must run meanwhile.
    void askToStop() { m_stop.store(true); }
    bool stopped() const { return m_stopped.load(); }
    // The thread may be waiting up to 5 seconds for look() to report, so runStorm keeps the loop
    // going until stopped() before it calls this.
    void stop()
    {
        askToStop();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool failed() const { return m_failed.load(); }

    // On the GUI thread, at every pass of its loop.
    void look(bool bRinging, QVector<double> &ringMs)
    {
        const int64_t invited = m_invitedNs.load();
        // Only the first ringing pass of a call gives a sample. A zero time means no invitation is
        // open, and setting m_rang lets the calling thread go on to the cancel.
        if (bRinging && invited != 0 && !m_rang.load()) {
            ringMs.append((nowNs() - invited) / 1e6);
            m_rang.store(true);
        }
        m_quiet.store(!bRinging);
    }

private:
    static bool waitUntil(const std::function<bool()> &condition)
    {
        const int64_t until = nowNs() + int64_t(5000) * 1000000;
        while (!condition()) {
            if (nowNs() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }

    void run()
    {
        for (int call = 0; !m_stop.load(); ++call) {
            const Station &caller = *m_stations.at(call % m_stations.size());
            m_rang.store(false);
            // Stored before the invitation, so its delivery is part of the time. m_rang is cleared
            // first, so the last call's ring cannot pass for this one.
            m_invitedNs.store(nowNs());
            const bool bRang =
                Sdk::deviceInvites(caller.number) && waitUntil([this] { return m_rang.load(); });
            // With the time back at zero, look() takes no further sample for this call. m_quiet is
            // cleared so that the wait below needs look() to find the popup silent again.
            m_invitedNs.store(0);
            m_quiet.store(false);
            const int64_t id = caller.id;
            const bool bEnded = bRang && Sdk::deviceCancels(caller.number) && waitUntil([this, id] {
                                    return m_quiet.load() && !KestravaControl::deviceInCall(id);
                                });
            if (!bEnded) {
                m_failed.store(true);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Set on failure as well, since runStorm loops until it is.
        m_stopped.store(true);
    }

    const QVector<const Station *> m_stations;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int64_t> m_invitedNs{0};
    std::atomic<bool> m_rang{false};
    std::atomic<bool> m_quiet{true};
};

} // namespace

int runStorm(const StormOptions &options)
{
    BenchSite site(options.stations);
    if (!site.isValid() || !addAccessDevices())
        return fail(QStringLiteral("site not built"));
    if (!site.start(options.timeoutMs))
        return fail(QStringLiteral("start-up took too long"));
    QuickVIWidget *popup = nullptr;
    if (!KestravaControl::waitFor([&site, &popup] {
            popup = site.window().findChild<QuickVIWidget *>();
            return popup != nullptr;
        }))
        return fail(QStringLiteral("no popup"));
    QVector<const Station *> stations;
    for (const Station &s : site.stations()) {
        if (s.online)
            stations.append(&s);
    }
    if (stations.isEmpty())
        return fail(QStringLiteral("no online station"));
    // Start-up leftovers are handled now, so they do not show up as gaps.
    drainEvents();

    // The GUI thread's stalls: the gaps between the ticks of a 1 ms timer.
    QVector<double> gaps;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&gaps, &sinceTick] {
        // The first tick only starts the clock. A gap includes the normal interval, so about 1 ms
        // means no stall, and 25 ms a loop held up for some 24.
        if (sinceTick.isValid())
            gaps.append(msSince(sinceTick));
        sinceTick.start();
    });

    Storm storm(options.eventsPerSecond, options.seconds);
    Callers callers(stations);
    QVector<double> ringMs;
    ticker.start();
    storm.start();
    callers.start();
    // A failed call ends the loop early; the storm goes on, and the join further down waits for
    // it.
    while (!storm.done() && !callers.failed()) {
        spin();
        callers.look(popupRings(popup), ringMs);
    }
    // The call under way ends while the loop still runs.
    callers.askToStop();
    while (!callers.stopped()) {
        spin();
        callers.look(popupRings(popup), ringMs);
    }
    callers.stop();
    int status = 0;
    if (callers.failed())
        status = fail(QStringLiteral("a call did not ring or end"));
    for (double ms : qAsConst(ringMs))
        emitSample(QStringLiteral("storm_ring_ms"), ms);
    storm.join();
    if (!KestravaControl::waitAlarmDeliveries(60000))
        status = fail(QStringLiteral("the host threads did not deliver every event"));
    // The rows of the last events reach the page, and a flush or two follow.
    spinFor(100);
    // Stopped before the wait for the stored rows, whose polling would otherwise add gaps.
    ticker.stop();
    for (double gap : qAsConst(gaps))
        emitSample(QStringLiteral("storm_gap_ms"), gap);

    const int sent = storm.sent();
    size_t stored = 0;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        spinFor(20);
        stored = KestravaControl::storedEvents().size();
        // Needs enough rows in the store and no write pending at the page. Running out of the 30
        // seconds does not change the status; the storm_stored note shows how many arrived.
        if (int(stored) >= sent && site.page()->WaitForEventRowWrites(0))
            break;
    }

    // Once and in order: each host thread's events, by their sequence number.
    const std::vector<TarvelLogic::_EventInfo> rows = KestravaControl::storedEvents();
    std::map<int, int> lastOfLane;
    std::map<int, int> seen;
    int repeated = 0;
    int outOfOrder = 0;
    for (const TarvelLogic::_EventInfo &row : rows) {
        if (row.strCardNumber.size() != 9 || row.strCardNumber[0] != 'S')
            continue;
        const int n = std::atoi(row.strCardNumber.c_str() + 1);
        if (++seen[n] > 1)
            ++repeated;
        // Order is judged within a lane: 0, 2, 1, 4, 3 is in order, as the lanes read 0, 2, 4 and
        // 1, 3. In 0, 4, 2 the 2 counts once. A row stored twice in a row counts both as repeated
        // and as out of order.
        const auto last = lastOfLane.find(n % kLanes);
        if (last != lastOfLane.end() && n <= last->second)
            ++outOfOrder;
        lastOfLane[n % kLanes] = n;
    }
    emitNote(QStringLiteral("storm_sent"), QString::number(sent));
    // The map holds distinct numbers, so repeated rows do not raise this figure.
    emitNote(QStringLiteral("storm_stored"), QString::number(seen.size()));
    emitNote(QStringLiteral("storm_repeated"), QString::number(repeated));
    emitNote(QStringLiteral("storm_out_of_order"), QString::number(outOfOrder));
    return status;
}

} // namespace Bench
