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
#include <map>
#include <thread>

namespace Bench {

namespace {

namespace Sdk = KestravaControl::SdkControl;

// Access-control door stations the storm comes from (ids and numbers past
// every station of the site); two host threads deliver their events.
constexpr int kAccessDevices = 4;
constexpr int64_t kFirstAccessId = 900000;
constexpr int kFirstAccessNumber = 90000;
constexpr int kLanes = 2;

int fail(const QString &why)
{
    std::fprintf(stderr, "bench: storm: %s\n", qPrintable(why));
    return 1;
}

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
    char card[16];
    std::snprintf(card, sizeof card, "S%08d", n);
    return card;
}

// Sends the events at the rate, in steps of one millisecond, on a thread of
// its own; each event goes to the host thread of its lane.
class Storm
{
public:
    Storm(int eventsPerSecond, int seconds)
        : m_total(eventsPerSecond * seconds), m_rate(eventsPerSecond)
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
            const auto due = begin + std::chrono::microseconds(int64_t(n) * 1000000 / m_rate);
            if (due > std::chrono::steady_clock::now())
                std::this_thread::sleep_until(due);
            KestravaControl::AlarmDetailSpec spec;
            spec.cardNo = cardOf(n);
            spec.readerNo = "1";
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

// One invitation, until the popup rings; the call is cancelled again.
// Negative when it does not ring.
double ringOnce(QuickVIWidget *popup, const Station &caller)
{
    QElapsedTimer timer;
    timer.start();
    if (!Sdk::deviceInvites(caller.number))
        return -1;
    while (!popupRings(popup)) {
        if (timer.elapsed() > 5000)
            return -1;
        spin();
    }
    const double ms = msSince(timer);
    if (!Sdk::deviceCancels(caller.number))
        return -1;
    const int64_t id = caller.id;
    if (!KestravaControl::waitFor(
            [popup, id] { return !popupRings(popup) && !KestravaControl::deviceInCall(id); }))
        return -1;
    return ms;
}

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
    QVector<const Station *> callers;
    for (const Station &s : site.stations()) {
        if (s.online)
            callers.append(&s);
    }
    if (callers.isEmpty())
        return fail(QStringLiteral("no online station"));
    drainEvents();

    // The GUI thread's stalls: the gaps between the ticks of a 1 ms timer.
    QVector<double> gaps;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&gaps, &sinceTick] {
        if (sinceTick.isValid())
            gaps.append(msSince(sinceTick));
        sinceTick.start();
    });

    Storm storm(options.eventsPerSecond, options.seconds);
    ticker.start();
    storm.start();
    int call = 0;
    int status = 0;
    while (!storm.done() && status == 0) {
        const double ms = ringOnce(popup, *callers.at(call % callers.size()));
        if (ms < 0)
            status = fail(QStringLiteral("invitation %1 did not ring and end").arg(call));
        else
            emitSample(QStringLiteral("storm_ring_ms"), ms);
        ++call;
        spinFor(50);
    }
    storm.join();
    if (!KestravaControl::waitAlarmDeliveries(60000))
        status = fail(QStringLiteral("the host threads did not deliver every event"));
    // The rows of the last events reach the page, and a flush or two follow.
    spinFor(100);
    ticker.stop();
    for (double gap : qAsConst(gaps))
        emitSample(QStringLiteral("storm_gap_ms"), gap);

    const int sent = storm.sent();
    size_t stored = 0;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        spinFor(500);
        stored = KestravaControl::storedEvents().size();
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
        const auto last = lastOfLane.find(n % kLanes);
        if (last != lastOfLane.end() && n <= last->second)
            ++outOfOrder;
        lastOfLane[n % kLanes] = n;
    }
    emitNote(QStringLiteral("storm_sent"), QString::number(sent));
    emitNote(QStringLiteral("storm_stored"), QString::number(seen.size()));
    emitNote(QStringLiteral("storm_repeated"), QString::number(repeated));
    emitNote(QStringLiteral("storm_out_of_order"), QString::number(outOfOrder));
    return status;
}

} // namespace Bench
