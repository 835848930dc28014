#include "EngineTestSupport.h"
#include "HostSandbox.h"
#include "VideoIntercomManager.h"

#include <OsControl.h>
#include <PluginHostControl.h>
#include <SdkControl.h>
#include <SystemControl.h>

#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

#include <system/HostFolders.h>

using namespace KestravaControl;
using EngineTest::WarningRecorder;

// The call engine's set-up and the PC's SIP registration, over the SDK
// stand-in and its threads.
class tst_EngineRegistration : public QObject
{
    Q_OBJECT

    static int countOf(const QStringList &list, const QString &text) { return list.count(text); }

private slots:
    void constructionBringsTheSdkUp()
    {
        HostSandbox host;
        writeHostSetting(QStringLiteral("System/LocalSipIP"), QStringLiteral("127.0.0.1"));
        writeHostSetting(QStringLiteral("System/LocalSipPort"), QStringLiteral("5071"));
        reloadSystemSettings();

        VideoIntercomManager engine;

        const QVector<SdkCall> init = SdkControl::calls(QStringLiteral("ServerInit"));
        QCOMPARE(init.size(), 1);
        QCOMPARE(init[0].ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(init[0].port, 5071);
        QCOMPARE(SdkControl::callCount(QStringLiteral("ServerStart")), 1);
        QVERIFY(SdkControl::serverRunning());

        // The PC's own entry, added once.
        int ownEntries = 0;
        for (const Corvex::tagSIP_NUMADNDEV_INFO &entry : SdkControl::entries()) {
            if (entry.strSipNum != "251359514")
                continue;
            ++ownEntries;
            QCOMPARE(entry.emDevType, Corvex::EM_SIPDEV_FENN);
            QCOMPARE(entry.strIP, std::string("127.0.0.1"));
            QCOMPARE(entry.iDevUniqueID, int64_t(0));
            QCOMPARE(entry.strPassword.size(), size_t(6));
            QVERIFY(entry.strPassword.find_first_not_of("0123456789") == std::string::npos);
        }
        QCOMPARE(ownEntries, 1);

        // The user agent is configured, with the shipped account, but not
        // started before start().
        const SdkUserAgentSettings agent = SdkControl::userAgent();
        QCOMPARE(agent.localIp, QStringLiteral("127.0.0.1"));
        QCOMPARE(agent.localPort, 5071);
        QVERIFY(!agent.userName.isEmpty());
        QVERIFY(!agent.password.isEmpty());
        QVERIFY(!agent.running);
        QCOMPARE(SdkControl::callCount(QStringLiteral("Start")), 0);
    }

    // The account comes from the settings file, enciphered; the clear values
    // reach the user agent and no warning or notification shows them.
    void accountFromSettings()
    {
        HostSandbox host;
        const QByteArray name = encryptAccountValue("operator-7").toHex();
        const QByteArray password = encryptAccountValue("s3cret!pw").toHex();
        const QByteArray entryPassword = encryptAccountValue("246810").toHex();
        QFile file(QGetUserConfDirPath() + QStringLiteral("VIConfig.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[VIConfig]\nSipUserName=" + name + "\nSipPassword=" + password +
                   "\nSipEntryPassword=" + entryPassword + "\n");
        file.close();

        WarningRecorder recorder;
        {
            VideoIntercomManager engine;
            engine.start();
            const SdkUserAgentSettings agent = SdkControl::userAgent();
            QCOMPARE(agent.userName, QStringLiteral("operator-7"));
            QCOMPARE(agent.password, QStringLiteral("s3cret!pw"));
            bool found = false;
            for (const Corvex::tagSIP_NUMADNDEV_INFO &entry : SdkControl::entries())
                found = found || (entry.strSipNum == "251359514" && entry.strPassword == "246810");
            QVERIFY(found);
        }
        for (const QString &warning : recorder.warnings()) {
            QVERIFY2(!warning.contains(QStringLiteral("s3cret")), qPrintable(warning));
            QVERIFY2(!warning.contains(QStringLiteral("246810")), qPrintable(warning));
        }
        for (const Notification &note : notifications())
            QVERIFY(!note.text.contains(QStringLiteral("s3cret")));
    }

    void portCheck_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("port free") << false;
        QTest::newRow("port taken by another process") << true;
    }

    // A taken port is shown to the operator; the SDK comes up on it anyway.
    void portCheck()
    {
        QFETCH(bool, taken);
        HostSandbox host;
        writeHostSetting(QStringLiteral("System/LocalSipPort"), QStringLiteral("5080"));
        reloadSystemSettings();
        if (taken) {
            fakeOs().addProcess(777, QStringLiteral("/usr/bin/othersip"));
            HostOs::UdpEndpoint row;
            row.nLocalPort = 5080;
            row.nOwnerPid = 777;
            fakeOs().setUdpTable({row});
        }

        VideoIntercomManager engine;

        const QList<Notification> shown = notifications();
        if (taken) {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, NotificationKind::Text);
            QCOMPARE(shown[0].text, QStringLiteral("The port is not available.[5080]"));
        } else {
            QVERIFY(shown.isEmpty());
        }
        QCOMPARE(SdkControl::callCount(QStringLiteral("ServerStart")), 1);
        QCOMPARE(SdkControl::userAgent().localPort, 5080);
    }

    void startTries_data()
    {
        QTest::addColumn<QVector<int>>("results");
        QTest::addColumn<int>("tries");
        QTest::addColumn<int>("warnings");

        QTest::newRow("started at once") << QVector<int>{0} << 1 << 0;
        QTest::newRow("positive twice: not reported") << QVector<int>{1, 1} << 2 << 0;
        QTest::newRow("negative twice: one warning") << QVector<int>{-1, -1} << 2 << 1;
        QTest::newRow("negative, then started") << QVector<int>{-1, 0} << 2 << 0;
        QTest::newRow("positive, then negative") << QVector<int>{1, -2} << 2 << 1;
    }

    void startTries()
    {
        QFETCH(QVector<int>, results);
        QFETCH(int, tries);
        QFETCH(int, warnings);
        HostSandbox host;
        SdkControl::setStartResults(results);
        VideoIntercomManager engine;

        WarningRecorder recorder;
        engine.start();
        QCOMPARE(SdkControl::callCount(QStringLiteral("Start")), tries);
        QCOMPARE(
            countOf(recorder.warnings(), QStringLiteral("Start video intercom manager failed")),
            warnings);
    }

    // The handle, the 430 answer on an SDK thread, then state 2 on this
    // thread: only then does a call get past the registration check.
    void registrationReachesStateTwo()
    {
        HostSandbox host;
        SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::Online);
        SdkControl::holdRegisterAnswers(true);
        // Outlive the engine, whose SDK thread writes them.
        std::atomic<Qt::HANDLE> resultThread{nullptr};
        std::atomic<const void *> resultHandle{nullptr};
        std::atomic<bool> resultOnline{false};
        std::atomic<int> results{0};
        QSemaphore resultEmitted;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 11));

        connect(
            engine.get(), &VideoIntercomManager::sgnDealRegisterEvent, this,
            [&](const void *pClient, bool bOnline) {
                resultHandle = pClient;
                resultOnline = bOnline;
                resultThread = QThread::currentThreadId();
                ++results;
                resultEmitted.release();
            },
            Qt::DirectConnection);

        engine->addClients({EngineTest::pcClientRecord()});
        const QVector<SdkCall> registers = SdkControl::calls(QStringLiteral("Register"));
        QCOMPARE(registers.size(), 1);
        QVERIFY(registers[0].client);
        QCOMPARE(registers[0].thread, QThread::currentThreadId());

        {
            // Registration sent, not yet confirmed.
            WarningRecorder recorder;
            QVERIFY(!engine->startTalk(11, nullptr, nullptr));
            QVERIFY(recorder.warnings().contains(QStringLiteral("device not register")));
        }
        QCOMPARE(SdkControl::heldRegisterAnswers(), 1);
        SdkControl::holdRegisterAnswers(false);

        // Waits without running this thread's events: the result has been
        // emitted on the SDK thread, but its slot is still queued here.
        QVERIFY(resultEmitted.tryAcquire(1, 5000));
        QCOMPARE(results.load(), 1);
        QVERIFY(resultHandle.load() == registers[0].client);
        QCOMPARE(resultOnline.load(), true);
        QVERIFY(resultThread.load() != nullptr);
        QVERIFY(resultThread.load() != QThread::currentThreadId());
        {
            WarningRecorder recorder;
            QVERIFY(!engine->startTalk(11, nullptr, nullptr));
            QVERIFY(recorder.warnings().contains(QStringLiteral("device not register")));
        }
        QCoreApplication::sendPostedEvents();

        int64_t id = 0;
        QVERIFY(engine->getDevUniqueIDBySipTalkClient(registers[0].client, &id));
        QCOMPARE(id, int64_t(-1));
        QVERIFY(engine->startTalk(11, nullptr, nullptr));
        QCOMPARE(SdkControl::standingTalks(), QStringList{QStringLiteral("1001")});
        engine->stopTalk(11);
    }

    void addClientsOncePerId()
    {
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        PannelDeviceInfo second = EngineTest::pcClientRecord();
        second.qstrDevNum = QStringLiteral("other");
        engine->addClients({EngineTest::pcClientRecord(), second});
        QCOMPARE(SdkControl::callCount(QStringLiteral("Register")), 1);
        engine->addClients({EngineTest::pcClientRecord()});
        QCOMPARE(SdkControl::callCount(QStringLiteral("Register")), 1);
        // Every client registers the PC's own address, whatever its id.
        PannelDeviceInfo device;
        device.devUniqueID = 5;
        engine->addClients({device});
        const QVector<SdkCall> registers = SdkControl::calls(QStringLiteral("Register"));
        QCOMPARE(registers.size(), 2);
        QCOMPARE(registers[1].ip, SdkControl::userAgent().localIp);
        QCOMPARE(registers[1].port, SdkControl::userAgent().localPort);
    }

    // A result for a handle no client holds, and an offline result, leave the
    // client unconfirmed.
    void registrationResults_data()
    {
        QTest::addColumn<bool>("foreignHandle");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("registered");

        QTest::newRow("online") << false << true << true;
        QTest::newRow("offline") << false << false << false;
        QTest::newRow("online for an unknown handle") << true << true << false;
    }

    void registrationResults()
    {
        QFETCH(bool, foreignHandle);
        QFETCH(bool, online);
        QFETCH(bool, registered);
        HostSandbox host;
        SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::None);
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 11));
        engine->addClients({EngineTest::pcClientRecord()});
        const void *handle = SdkControl::calls(QStringLiteral("Register")).value(0).client;
        QVERIFY(handle);

        static const char bogus = 0;
        emit engine->sgnDealRegisterEvent(foreignHandle ? &bogus : handle, online);

        WarningRecorder recorder;
        QCOMPARE(engine->startTalk(11, nullptr, nullptr), registered);
        QCOMPARE(recorder.warnings().contains(QStringLiteral("device not register")), !registered);
        if (registered)
            engine->stopTalk(11);
    }

    // Registration results as the SDK may send them: one without a client
    // handle, or one whose data does not cover the result, confirms no
    // client, not even one that holds no handle itself.
    void registrationResultsAsSent_data()
    {
        QTest::addColumn<bool>("clientHasHandle");
        QTest::addColumn<bool>("resultHasHandle");
        QTest::addColumn<int>("dataLen"); // -1: the whole record
        QTest::addColumn<bool>("registered");

        QTest::newRow("whole result") << true << true << -1 << true;
        QTest::newRow("result without a handle") << true << false << -1 << false;
        QTest::newRow("result without a handle, client without one")
            << false << false << -1 << false;
        QTest::newRow("result ending before its flag") << true << true << 64 << false;
        QTest::newRow("result without data bytes") << true << true << 0 << false;
    }

    void registrationResultsAsSent()
    {
        QFETCH(bool, clientHasHandle);
        QFETCH(bool, resultHasHandle);
        QFETCH(int, dataLen);
        QFETCH(bool, registered);
        HostSandbox host;
        SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::None);
        SdkControl::setRegisterFails(!clientHasHandle);
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 11));
        engine->addClients({EngineTest::pcClientRecord()});
        SdkControl::setRegisterFails(false);
        const void *handle = SdkControl::calls(QStringLiteral("Register")).value(0).client;
        QCOMPARE(handle != nullptr, clientHasHandle);

        Corvex::VtRegisterNotifyData result{};
        result.iRegistered = 1;
        QByteArray data(reinterpret_cast<const char *>(&result), sizeof result);
        if (dataLen == 0)
            data = QByteArray("");
        QVERIFY(SdkControl::sendRawNotification(Corvex::VtCallNotify_Register, data, dataLen,
                                                resultHasHandle ? handle : nullptr));
        QCoreApplication::sendPostedEvents();

        // No client answers to a null handle.
        int64_t id = 0;
        QVERIFY(!engine->getDevUniqueIDBySipTalkClient(nullptr, &id));
        WarningRecorder recorder;
        QCOMPARE(engine->startTalk(11, nullptr, nullptr), registered);
        QCOMPARE(recorder.warnings().contains(QStringLiteral("device not register")), !registered);
        // Never a call through a client without a handle.
        for (const SdkCall &call : SdkControl::calls(QStringLiteral("StartTalk")))
            QVERIFY(call.client);
        if (registered)
            engine->stopTalk(11);
    }

    // The check every 10000 ms: a confirmed client is left alone; one without
    // a handle registers again without an unregistration; an unconfirmed or
    // offline one is unregistered and registered again; none of this before
    // 10000 ms have passed since the client's last (re)start. The engine's
    // clock is the test's, moved on instead of waited out.
    void reRegistrationCheck()
    {
        HostSandbox host;
        int64_t nowMs = 5000; // outlives the engine, which reads it until it is gone
        auto engine = EngineTest::startedEngine();
        engine->setRegisterClock([&nowMs] { return nowMs; });
        QueuedSignalCounter results(engine.get(), &VideoIntercomManager::sgnDealRegisterEvent);

        PannelDeviceInfo noHandle, unconfirmed, confirmed, offline;
        noHandle.devUniqueID = 1;
        unconfirmed.devUniqueID = 2;
        confirmed.devUniqueID = 3;
        offline.devUniqueID = 4;

        SdkControl::setRegisterFails(true);
        engine->addClients({noHandle});
        SdkControl::setRegisterFails(false);
        SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::None);
        engine->addClients({unconfirmed});
        SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::Online, 0);
        engine->addClients({confirmed});
        SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::Offline, 0);
        engine->addClients({offline});
        QVERIFY(results.waitFor(2, 5000));
        // A result that names no client leaves the one without a handle
        // unregistered, so the check below retries it.
        Corvex::VtRegisterNotifyData online{};
        online.iRegistered = 1;
        QVERIFY(SdkControl::sendRawNotification(
            Corvex::VtCallNotify_Register,
            QByteArray(reinterpret_cast<const char *>(&online), sizeof online)));
        QCoreApplication::sendPostedEvents();

        const QVector<SdkCall> first = SdkControl::calls(QStringLiteral("Register"));
        QCOMPARE(first.size(), 4);
        QVERIFY(!first[0].client);
        const void *unconfirmedHandle = first[1].client;
        const void *confirmedHandle = first[2].client;
        const void *offlineHandle = first[3].client;

        // Too early for anyone, to the last millisecond.
        engine->onRegisterTimeout();
        nowMs += 9999;
        engine->onRegisterTimeout();
        QCOMPARE(SdkControl::callCount(QStringLiteral("Register")), 4);
        QCOMPARE(SdkControl::callCount(QStringLiteral("UnRegister")), 0);

        nowMs += 1;
        SdkControl::setRegisterAnswer(SdkControl::RegisterAnswer::None);
        engine->onRegisterTimeout();

        const QVector<SdkCall> unregisters = SdkControl::calls(QStringLiteral("UnRegister"));
        QCOMPARE(unregisters.size(), 2);
        QCOMPARE(unregisters[0].client, unconfirmedHandle);
        QCOMPARE(unregisters[1].client, offlineHandle);
        const QVector<SdkCall> again = SdkControl::calls(QStringLiteral("Register"));
        QCOMPARE(again.size(), 7);
        for (int i = 4; i < 7; ++i)
            QVERIFY(again[i].client && again[i].client != confirmedHandle);

        // The new registrations restarted their clients' timers.
        engine->onRegisterTimeout();
        nowMs += 9999;
        engine->onRegisterTimeout();
        QCOMPARE(SdkControl::callCount(QStringLiteral("Register")), 7);
        QCOMPARE(SdkControl::callCount(QStringLiteral("UnRegister")), 2);

        // The confirmed client answers to its own handle still.
        int64_t id = 0;
        QVERIFY(engine->getDevUniqueIDBySipTalkClient(confirmedHandle, &id));
        QCOMPARE(id, int64_t(3));
        QVERIFY(!engine->getDevUniqueIDBySipTalkClient(unconfirmedHandle, &id));
    }

    void lookUpNeedsAResultPointer()
    {
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::registerPcClient(*engine));
        const void *handle = SdkControl::calls(QStringLiteral("Register")).value(0).client;
        WarningRecorder recorder;
        QVERIFY(!engine->getDevUniqueIDBySipTalkClient(handle, nullptr));
        QCOMPARE(recorder.warnings(),
                 QStringList{"VideoIntercomManager::getDevUniqueIDBySipTalkClient failed!"});
        // Diagnostics go to the module's category, and their message context
        // names the engine's source file, a line and the function.
        QCOMPARE(recorder.records().size(), 1);
        const WarningRecorder::Warning place = recorder.records()[0];
        QCOMPARE(place.category, QStringLiteral("kestrava"));
        QVERIFY2(place.file.endsWith(QStringLiteral("UI/VideoIntercomManager.cpp")),
                 qPrintable(place.file));
        QVERIFY(place.line > 0);
        QVERIFY2(place.function.contains(
                     QStringLiteral("VideoIntercomManager::getDevUniqueIDBySipTalkClient(")),
                 qPrintable(place.function));
    }

    // Stop ends the talk first, then unregisters and stops the SDK; a second
    // stop (as the destructor makes) finds nothing and stops the SDK again.
    void stopTwice()
    {
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 11));
        QVERIFY(EngineTest::registerPcClient(*engine));
        QVERIFY(SdkControl::deviceInvites(QStringLiteral("1001")));
        QVERIFY(engine->AcceptTalk(11, nullptr, nullptr));
        const void *handle = SdkControl::calls(QStringLiteral("Register")).value(0).client;

        engine->stop();
        const QVector<SdkCall> all = SdkControl::calls();
        int stopTalkAt = -1, unregisterAt = -1, stopAt = -1, serverStopAt = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].operation == QLatin1String("StopTalk") && stopTalkAt < 0)
                stopTalkAt = i;
            if (all[i].operation == QLatin1String("UnRegister") && unregisterAt < 0)
                unregisterAt = i;
            if (all[i].operation == QLatin1String("Stop") && stopAt < 0)
                stopAt = i;
            if (all[i].operation == QLatin1String("ServerStop") && serverStopAt < 0)
                serverStopAt = i;
        }
        QVERIFY(stopTalkAt >= 0);
        QCOMPARE(all[stopTalkAt].client, handle);
        QCOMPARE(all[stopTalkAt].number, QStringLiteral("1001"));
        QVERIFY(stopTalkAt < unregisterAt);
        QCOMPARE(all[unregisterAt].client, handle);
        QVERIFY(unregisterAt < stopAt);
        QVERIFY(stopAt < serverStopAt);
        QCOMPARE(SdkControl::clientCount(), 0);

        engine->stop();
        QCOMPARE(SdkControl::callCount(QStringLiteral("StopTalk")), 1);
        QCOMPARE(SdkControl::callCount(QStringLiteral("UnRegister")), 1);
        QCOMPARE(SdkControl::callCount(QStringLiteral("Stop")), 2);
        QCOMPARE(SdkControl::callCount(QStringLiteral("ServerStop")), 2);

        // The map is empty: a call finds no client.
        WarningRecorder recorder;
        QVERIFY(!engine->startTalk(11, nullptr, nullptr));
        QCOMPARE(recorder.warnings(), QStringList{"device not logined"});

        engine.reset();
        QVERIFY(SdkControl::callCount(QStringLiteral("Stop")) >= 3);
        QCOMPARE(SdkControl::userAgentCount(), 0);
    }

    // The server core keeps its callbacks across its stop: an engine that
    // has stopped and gone must have removed both of its own, or the next
    // engine's start has the core call into it (its SIP-number report for
    // the new PC entry, say).
    void stopLeavesNoCallbackInTheServerCore()
    {
        HostSandbox host;
        {
            auto first = EngineTest::startedEngine();
            first->stop();
        }
        auto engine = EngineTest::startedEngine();
        QueuedSignalCounter operations(engine.get(), &VideoIntercomManager::sgnOperateNumChanage);
        QVERIFY(EngineTest::addSipEntry("1001", 11));
        QVERIFY(SdkControl::reportDeviceSipState(QStringLiteral("1001"), true));
        QVERIFY(operations.waitFor(1, 5000));
        QCOMPARE(SdkControl::serverCallbackCount(), 2);
        engine->stop();
        QCOMPARE(SdkControl::serverCallbackCount(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_EngineRegistration)
#include "tst_engine_registration.moc"
