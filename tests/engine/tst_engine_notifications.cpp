#include "EngineTestSupport.h"
#include "HostSandbox.h"
#include "VideoIntercomManager.h"

#include <SdkControl.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cstddef>
#include <cstring>

using namespace KestravaControl;

// The SDK's notifications as the engine turns them into signals: they are
// raised on SDK threads and reach a receiver on this thread queued.
class tst_EngineNotifications : public QObject
{
    Q_OBJECT

    // Receives the engine's signals on this thread, through the engine's
    // ordinary (automatic) connections, and notes where each was emitted.
    struct Receiver
    {
        // Context of the connections: queued calls still pending when the
        // case ends die with it instead of reaching the next case.
        QObject context;
        QList<QPair<qint64, int>> states;
        QList<QPair<qint64, bool>> sipStates;
        struct CallInfo
        {
            qint64 device;
            bool orvan;
            int start;
            int duration;
            int status;
        };
        QList<CallInfo> calls;
        QList<Corvex::tagSIP_NUMADNDEV_INFO> operations;
        QSet<Qt::HANDLE> emitters;
        QSet<Qt::HANDLE> receivers;
    };

    void connectReceiver(VideoIntercomManager &engine, Receiver &r)
    {
        auto note = [&r] { r.receivers.insert(QThread::currentThreadId()); };
        connect(&engine, &VideoIntercomManager::sgnVIStateChanage, &r.context,
                [&r, note](int64_t id, VideoIntercomState state) {
                    note();
                    r.states.append(qMakePair(qint64(id), int(state)));
                });
        connect(&engine, &VideoIntercomManager::sgnVIClientStateChanage, &r.context,
                [&r, note](int64_t id, bool online) {
                    note();
                    r.sipStates.append(qMakePair(qint64(id), online));
                });
        connect(&engine, &VideoIntercomManager::sgnAddCallInfo, &r.context,
                [&r, note](int64_t id, bool orvan, int start, int duration,
                           TarvelModel::VIStatus status) {
                    note();
                    r.calls.append({id, orvan, start, duration, int(status)});
                });
        connect(&engine, &VideoIntercomManager::sgnOperateNumChanage, &r.context,
                [&r, note](const Corvex::tagSIP_NUMADNDEV_INFO &entry) {
                    note();
                    r.operations.append(entry);
                });
        auto emitter = [&r] { r.emitters.insert(QThread::currentThreadId()); };
        connect(&engine, &VideoIntercomManager::sgnVIStateChanage, &r.context, emitter,
                Qt::DirectConnection);
        connect(&engine, &VideoIntercomManager::sgnVIClientStateChanage, &r.context, emitter,
                Qt::DirectConnection);
        connect(&engine, &VideoIntercomManager::sgnAddCallInfo, &r.context, emitter,
                Qt::DirectConnection);
    }

    static void verifyCrossedThreads(const Receiver &r)
    {
        QVERIFY(!r.emitters.isEmpty());
        QVERIFY(!r.emitters.contains(QThread::currentThreadId()));
        QCOMPARE(r.receivers, QSet<Qt::HANDLE>{QThread::currentThreadId()});
    }

private slots:
    // The page connects to the engine by signature text; the signals and
    // slots keep their declared order and parameter lists.
    void signatures()
    {
        const QMetaObject &meta = VideoIntercomManager::staticMetaObject;
        const char *const methods[] = {
            "sgnDealRegisterEvent(const void*,bool)",
            "sgnDealByeEvent(const void*)",
            "sgnDealInviteEvent(const void*)",
            "sgnDealCancelEvent(const void*)",
            "sgnVIClientStateChanage(int64_t,bool)",
            "sgnVIStateChanage(int64_t,VideoIntercomState)",
            "sgnOperateNumChanage(Corvex::tagSIP_NUMADNDEV_INFO)",
            "sgnAddCallInfo(int64_t,bool,int,int,TarvelModel::VIStatus)",
            "onRegisterTimeout()",
            "onDealRegisterEvent(const void*,bool)",
            "onDealByeEvent(const void*)",
            "onDealInviteEvent(const void*)",
            "onDealCancelEvent(const void*)",
            "onClientStateChanage(int64_t,bool)",
        };
        for (int i = 0; i < 14; ++i) {
            const QByteArray normalized = QMetaObject::normalizedSignature(methods[i]);
            QCOMPARE(meta.indexOfMethod(normalized), meta.methodOffset() + i);
        }
        QCOMPARE(meta.methodCount() - meta.methodOffset(), 14);

        HostSandbox host;
        VideoIntercomManager engine;
        QObject receiver;
        QVERIFY(QObject::connect(&engine,
                                 SIGNAL(sgnVIStateChanage(const int64_t, const VideoIntercomState)),
                                 &receiver, SLOT(deleteLater())));
        QVERIFY(QObject::connect(&engine,
                                 SIGNAL(sgnAddCallInfo(const int64_t, const bool, const int,
                                                       const int, TarvelModel::VIStatus)),
                                 &receiver, SLOT(deleteLater())));
        QVERIFY(QObject::connect(
            &engine, SIGNAL(sgnOperateNumChanage(const Corvex::tagSIP_NUMADNDEV_INFO &)), &receiver,
            SLOT(deleteLater())));
        QVERIFY(QObject::connect(&engine,
                                 SIGNAL(sgnVIClientStateChanage(const int64_t, const bool)),
                                 &receiver, SLOT(deleteLater())));
        // Every type the signals carry across threads is known by name.
        for (const char *type : {"int64_t", "const void*", "VideoIntercomState",
                                 "TarvelModel::VIStatus", "Corvex::tagSIP_NUMADNDEV_INFO"})
            QVERIFY2(QMetaType::type(type) != QMetaType::UnknownType, type);
    }

    // Invitation, cancel and bye from a known device; each is looked up by
    // number on the SDK thread and arrives here.
    void callStates_data()
    {
        QTest::addColumn<QString>("entryNumber");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("sentNumber");
        QTest::addColumn<int>("state");

        QTest::newRow("invitation") << "1001"
                                    << "invite"
                                    << "1001" << 1;
        QTest::newRow("cancel") << "1001"
                                << "cancel"
                                << "1001" << 3;
        QTest::newRow("bye") << "1001"
                             << "bye"
                             << "1001" << 6;
        // The SDK sends "#" in a bye as "%23"; the engine decodes it.
        QTest::newRow("bye with a hash") << "8#01"
                                         << "bye"
                                         << "8#01" << 6;
        // Invitations and cancels are looked up as they come.
        QTest::newRow("invitation keeps %23") << "8%2301"
                                              << "invite"
                                              << "8%2301" << 1;
        QTest::newRow("cancel keeps %23") << "8%2301"
                                          << "cancel"
                                          << "8%2301" << 3;
    }

    void callStates()
    {
        QFETCH(QString, entryNumber);
        QFETCH(QString, event);
        QFETCH(QString, sentNumber);
        QFETCH(int, state);
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::registerPcClient(*engine));
        QVERIFY(EngineTest::addSipEntry(entryNumber.toStdString(), 21));
        Receiver r;
        connectReceiver(*engine, r);

        if (event == "bye") {
            QVERIFY(SdkControl::deviceInvites(sentNumber));
            QVERIFY(engine->AcceptTalk(21, nullptr, nullptr));
            QTRY_COMPARE_WITH_TIMEOUT(r.states.size(), 1, 5000);
            r.states.clear();
            QVERIFY(SdkControl::deviceHangsUp(sentNumber));
        } else if (event == "invite") {
            QVERIFY(SdkControl::deviceInvites(sentNumber));
        } else {
            QVERIFY(SdkControl::deviceInvites(sentNumber));
            QTRY_COMPARE_WITH_TIMEOUT(r.states.size(), 1, 5000);
            r.states.clear();
            QVERIFY(SdkControl::deviceCancels(sentNumber));
        }
        QTRY_COMPARE_WITH_TIMEOUT(r.states.size(), 1, 5000);
        QCOMPARE(r.states[0], qMakePair(qint64(21), state));
        verifyCrossedThreads(r);
    }

    // Numbers the server core does not know raise nothing; a known number
    // sent after them shows the unknown ones were handled and dropped.
    void unknownNumbersRaiseNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("invitation") << "invite";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("bye") << "bye";
        QTest::newRow("device SIP state") << "sipstate";
        QTest::newRow("notification 433") << "433";
        QTest::newRow("decoded bye of a %23 number") << "codedbye";
    }

    void unknownNumbersRaiseNothing()
    {
        QFETCH(QString, event);
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::registerPcClient(*engine));
        QVERIFY(EngineTest::addSipEntry("1001", 21));
        // Known only in its coded form: a decoded bye must not find it.
        QVERIFY(EngineTest::addSipEntry("8%2301", 22));
        Receiver r;
        connectReceiver(*engine, r);

        if (event == "invite")
            QVERIFY(SdkControl::deviceInvites(QStringLiteral("5555")));
        else if (event == "cancel")
            QVERIFY(SdkControl::deviceCancels(QStringLiteral("5555")));
        else if (event == "bye")
            QVERIFY(SdkControl::deviceHangsUp(QStringLiteral("5555")));
        else if (event == "sipstate")
            QVERIFY(SdkControl::reportDeviceSipState(QStringLiteral("5555"), true));
        else if (event == "433")
            QVERIFY(SdkControl::sendNotification(433, QStringLiteral("1001")));
        else
            QVERIFY(SdkControl::deviceHangsUp(QStringLiteral("8#01")));

        QVERIFY(SdkControl::deviceInvites(QStringLiteral("1001")));
        QVERIFY(SdkControl::reportDeviceSipState(QStringLiteral("1001"), false));
        // Each notification above has run its callback before the control call
        // returned, so whatever it raised is queued ahead of the barrier.
        QTRY_COMPARE_WITH_TIMEOUT(r.states.size() + r.sipStates.size(), 2, 5000);
        QCOMPARE(r.states, (QList<QPair<qint64, int>>{qMakePair(qint64(21), 1)}));
        QCOMPARE(r.sipStates, (QList<QPair<qint64, bool>>{qMakePair(qint64(21), false)}));
    }

    void deviceSipState_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }

    void deviceSipState()
    {
        QFETCH(bool, online);
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 21));
        Receiver r;
        connectReceiver(*engine, r);
        QVERIFY(SdkControl::reportDeviceSipState(QStringLiteral("1001"), online));
        QTRY_COMPARE_WITH_TIMEOUT(r.sipStates.size(), 1, 5000);
        QCOMPARE(r.sipStates[0], qMakePair(qint64(21), online));
        verifyCrossedThreads(r);
    }

    void callInfo_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<qint64>("device");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("orvan");

        QTest::newRow("the PC answered") << "251359514" << qint64(21) << 1 << true;
        QTest::newRow("one character more") << "2513595140" << qint64(21) << 3 << false;
        QTest::newRow("a prefix of the number") << "25135951" << qint64(21) << 3 << false;
        QTest::newRow("another station") << "1002" << qint64(21) << 2 << false;
        // The device id is taken as reported, without a look-up.
        QTest::newRow("device the core does not know") << "1002" << qint64(777) << 4 << false;
        QTest::newRow("a result outside the known ones") << "1002" << qint64(21) << 12 << false;
    }

    void callInfo()
    {
        QFETCH(QString, peer);
        QFETCH(qint64, device);
        QFETCH(int, status);
        QFETCH(bool, orvan);
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        Receiver r;
        connectReceiver(*engine, r);

        Corvex::tagCALL_INFO info;
        info.strCallerNum = "1001";
        info.iDevUniqueID = device;
        info.strPeerNum = peer.toStdString();
        info.iTalkTime = 42;
        info.iStartTime = 1798761600;
        info.iCallStatus = status;
        QVERIFY(SdkControl::reportCallInfo(info));
        QTRY_COMPARE_WITH_TIMEOUT(r.calls.size(), 1, 5000);
        QCOMPARE(r.calls[0].device, device);
        QCOMPARE(r.calls[0].orvan, orvan);
        QCOMPARE(r.calls[0].start, 1798761600);
        QCOMPARE(r.calls[0].duration, 42);
        QCOMPARE(r.calls[0].status, status);
        verifyCrossedThreads(r);
    }

    // A notification's stated length bounds what is read of its data: a field
    // it does not cover is not read, and a text ends where the length ends.
    void userAgentDataLength_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("dataLen"); // -1: the data's size
        QTest::addColumn<int>("state");   // 0: nothing raised

        // The number "1001" followed by digits up to the end of its field,
        // with no terminator: only a length that ends after "1001" names the
        // known device.
        Corvex::VtInviteNotifyData invite;
        memset(&invite, '7', sizeof invite);
        memcpy(invite.szCallerNum, "1001", 4);
        const QByteArray inviteData(reinterpret_cast<const char *>(&invite), sizeof invite);
        Corvex::VtPeerNotifyData peer;
        memset(&peer, '7', sizeof peer);
        memcpy(peer.szPeerNum, "1001", 4);
        const QByteArray peerData(reinterpret_cast<const char *>(&peer), sizeof peer);
        const int numberAt = int(offsetof(Corvex::VtInviteNotifyData, szCallerNum));

        QTest::newRow("invitation cut after the number")
            << int(Corvex::VtCallNotify_Invite) << inviteData << numberAt + 4 << 1;
        QTest::newRow("invitation ending before the number")
            << int(Corvex::VtCallNotify_Invite) << inviteData << numberAt << 0;
        QTest::newRow("invitation without data bytes")
            << int(Corvex::VtCallNotify_Invite) << QByteArray("") << 0 << 0;
        QTest::newRow("cancel cut after the number")
            << int(Corvex::VtCallNotify_Cancel) << peerData << 4 << 3;
        QTest::newRow("bye cut after the number")
            << int(Corvex::VtCallNotify_Bye) << peerData << 4 << 6;
        QTest::newRow("bye stating no bytes")
            << int(Corvex::VtCallNotify_Bye) << peerData << 0 << 0;
        QTest::newRow("cancel without data bytes")
            << int(Corvex::VtCallNotify_Cancel) << QByteArray("") << 0 << 0;
    }

    void userAgentDataLength()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, data);
        QFETCH(int, dataLen);
        QFETCH(int, state);
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::registerPcClient(*engine));
        QVERIFY(EngineTest::addSipEntry("1001", 21));
        QVERIFY(EngineTest::addSipEntry("1002", 22));
        Receiver r;
        connectReceiver(*engine, r);

        QVERIFY(SdkControl::sendRawNotification(type, data, dataLen));
        // A known invitation after it: whatever the first raised is ahead.
        QVERIFY(SdkControl::deviceInvites(QStringLiteral("1002")));
        QList<QPair<qint64, int>> expected;
        if (state)
            expected << qMakePair(qint64(21), state);
        expected << qMakePair(qint64(22), 1);
        QTRY_COMPARE_WITH_TIMEOUT(r.states.size(), expected.size(), 5000);
        QCOMPARE(r.states, expected);
    }

    // The server core's records: one shorter than the fields read raises
    // nothing; the online byte is a byte, any value but 0 meaning online.
    void serverDataLength_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("value"); // online byte, or the call's status
        QTest::addColumn<int>("dataLen");
        QTest::addColumn<bool>("raised");

        const int sipStateLen = int(sizeof(Corvex::tagSIPDEV_STATE_INFO));
        const int callInfoLen = int(sizeof(Corvex::tagCALL_INFO));
        QTest::newRow("online byte 1") << "sipstate" << 1 << sipStateLen << true;
        QTest::newRow("online byte 2") << "sipstate" << 2 << sipStateLen << true;
        QTest::newRow("online byte 255") << "sipstate" << 255 << sipStateLen << true;
        QTest::newRow("online byte 0") << "sipstate" << 0 << sipStateLen << true;
        QTest::newRow("SIP state without its online byte") << "sipstate" << 1 << 64 << false;
        QTest::newRow("SIP state of no bytes") << "sipstate" << 1 << 0 << false;
        QTest::newRow("call information, whole") << "callinfo" << 3 << callInfoLen << true;
        QTest::newRow("call information without its status") << "callinfo" << 3 << 88 << false;
        QTest::newRow("call information of no bytes") << "callinfo" << 3 << 0 << false;
    }

    void serverDataLength()
    {
        QFETCH(QString, record);
        QFETCH(int, value);
        QFETCH(int, dataLen);
        QFETCH(bool, raised);
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        QVERIFY(EngineTest::addSipEntry("1001", 21));
        QVERIFY(EngineTest::addSipEntry("1002", 22));
        Receiver r;
        connectReceiver(*engine, r);

        Corvex::tagCALL_INFO info;
        info.strCallerNum = "1001";
        info.iDevUniqueID = 21;
        info.strPeerNum = "251359514";
        info.iTalkTime = 9;
        info.iStartTime = 1798761600;
        info.iCallStatus = value;
        if (record == "sipstate")
            QVERIFY(SdkControl::reportDeviceSipStateByte(
                QStringLiteral("1001"), static_cast<unsigned char>(value), dataLen));
        else
            QVERIFY(SdkControl::reportCallInfoWithLength(info, dataLen));
        // Records of the other device after it, which are always raised.
        QVERIFY(SdkControl::reportDeviceSipState(QStringLiteral("1002"), true));
        info.iDevUniqueID = 22;
        QVERIFY(SdkControl::reportCallInfo(info));

        const int extra = raised ? 1 : 0;
        QTRY_COMPARE_WITH_TIMEOUT(r.sipStates.size() + r.calls.size(), 2 + extra, 5000);
        if (record == "sipstate") {
            QList<QPair<qint64, bool>> expected;
            if (raised)
                expected << qMakePair(qint64(21), value != 0);
            expected << qMakePair(qint64(22), true);
            QCOMPARE(r.sipStates, expected);
            QCOMPARE(r.calls.size(), 1);
        } else {
            QCOMPARE(r.sipStates.size(), 1);
            QCOMPARE(r.calls.size(), 1 + extra);
            QCOMPARE(r.calls.last().device, qint64(22));
            if (raised) {
                QCOMPARE(r.calls.first().device, qint64(21));
                QCOMPARE(r.calls.first().status, value);
            }
        }
    }

    // Entry operations come back from the server core as a queued signal
    // carrying a copy of the entry.
    void entryOperations()
    {
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        Receiver r;
        connectReceiver(*engine, r);
        QVERIFY(EngineTest::addSipEntry("1001", 21));

        engine->modifySipDeviceIp(21, "10.0.0.77", 37777);
        engine->deleteSipDevice(21);
        // The PC's own entry (id 0), added by the engine's construction, may
        // be reported in between.
        auto deviceOperations = [&r] {
            QList<Corvex::tagSIP_NUMADNDEV_INFO> list;
            for (const auto &entry : r.operations)
                if (entry.iDevUniqueID != 0)
                    list.append(entry);
            return list;
        };
        QTRY_COMPARE_WITH_TIMEOUT(deviceOperations().size(), 3, 5000);
        r.operations = deviceOperations();
        QCOMPARE(r.operations[0].iOperateType, int32_t(Corvex::EM_SIPOPERATE_ADD));
        QCOMPARE(r.operations[0].strSipNum, std::string("1001"));
        QCOMPARE(r.operations[1].iOperateType, int32_t(Corvex::EM_SIPOPERATE_MODIFY_IP));
        QCOMPARE(r.operations[1].iDevUniqueID, int64_t(21));
        QCOMPARE(r.operations[1].strIP, std::string("10.0.0.77"));
        QCOMPARE(r.operations[2].iOperateType, int32_t(Corvex::EM_SIPOPERATE_DELETE));
        QCOMPARE(r.operations[2].iDevUniqueID, int64_t(21));
        QCOMPARE(r.receivers, QSet<Qt::HANDLE>{QThread::currentThreadId()});
    }

    void decodeSipNumber_data()
    {
        QTest::addColumn<QString>("coded");
        QTest::addColumn<QString>("plain");

        QTest::newRow("nothing coded") << "1001"
                                       << "1001";
        QTest::newRow("one") << "10%2301"
                             << "10#01";
        QTest::newRow("two in a row") << "%23%23"
                                      << "##";
        QTest::newRow("at both ends") << "%231%23"
                                      << "#1#";
        QTest::newRow("incomplete") << "10%2"
                                    << "10%2";
        QTest::newRow("other codes kept") << "10%2A01"
                                          << "10%2A01";
        // Searched again from the start after each replacement.
        QTest::newRow("nested") << "%%2323"
                                << "%#23";
        QTest::newRow("empty") << ""
                               << "";
    }

    void decodeSipNumber()
    {
        QFETCH(QString, coded);
        QFETCH(QString, plain);
        std::string number = coded.toStdString();
        VideoIntercomManager::decodeSipNumber(number);
        QCOMPARE(QString::fromStdString(number), plain);
    }

    // Texts in the SDK's notification data are read within their fields:
    // an invitation whose number fills the field without a terminator is
    // looked up with the field's text only.
    void boundedNumberField()
    {
        HostSandbox host;
        auto engine = EngineTest::startedEngine();
        const std::string fullField(Corvex::kNotifyTextSize, '7');
        QVERIFY(EngineTest::addSipEntry(fullField, 31));
        Receiver r;
        connectReceiver(*engine, r);

        struct Padded
        {
            Corvex::VtInviteNotifyData data;
            char after[16];
        } padded;
        memset(&padded, 'x', sizeof padded);
        memcpy(padded.data.szCallerNum, fullField.data(), fullField.size());
        Corvex::VtCallNotifyParam notify;
        notify.iNotifyType = Corvex::VtCallNotify_Invite;
        notify.pNotifyData = &padded.data;
        notify.iDataLen = sizeof padded.data;
        QThread *sdk =
            QThread::create([&] { VideoIntercomManager::sipTalkCallback(notify, engine.get()); });
        sdk->start();
        sdk->wait();
        delete sdk;
        QTRY_COMPARE_WITH_TIMEOUT(r.states.size(), 1, 5000);
        QCOMPARE(r.states[0], qMakePair(qint64(31), 1));
    }
};

QTEST_GUILESS_MAIN(tst_EngineNotifications)
#include "tst_engine_notifications.moc"
