#pragma once
// A site of many stations for the benchmark, and the page over it embedded in
// a host window the way the host does it. Stations have ids 10000 + i and SIP
// numbers 50000 + i; they stand in units of 50 under one building, so the
// page's default node shows them all. Every seventh station is offline; the
// kinds cycle through door stations with two doors, villas with one door and
// stations without doors.

#include "HostServiceTable.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <memory>

class KestravaCenterWidget;
class KestravaPannelView;

namespace Bench {

struct Station
{
    int64_t id = 0;
    QString number;
    int kind = 0;
    bool online = true;
    int doors = 0;
};

class BenchSite
{
public:
    explicit BenchSite(int stations);
    ~BenchSite();

    bool isValid() const { return m_valid; }
    const QVector<Station> &stations() const { return m_stations; }
    const Station *station(int64_t id) const;

    // Init, then the host shows the page; returns once every entry report has
    // reached the page and the GUI thread is idle. False when that does not
    // happen within timeoutMs.
    bool start(int timeoutMs);
    double initMs() const { return m_initMs; }
    double startMs() const { return m_startMs; }

    // The panel shows the first page: the first stations by SIP number.
    bool firstPageShown(QString *problem) const;
    QVector<int64_t> shownIds() const;

    KestravaCenterWidget *page() const { return m_page; }
    KestravaPannelView *panel() const;
    QWidget &window() { return m_window; }

private:
    bool buildSite();

    QTemporaryDir m_root;
    QVector<Station> m_stations;
    ResourceManagerList m_list;
    QWidget m_window;
    QPointer<KestravaCenterWidget> m_page;
    QSet<int64_t> m_reported;
    bool m_valid = false;
    double m_initMs = 0;
    double m_startMs = 0;
};

// Processes events until none is left to process.
void drainEvents();
// Resident memory of this process in MiB.
double residentMiB();
double msSince(const QElapsedTimer &timer);

} // namespace Bench
