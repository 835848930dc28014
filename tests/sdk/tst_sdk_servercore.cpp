#include <Corvex/CVideoIntercomServerCore.h>
#include <HostSandbox.h>
#include <SdkControl.h>
#include <Wait.h>

#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Corvex;
namespace Sdk = KestravaControl::SdkControl;

namespace {

tagSIP_NUMADNDEV_INFO entry(const std::string &number, int64_t id, EM_SIPDEV_TYPE kind,
                            int operation = EM_SIPOPERATE_ADD, const std::string &ip = "10.0.0.9")
{
    tagSIP_NUMADNDEV_INFO e;
    e.strSipNum = number;
    e.iDevUniqueID = id;
    e.emDevType = kind;
    e.strIP = ip;
    e.strPassword = "123456";
    e.iOperateType = operation;
    return e;
}

// What a callback saw, and on which thread.
struct Seen
{
    QMutex lock;
    std::vector<tagSIP_NUMADNDEV_INFO> operations;
    std::vector<int> types;
    std::vector<std::string> numbers;
    std::vector<bool> online;
    tagCALL_INFO call;
    Qt::HANDLE thread = nullptr;

    int count()
    {
        QMutexLocker locker(&lock);
        return int(operations.size() + types.size());
    }
};

void onOperateNum(const tagSIP_NUMADNDEV_INFO &info, void *user)
{
    auto *seen = static_cast<Seen *>(user);
    QMutexLocker locker(&seen->lock);
    seen->operations.push_back(info);
    seen->thread = QThread::currentThreadId();
}

void onServerCall(const tagServerCallBackNotifyParam &param, void *user)
{
    auto *seen = static_cast<Seen *>(user);
    QMutexLocker locker(&seen->lock);
    seen->types.push_back(param.iNotifyType);
    seen->thread = QThread::currentThreadId();
    if (param.iNotifyType == ServerCallNotify_DevSipState) {
        const auto *state = static_cast<const tagSIPDEV_STATE_INFO *>(param.pNotifyData);
        seen->numbers.push_back(state->strSipNum);
        seen->online.push_back(state->bOnline);
    } else if (param.iNotifyType == ServerCallNotify_CallInfo) {
        seen->call = *static_cast<const tagCALL_INFO *>(param.pNotifyData);
    }
}

} // namespace

// The SIP server core: its entries and look-ups, and the callbacks that
// report on its own thread.
class tst_SdkServerCore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<HostSandbox>();
        m_first = std::make_unique<Seen>();
        m_second = std::make_unique<Seen>();
        m_core = CVideoIntercomServerCore::Instance(0);
        m_core->Init("10.0.0.1", 5060);
        QCOMPARE(m_core->Start(), 0);
    }
    // The host reset stops the core first: its thread may still call what
    // the case registered.
    void cleanup()
    {
        m_sandbox.reset();
        m_first.reset();
        m_second.reset();
    }

    void everyModeReachesTheOneCore()
    {
        QCOMPARE(CVideoIntercomServerCore::Instance(1), m_core);
        QCOMPARE(CVideoIntercomServerCore::Instance(2), m_core);
        tagSIP_NUMADNDEV_INFO e = entry("1001", 11, EM_SIPDEV_ZELK);
        QCOMPARE(CVideoIntercomServerCore::Instance(2)->OperateOneSipDev(e), 0);
        std::string number;
        QVERIFY(CVideoIntercomServerCore::Instance(0)->GetNumForDevId(11, number));
        QCOMPARE(number, std::string("1001"));
    }

    // A second operation on a core that already holds "1001" (id 11, kind
    // 0) and the PC's own entry.
    void entryOperations_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("numberOf11"); // afterwards; empty = none
        QTest::addColumn<QString>("ipOf11");

        QTest::newRow("add another") << "1002" << qint64(12) << 0 << "10.0.0.12" << true << "1001"
                                     << "10.0.0.11";
        QTest::newRow("add duplicate number")
            << "1001" << qint64(12) << 0 << "10.0.0.12" << false << "1001"
            << "10.0.0.11";
        QTest::newRow("add duplicate id") << "1009" << qint64(11) << 0 << "" << false << "1001"
                                          << "10.0.0.11";
        QTest::newRow("add empty number") << "" << qint64(13) << 0 << "" << false << "1001"
                                          << "10.0.0.11";
        QTest::newRow("add refused number") << "6666" << qint64(13) << 0 << "" << false << "1001"
                                            << "10.0.0.11";
        QTest::newRow("delete by id") << "" << qint64(11) << 1 << "" << true << ""
                                      << "";
        QTest::newRow("delete unknown id") << "" << qint64(99) << 1 << "" << false << "1001"
                                           << "10.0.0.11";
        QTest::newRow("change ip") << "" << qint64(11) << 2 << "10.0.5.5" << true << "1001"
                                   << "10.0.5.5";
        QTest::newRow("change ip unknown id")
            << "" << qint64(99) << 2 << "10.0.5.5" << false << "1001"
            << "10.0.0.11";
        QTest::newRow("unknown operation") << "1001" << qint64(11) << 7 << "" << false << "1001"
                                           << "10.0.0.11";
    }

    void entryOperations()
    {
        QFETCH(QString, number);
        QFETCH(qint64, id);
        QFETCH(int, operation);
        QFETCH(QString, ip);
        QFETCH(bool, accepted);
        QFETCH(QString, numberOf11);
        QFETCH(QString, ipOf11);

        Sdk::refuseSipNumber("6666");
        tagSIP_NUMADNDEV_INFO pc = entry("251359514", 0, EM_SIPDEV_FENN);
        QCOMPARE(m_core->OperateOneSipDev(pc), 0);
        tagSIP_NUMADNDEV_INFO first = entry("1001", 11, EM_SIPDEV_ZELK, 0, "10.0.0.11");
        QCOMPARE(m_core->OperateOneSipDev(first), 0);

        // As the module sends them: a delete or IP change carries only the id
        // (and the new address), kind 8.
        tagSIP_NUMADNDEV_INFO request =
            entry(number.toStdString(), id, operation == 0 ? EM_SIPDEV_VILLA : EM_SIPDEV_UNKNOWN,
                  operation, ip.toStdString());
        QCOMPARE(m_core->OperateOneSipDev(request) == 0, accepted);

        std::string found;
        QCOMPARE(m_core->GetNumForDevId(11, found), !numberOf11.isEmpty());
        if (!numberOf11.isEmpty()) {
            QCOMPARE(QString::fromStdString(found), numberOf11);
            int64_t back = -1;
            QVERIFY(m_core->GetDevIdForNum(found, back));
            QCOMPARE(back, int64_t(11));
            for (const auto &e : Sdk::entries()) {
                if (e.iDevUniqueID == 11) {
                    QCOMPARE(QString::fromStdString(e.strIP), ipOf11);
                    QCOMPARE(e.emDevType, EM_SIPDEV_ZELK); // a change keeps the kind
                }
            }
        }
        if (operation == 0 && accepted) {
            int64_t added = -1;
            QVERIFY(m_core->GetDevIdForNum(number.toStdString(), added));
            QCOMPARE(added, id);
        }
        // The PC's own number stays the answer for client 1 whatever happened.
        std::string own;
        QVERIFY(m_core->GetClientNumForId(1, own));
        QCOMPARE(own, std::string("251359514"));
        QCOMPARE(Sdk::entryOperations().size(), 3);
        QCOMPARE(Sdk::entryOperations().last().result == 0, accepted);
    }

    void lookUpsOfUnknownOnesAnswerFalse()
    {
        tagSIP_NUMADNDEV_INFO pc = entry("251359514", 0, EM_SIPDEV_FENN);
        QCOMPARE(m_core->OperateOneSipDev(pc), 0);
        std::string number = "untouched";
        int64_t id = -1;
        QVERIFY(!m_core->GetNumForDevId(42, number));
        QCOMPARE(number, std::string("untouched"));
        QVERIFY(!m_core->GetDevIdForNum("4242", id));
        QCOMPARE(id, int64_t(-1));
        // The PC's entry names no device.
        QVERIFY(!m_core->GetNumForDevId(0, number));
        QVERIFY(!m_core->GetDevIdForNum("251359514", id));
        QVERIFY(!m_core->GetClientNumForId(2, number));
    }

    void clientNumberNeedsThePcEntry()
    {
        std::string number;
        QVERIFY(!m_core->GetClientNumForId(1, number));
    }

    void registrationQuery_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << true;
        QTest::newRow("not registered") << false;
    }

    void registrationQuery()
    {
        QFETCH(bool, registered);
        tagSIP_NUMADNDEV_INFO e = entry("1001", 11, EM_SIPDEV_ZELK);
        QCOMPARE(m_core->OperateOneSipDev(e), 0);
        Sdk::setDeviceRegistered("1001", registered);

        tagSIP_NUMADNDEV_INFO query = entry("1001", 0, EM_SIPDEV_UNKNOWN, 3, "");
        query.bRegistered = !registered;
        QCOMPARE(m_core->OperateOneSipDev(query), 0);
        QCOMPARE(query.bRegistered, registered);

        tagSIP_NUMADNDEV_INFO unknown = entry("7777", 0, EM_SIPDEV_UNKNOWN, 3, "");
        QVERIFY(m_core->OperateOneSipDev(unknown) != 0);
    }

    void stoppedCoreRefusesAndForgets()
    {
        tagSIP_NUMADNDEV_INFO e = entry("1001", 11, EM_SIPDEV_ZELK);
        QCOMPARE(m_core->OperateOneSipDev(e), 0);
        m_core->Stop();
        m_core->Stop(); // twice is fine
        std::string number;
        QVERIFY(!m_core->GetNumForDevId(11, number));
        tagSIP_NUMADNDEV_INFO again = entry("1001", 11, EM_SIPDEV_ZELK);
        QVERIFY(m_core->OperateOneSipDev(again) != 0);
        // Started anew, the same entry is welcome again.
        QCOMPARE(m_core->Start(), 0);
        QCOMPARE(m_core->OperateOneSipDev(again), 0);
    }

    void rulesAreStoredAsGiven()
    {
        tagOPERATE_Qelt_RULE_INFO rule;
        rule.strRuleName = "Lobby to guard";
        rule.vecCallerRange = {"10*", "11*"};
        rule.vecAnswerSipNums = {"251359514", "3001"};
        QCOMPARE(m_core->OperateQeltRule(rule), 0);
        const auto rules = Sdk::rules();
        QCOMPARE(rules.size(), size_t(1));
        QCOMPARE(rules[0].strRuleName, rule.strRuleName);
        QCOMPARE(rules[0].vecCallerRange, rule.vecCallerRange);
        QCOMPARE(rules[0].vecAnswerSipNums, rule.vecAnswerSipNums);
        // Still there to inspect once the engine has stopped the core.
        m_core->Stop();
        QCOMPARE(Sdk::rules().size(), size_t(1));
    }

    // The page registers first and the engine later: both are called, with
    // the whole entry, on the core's thread (never inside the caller's call).
    void everySipNumberCallbackIsCalledOnTheCoresThread()
    {
        Seen &page = *m_first;
        Seen &engine = *m_second;
        m_core->setOperateNumCallBack(onOperateNum, &page);
        m_core->setOperateNumCallBack(onOperateNum, &engine);

        tagSIP_NUMADNDEV_INFO add = entry("1001", 11, EM_SIPDEV_VILLA, 0, "10.0.0.11");
        QCOMPARE(m_core->OperateOneSipDev(add), 0);
        tagSIP_NUMADNDEV_INFO change = entry("", 11, EM_SIPDEV_UNKNOWN, 2, "10.0.7.7");
        QCOMPARE(m_core->OperateOneSipDev(change), 0);
        tagSIP_NUMADNDEV_INFO query = entry("1001", 0, EM_SIPDEV_UNKNOWN, 3, "");
        QCOMPARE(m_core->OperateOneSipDev(query), 0);
        tagSIP_NUMADNDEV_INFO remove = entry("", 11, EM_SIPDEV_UNKNOWN, 1, "");
        QCOMPARE(m_core->OperateOneSipDev(remove), 0);
        tagSIP_NUMADNDEV_INFO refused = entry("", 11, EM_SIPDEV_UNKNOWN, 1, "");
        QVERIFY(m_core->OperateOneSipDev(refused) != 0);

        QTRY_VERIFY_WITH_TIMEOUT(engine.count() == 3 && page.count() == 3, 5000);
        QVERIFY(engine.thread != QThread::currentThreadId());
        QMutexLocker locker(&engine.lock);
        QCOMPARE(engine.operations[0].iOperateType, 0);
        QCOMPARE(engine.operations[1].iOperateType, 2);
        QCOMPARE(engine.operations[2].iOperateType, 1);
        for (const auto &reported : engine.operations) {
            // Reported with the stored entry: number and kind even where the
            // request carried only the id.
            QCOMPARE(reported.strSipNum, std::string("1001"));
            QCOMPARE(reported.emDevType, EM_SIPDEV_VILLA);
            QCOMPARE(reported.iDevUniqueID, int64_t(11));
        }
        QCOMPARE(engine.operations[1].strIP, std::string("10.0.7.7"));
    }

    void callCallbackReportsStateAndCallsOnTheCoresThread()
    {
        Seen &seen = *m_first;
        m_core->setVICallCallBack(onServerCall, &seen);
        tagSIP_NUMADNDEV_INFO e = entry("1001", 11, EM_SIPDEV_ZELK);
        QCOMPARE(m_core->OperateOneSipDev(e), 0);

        QVERIFY(Sdk::reportDeviceSipState("1001", true));
        QVERIFY(Sdk::isDeviceRegistered("1001"));
        tagCALL_INFO call;
        call.strCallerNum = "1001";
        call.iDevUniqueID = 11;
        call.strPeerNum = "251359514";
        call.iTalkTime = 42;
        call.iStartTime = 1700000000;
        call.iCallStatus = 3;
        QVERIFY(Sdk::reportCallInfo(call));
        QVERIFY(Sdk::reportDeviceSipState("1001", false));
        QVERIFY(!Sdk::isDeviceRegistered("1001"));

        QMutexLocker locker(&seen.lock);
        QCOMPARE(seen.types, (std::vector<int>{0, 1, 0}));
        QCOMPARE(seen.numbers, (std::vector<std::string>{"1001", "1001"}));
        QCOMPARE(seen.online, (std::vector<bool>{true, false}));
        QCOMPARE(seen.call.iDevUniqueID, int64_t(11));
        QCOMPARE(seen.call.strPeerNum, std::string("251359514"));
        QCOMPARE(seen.call.iTalkTime, 42);
        QCOMPARE(seen.call.iStartTime, 1700000000);
        QCOMPARE(seen.call.iCallStatus, 3);
        QVERIFY(seen.thread != QThread::currentThreadId());
    }

    // delVICallCallBack returns only once a call of it in flight has ended;
    // none follows.
    void noCallAfterTheCallbackIsRemoved()
    {
        struct Slow
        {
            std::atomic<int> entered{0};
            std::atomic<int> left{0};
        } slow;
        auto callback = [](const tagServerCallBackNotifyParam &, void *user) {
            auto *s = static_cast<Slow *>(user);
            ++s->entered;
            QThread::msleep(100);
            ++s->left;
        };
        m_core->setVICallCallBack(callback, &slow);
        const std::unique_ptr<QThread> reporter(
            QThread::create([] { Sdk::reportDeviceSipState("1001", true); }));
        reporter->start();
        // Whatever happens below, nothing may call the record once it is gone.
        const auto guard = qScopeGuard([&] {
            m_core->delVICallCallBack(&slow);
            reporter->wait();
        });
        QTRY_COMPARE_WITH_TIMEOUT(slow.entered, 1, 5000);
        m_core->delVICallCallBack(&slow);
        QCOMPARE(slow.left.load(), 1);
        reporter->wait();
        QVERIFY(Sdk::reportDeviceSipState("1001", true));
        QCOMPARE(slow.entered.load(), 1);
    }

    // Stop joins the core's thread but keeps the callbacks, as a real SDK
    // may: only their removal drops them, so a user that forgets to remove
    // its callback is called again once the core runs anew. A fresh host
    // starts with none.
    void stopJoinsAndKeepsCallbacks()
    {
        Seen &seen = *m_first;
        m_core->setVICallCallBack(onServerCall, &seen);
        m_core->setOperateNumCallBack(onOperateNum, &seen);
        QCOMPARE(Sdk::serverCallbackCount(), 2);
        m_core->Stop();
        QVERIFY(!Sdk::serverRunning());
        QCOMPARE(Sdk::serverCallbackCount(), 2);
        QVERIFY(!Sdk::reportDeviceSipState("1001", true, 200));
        QCOMPARE(seen.count(), 0);

        QCOMPARE(m_core->Start(), 0);
        tagSIP_NUMADNDEV_INFO e = entry("1001", 11, EM_SIPDEV_ZELK);
        QCOMPARE(m_core->OperateOneSipDev(e), 0);
        QVERIFY(Sdk::reportDeviceSipState("1001", true));
        QTRY_COMPARE_WITH_TIMEOUT(seen.count(), 2, 5000);

        m_sandbox = std::make_unique<HostSandbox>();
        QCOMPARE(Sdk::serverCallbackCount(), 0);
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
    std::unique_ptr<Seen> m_first;
    std::unique_ptr<Seen> m_second;
    CVideoIntercomServerCore *m_core = nullptr;
};

QTEST_GUILESS_MAIN(tst_SdkServerCore)
#include "tst_sdk_servercore.moc"
