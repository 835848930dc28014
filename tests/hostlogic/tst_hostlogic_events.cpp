// The host's event manager and alarm-scheme manager: listeners hear on host
// threads, possibly two at once, and never after their removal; the detail
// block and the scheme answers are what the module parses.
#include <AlarmControl.h>
#include <HostSandbox.h>
#include <Wait.h>

#include <AlarmEvent/AlarmEventManager.h>
#include <AlarmEvent/AlarmSchemeManager.h>
#include <AlarmEvent/HostAlarmDetail.h>

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace KestravaControl;

namespace {

struct Heard
{
    bool acs = false;
    int code = 0;
    QString source;
    std::thread::id thread;
};

// Records what it hears; calls may be held inside the listener.
class RecordingListener : public IACSAlarmEventListener, public IAlarmEventListener
{
public:
    int OnACSEventOccur(const HostAlarmInfo &info) override { return hear(true, info); }
    int OnACSEventNotify(const HostAlarmInfo &info) override { return OnACSEventOccur(info); }
    int OnAlarmEventOccur(const HostAlarmInfo &info) override { return hear(false, info); }
    int OnAlarmEventNotify(const HostAlarmInfo &info) override { return OnAlarmEventOccur(info); }

    std::vector<Heard> heard() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }
    int count() const { return int(heard().size()); }
    int inside() const { return m_inside.load(); }
    int mostInside() const { return m_mostInside.load(); }

    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = false;
        m_wake.notify_all();
    }

private:
    int hear(bool acs, const HostAlarmInfo &info)
    {
        const int now = ++m_inside;
        int most = m_mostInside.load();
        while (now > most && !m_mostInside.compare_exchange_weak(most, now)) {
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_hold; });
        m_heard.push_back({acs, info.iEventCode, info.strSourceID, std::this_thread::get_id()});
        --m_inside;
        return 0;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Heard> m_heard;
    bool m_hold = false;
    std::atomic<int> m_inside{0};
    std::atomic<int> m_mostInside{0};
};

} // namespace

class tst_HostLogicEvents : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void listenersHearOnAHostThread();
    void twoEventsMayBeHandledAtOnce();
    void removeWaitsForARunningCallAndEndsDelivery();
    void detailBlockHoldsTheFieldsWhereTheyAreRead();
    void schemeAnswersAreScripted_data();
    void schemeAnswersAreScripted();

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

void tst_HostLogicEvents::listenersHearOnAHostThread()
{
    RecordingListener listener;
    std::shared_ptr<AlarmEventManager> manager = AlarmEventManager::Instance();
    QCOMPARE(manager, AlarmEventManager::Instance());
    QCOMPARE(manager->AddACSListener(&listener), 0);
    QCOMPARE(manager->AddAlarmListener(&listener), 0);
    QCOMPARE(manager->AddACSListener(&listener), -1); // listed once only
    QCOMPARE(acsListenerCount(), 1);

    deliverAcsEvent(makeAcsEvent(108, 8001, 1));
    deliverAlarmEvent(makeAcsEvent(3, 8001, 0));
    QVERIFY(waitAlarmDeliveries());
    const std::vector<Heard> heard = listener.heard();
    QCOMPARE(int(heard.size()), 2);
    QVERIFY(heard[0].acs);
    QCOMPARE(heard[0].code, 108);
    QCOMPARE(heard[0].source, QStringLiteral("8001$1$0$1"));
    QVERIFY(heard[0].thread != std::this_thread::get_id());
    QVERIFY(!heard[1].acs);
    QVERIFY(heard[1].thread != std::this_thread::get_id());

    QCOMPARE(manager->RemoveAlarmListener(&listener), 0);
    QCOMPARE(manager->RemoveACSListener(&listener), 0);
    QCOMPARE(manager->RemoveACSListener(&listener), -1); // a second removal is harmless
}

void tst_HostLogicEvents::twoEventsMayBeHandledAtOnce()
{
    RecordingListener listener;
    AlarmEventManager::Instance()->AddACSListener(&listener);
    listener.hold();
    deliverAcsEvent(makeAcsEvent(108, 1, 0), 0);
    deliverAcsEvent(makeAcsEvent(109, 2, 0), 1);
    QTRY_COMPARE_WITH_TIMEOUT(listener.inside(), 2, 5000);
    listener.release();
    QVERIFY(waitAlarmDeliveries());
    QCOMPARE(listener.count(), 2);
    QCOMPARE(listener.mostInside(), 2);
    const std::vector<Heard> heard = listener.heard();
    QVERIFY(heard[0].thread != heard[1].thread);
    AlarmEventManager::Instance()->RemoveACSListener(&listener);
}

void tst_HostLogicEvents::removeWaitsForARunningCallAndEndsDelivery()
{
    RecordingListener listener;
    AlarmEventManager::Instance()->AddACSListener(&listener);
    listener.hold();
    deliverAcsEvent(makeAcsEvent(108, 1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(listener.inside(), 1, 5000);

    std::atomic<bool> removed{false};
    std::thread remover([&] {
        AlarmEventManager::Instance()->RemoveACSListener(&listener);
        removed = true;
    });
    // The call is still held: the removal must still be waiting for it.
    QTest::qWait(100);
    QVERIFY(!removed);
    listener.release();
    QTRY_VERIFY_WITH_TIMEOUT(removed.load(), 5000);
    remover.join();

    deliverAcsEvent(makeAcsEvent(109, 1, 0));
    QVERIFY(waitAlarmDeliveries());
    QCOMPARE(listener.count(), 1);
}

void tst_HostLogicEvents::detailBlockHoldsTheFieldsWhereTheyAreRead()
{
    AlarmDetailSpec spec;
    spec.openMethod = 7;
    spec.cardNo = "30457812";
    spec.readerNo = "3";
    spec.personCode = "4101";
    spec.temperature = 36.5f;
    spec.temperatureUnit = 1;
    spec.maskWorn = false;
    spec.text = "block text that is longer than its field";
    spec.personName = "Mara";
    const QByteArray block = makeAlarmDetail(spec);
    QCOMPARE(block.size(), int(sizeof(HostAlarmDetail)));
    QVERIFY(block.size() >= 301 + 32);

    const char *bytes = block.constData();
    int32_t openMethod = 0;
    std::memcpy(&openMethod, bytes + 28, 4);
    QCOMPARE(openMethod, 7);
    QCOMPARE(QByteArray(bytes + 32), QByteArray("30457812"));
    QCOMPARE(QByteArray(bytes + 128), QByteArray("3"));
    QCOMPARE(QByteArray(bytes + 160), QByteArray("4101"));
    float temperature = 0;
    std::memcpy(&temperature, bytes + 272, 4);
    QCOMPARE(temperature, 36.5f);
    int32_t unit = 0;
    std::memcpy(&unit, bytes + 276, 4);
    QCOMPARE(unit, 1);
    QCOMPARE(int(bytes[280]), 0);
    QCOMPARE(QByteArray(bytes + 281), QByteArray("block text that is ")); // 19 bytes and a NUL
    QCOMPARE(QByteArray(bytes + 301), QByteArray("Mara"));

    const HostAlarmInfo info =
        makeAcsEvent(120, 8001, 2, 2, QDateTime::fromSecsSinceEpoch(1700000000), block);
    QCOMPARE(info.iDeviceTime, qint64(1700000000));
    QCOMPARE(info.iState, 2);
    QCOMPARE(info.baDetail, block);
}

void tst_HostLogicEvents::schemeAnswersAreScripted_data()
{
    QTest::addColumn<int>("queryResult");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("expectedEntries");

    QTest::newRow("not answered") << -1 << true << true << 0;
    QTest::newRow("a scheme applies") << 0 << true << true << 1;
    QTest::newRow("a scheme without its flag") << 0 << false << false << 1;
}

void tst_HostLogicEvents::schemeAnswersAreScripted()
{
    QFETCH(int, queryResult);
    QFETCH(bool, matched);
    QFETCH(bool, check);
    QFETCH(int, expectedEntries);

    AlarmSchemeQuery untouched;
    AlarmSchemeQuery query;
    QCOMPARE(AlarmSchemeManager::Instance()->QuerySchemes(makeAcsEvent(108, 1, 0), untouched), -1);
    QVERIFY(untouched.mapSchemes.isEmpty());

    AlarmSchemeMatch match;
    match.bMatched = matched ? 1 : 0;
    match.iSchemeID = 4;
    setSchemeAnswer(queryResult, {{4, match}}, check);
    QCOMPARE(AlarmSchemeManager::Instance()->QuerySchemes(makeAcsEvent(108, 1, 0), query),
             queryResult);
    QCOMPARE(query.mapSchemes.size(), expectedEntries);
    if (expectedEntries)
        QCOMPARE(bool(query.mapSchemes.value(4).bMatched), matched);
    QCOMPARE(AlarmSchemeManager::Instance()->CheckEvent(makeAcsEvent(108, 1, 0)), check);
    QCOMPARE(schemeQueries(), 2);
    QCOMPARE(schemeChecks(), 1);
}

QTEST_GUILESS_MAIN(tst_HostLogicEvents)
#include "tst_hostlogic_events.moc"
