#include <Corvex/CVideoIntercomServerCore.h>
#include <Corvex/SipTalkCore.h>
#include <HostSandbox.h>
#include <SdkControl.h>
#include <Wait.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <set>

using namespace Corvex;
namespace Sdk = KestravaControl::SdkControl;

namespace {

struct Notification
{
    int type = 0;
    const void *client = nullptr;
    int registered = -1;
    std::string number; // read bounded from the data
    Qt::HANDLE thread = nullptr;
};

// What the agent's callback saw.
struct Listener
{
    QMutex lock;
    std::vector<Notification> seen;

    int count()
    {
        QMutexLocker locker(&lock);
        return int(seen.size());
    }
    Notification at(int i)
    {
        QMutexLocker locker(&lock);
        return seen.at(size_t(i));
    }
};

std::string boundedText(const char *text)
{
    return std::string(text, strnlen(text, kNotifyTextSize));
}

void onNotify(const VtCallNotifyParam &param, void *user)
{
    Notification n;
    n.type = param.iNotifyType;
    n.client = param.pSipTalkClient;
    n.thread = QThread::currentThreadId();
    const auto *bytes = static_cast<const char *>(param.pNotifyData);
    if (n.type == VtCallNotify_Register)
        std::memcpy(&n.registered, bytes + 64, sizeof(int32_t));
    else if (n.type == VtCallNotify_Invite)
        n.number = boundedText(bytes + 88);
    else
        n.number = boundedText(bytes);
    auto *listener = static_cast<Listener *>(user);
    QMutexLocker locker(&listener->lock);
    listener->seen.push_back(n);
}

// Received audio, and the thread it came on.
struct Media
{
    std::atomic<int> frames{0};
    std::atomic<Qt::HANDLE> thread{nullptr};
};

void onMedia(void *, MediaDataType type, char *, int length, void *user)
{
    auto *media = static_cast<Media *>(user);
    if (type == MediaDataType_Audio && length > 0)
        ++media->frames;
    media->thread = QThread::currentThreadId();
}

// Calls the server core reported as handled.
struct HandledCalls
{
    QMutex lock;
    std::vector<tagCALL_INFO> calls;

    int count()
    {
        QMutexLocker locker(&lock);
        return int(calls.size());
    }
};

void onServerCall(const tagServerCallBackNotifyParam &param, void *user)
{
    if (param.iNotifyType != ServerCallNotify_CallInfo)
        return;
    auto *handled = static_cast<HandledCalls *>(user);
    QMutexLocker locker(&handled->lock);
    handled->calls.push_back(*static_cast<const tagCALL_INFO *>(param.pNotifyData));
}

} // namespace

// The SIP user agent: registration results, simulated peers, talks and their
// media threads, and that every stop joins what it ends.
class tst_SdkUserAgent : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<HostSandbox>();
        m_listener = std::make_unique<Listener>();
        m_media = std::make_unique<Media>();
        m_agent = std::make_unique<SipTalkCore>();
        m_agent->SetLocalIp("10.0.0.1");
        m_agent->SetLocalPort(5060);
        m_agent->SetUserName("pc");
        m_agent->SetPassword("secret");
    }
    // The agent goes first: its threads may still call what the case gave it.
    void cleanup()
    {
        m_agent.reset();
        m_sandbox.reset();
        m_media.reset();
        m_listener.reset();
    }

    void startResultsAreScripted()
    {
        Sdk::setStartResults({-1, 1});
        QCOMPARE(m_agent->Start(), -1);
        QCOMPARE(m_agent->Start(), 1);
        QCOMPARE(m_agent->Start(), 0);
        QCOMPARE(m_agent->Start(), 0); // running already
        QVERIFY(Sdk::userAgent().running);
        QCOMPARE(Sdk::userAgent().userName, QString("pc"));
        QCOMPARE(Sdk::userAgent().localPort, 5060);
        QCOMPARE(Sdk::callCount("Start"), 4);
    }

    void registerAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected"); // -1: no answer
        QTest::newRow("online") << int(Sdk::RegisterAnswer::Online) << 1;
        QTest::newRow("offline") << int(Sdk::RegisterAnswer::Offline) << 0;
        QTest::newRow("none") << int(Sdk::RegisterAnswer::None) << -1;
    }

    // Register answers with a handle at once; the result follows later as
    // 430 on the agent's thread, here once the test releases it.
    void registerAnswer()
    {
        QFETCH(int, answer);
        QFETCH(int, expected);
        Listener &listener = *m_listener;
        QCOMPARE(m_agent->Start(), 0);
        m_agent->setVICallCallBack(onNotify, &listener);
        Sdk::setRegisterAnswer(Sdk::RegisterAnswer(answer), 0);
        Sdk::holdRegisterAnswers(true);

        const void *handle = m_agent->Register("10.0.0.1", 5060);
        QVERIFY(handle);
        QCOMPARE(Sdk::heldRegisterAnswers(), expected < 0 ? 0 : 1);
        QCOMPARE(listener.count(), 0);
        Sdk::holdRegisterAnswers(false);
        QCOMPARE(Sdk::heldRegisterAnswers(), 0);
        if (expected < 0) {
            // A notification behind any result on the agent's thread comes
            // alone.
            QVERIFY(Sdk::sendNotification(433, QStringLiteral("1001")));
            QCOMPARE(listener.count(), 1);
            QCOMPARE(listener.at(0).type, 433);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(listener.count(), 1, 5000);
        const Notification n = listener.at(0);
        QCOMPARE(n.type, 430);
        QCOMPARE(n.client, handle);
        QCOMPARE(n.registered, expected);
        QVERIFY(n.thread != QThread::currentThreadId());

        const auto calls = Sdk::calls("Register");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].client, handle);
        QCOMPARE(calls[0].ip, QString("10.0.0.1"));
        QCOMPARE(calls[0].port, 5060);
    }

    void registerFailsWhenScriptedOrNotStarted()
    {
        QVERIFY(!m_agent->Register("10.0.0.1", 5060));
        QCOMPARE(m_agent->Start(), 0);
        Sdk::setRegisterFails(true);
        QVERIFY(!m_agent->Register("10.0.0.1", 5060));
        Sdk::setRegisterFails(false);
        const void *first = m_agent->Register("10.0.0.1", 5060);
        QVERIFY(first);
        QCOMPARE(m_agent->UnRegister(first), 0);
        const void *second = m_agent->Register("10.0.0.1", 5060);
        QVERIFY(second && second != first); // a handle is never given twice
        QVERIFY(m_agent->UnRegister(first) != 0);
    }

    void unregisterDropsTheResultStillToCome()
    {
        Listener &listener = *m_listener;
        QCOMPARE(m_agent->Start(), 0);
        m_agent->setVICallCallBack(onNotify, &listener);
        Sdk::setRegisterAnswer(Sdk::RegisterAnswer::Online, 300);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        QCOMPARE(m_agent->UnRegister(handle), 0);
        // A second client's result is due after the first one's: once it has
        // come, the first one's time has passed.
        const void *marker = m_agent->Register("10.0.0.1", 5060);
        QTRY_VERIFY_WITH_TIMEOUT(listener.count() > 0, 5000);
        QCOMPARE(listener.count(), 1);
        QCOMPARE(listener.at(0).client, marker);
    }

    // A held result of a client unregistered meanwhile is dropped when the
    // hold is released; another client's held result still comes.
    void unregisterDropsAHeldResult()
    {
        Listener &listener = *m_listener;
        QCOMPARE(m_agent->Start(), 0);
        m_agent->setVICallCallBack(onNotify, &listener);
        Sdk::setRegisterAnswer(Sdk::RegisterAnswer::Online, 0);
        Sdk::holdRegisterAnswers(true);
        const void *gone = m_agent->Register("10.0.0.1", 5060);
        const void *kept = m_agent->Register("10.0.0.1", 5060);
        QCOMPARE(Sdk::heldRegisterAnswers(), 2);
        QCOMPARE(m_agent->UnRegister(gone), 0);
        Sdk::holdRegisterAnswers(false);
        QVERIFY(Sdk::sendNotification(433, QStringLiteral("1001")));
        QCOMPARE(listener.count(), 2);
        QCOMPARE(listener.at(0).type, 430);
        QCOMPARE(listener.at(0).client, kept);
        QCOMPARE(listener.at(1).type, 433);
    }

    // A result due at once races UnRegister: it comes before UnRegister has
    // returned or not at all, never for a client already unregistered.
    void noRegistrationResultAfterUnregister()
    {
        struct Gone
        {
            QMutex lock;
            std::set<const void *> handles;
            std::atomic<int> late{0};
        };
        static Gone gone; // outlives whatever a failed case leaves running
        gone.handles.clear();
        gone.late = 0;
        auto callback = [](const VtCallNotifyParam &param, void *user) {
            auto *g = static_cast<Gone *>(user);
            QMutexLocker locker(&g->lock);
            if (param.iNotifyType == VtCallNotify_Register &&
                g->handles.count(param.pSipTalkClient))
                ++g->late;
        };
        QCOMPARE(m_agent->Start(), 0);
        m_agent->setVICallCallBack(callback, &gone);
        Sdk::setRegisterAnswer(Sdk::RegisterAnswer::Online, 0);
        for (int i = 0; i < 300; ++i) {
            const void *handle = m_agent->Register("10.0.0.1", 5060);
            QVERIFY(handle);
            QCOMPARE(m_agent->UnRegister(handle), 0);
            QMutexLocker locker(&gone.lock);
            gone.handles.insert(handle);
        }
        m_agent->Stop(); // joins the agent's thread: every result has come
        QCOMPARE(gone.late.load(), 0);
    }

    // Invitations, cancellations and byes from devices, as they arrive: bye
    // numbers coded, every text field read within its fixed size.
    void peerNotifications_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sent");
        QTest::newRow("invite") << 431 << "1#2#1001"
                                << "1#2#1001";
        QTest::newRow("cancel") << 434 << "1#2#1001"
                                << "1#2#1001";
        QTest::newRow("bye codes #") << 432 << "1#2#1001"
                                     << "1%232%231001";
        QTest::newRow("bye plain") << 432 << "1001"
                                   << "1001";
        QTest::newRow("answer") << 433 << "1001"
                                << "1001";
        QTest::newRow("long number cut to its field")
            << 431 << QString(100, '7') << QString(kNotifyTextSize - 1, '7');
    }

    void peerNotifications()
    {
        QFETCH(int, type);
        QFETCH(QString, number);
        QFETCH(QString, sent);
        Listener &listener = *m_listener;
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        QTRY_COMPARE_WITH_TIMEOUT(Sdk::callCount("Register"), 1, 5000);
        m_agent->setVICallCallBack(onNotify, &listener);

        bool delivered = false;
        switch (type) {
        case 431:
            delivered = Sdk::deviceInvites(number);
            break;
        case 432:
            delivered = Sdk::deviceHangsUp(number);
            break;
        case 434:
            delivered = Sdk::deviceCancels(number);
            break;
        default:
            delivered = Sdk::sendNotification(type, number);
            break;
        }
        QVERIFY(delivered);
        // Delivered means the callback has returned; the 430 may come too.
        const auto seenOfType = [&] {
            QMutexLocker locker(&listener.lock);
            return std::count_if(listener.seen.begin(), listener.seen.end(),
                                 [type](const Notification &n) { return n.type == type; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(seenOfType() > 0, 5000);
        QMutexLocker locker(&listener.lock);
        for (const auto &n : listener.seen) {
            if (n.type != type)
                continue;
            QCOMPARE(QString::fromStdString(n.number), sent);
            QCOMPARE(n.client, handle);
            QVERIFY(n.thread != QThread::currentThreadId());
        }
    }

    void nothingArrivesWhileStoppedOrWithoutCallback()
    {
        QVERIFY(!Sdk::deviceInvites("1001", 200));
        Listener &listener = *m_listener;
        QCOMPARE(m_agent->Start(), 0);
        m_agent->setVICallCallBack(onNotify, &listener);
        m_agent->setVICallCallBack(nullptr, nullptr);
        QVERIFY(Sdk::deviceInvites("1001"));
        QCOMPARE(listener.count(), 0);
    }

    // Removing the callback waits for a call of it in flight; none follows.
    void noNotificationAfterTheCallbackIsRemoved()
    {
        struct Slow
        {
            std::atomic<int> entered{0};
            std::atomic<int> left{0};
        };
        static Slow slow; // outlives whatever a failed case leaves running
        slow.entered = 0;
        slow.left = 0;
        auto callback = [](const VtCallNotifyParam &, void *user) {
            auto *s = static_cast<Slow *>(user);
            ++s->entered;
            QThread::msleep(100);
            ++s->left;
        };
        QCOMPARE(m_agent->Start(), 0);
        m_agent->setVICallCallBack(callback, &slow);
        auto invite = std::async(std::launch::async, [] { return Sdk::deviceInvites("1001"); });
        QTRY_COMPARE_WITH_TIMEOUT(slow.entered, 1, 5000);
        m_agent->setVICallCallBack(nullptr, nullptr);
        QCOMPARE(slow.left.load(), 1);
        QVERIFY(invite.get());
        QVERIFY(Sdk::deviceCancels("1001"));
        QCOMPARE(slow.entered.load(), 1);
    }

    void acceptNeedsAStandingInvitation_data()
    {
        QTest::addColumn<bool>("invite");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<bool>("talks");
        QTest::newRow("invited") << true << false << 0 << true;
        QTest::newRow("not invited") << false << false << 0 << false;
        QTest::newRow("cancelled first") << true << true << 0 << false;
        QTest::newRow("scripted failure") << true << false << -1 << false;
    }

    void acceptNeedsAStandingInvitation()
    {
        QFETCH(bool, invite);
        QFETCH(bool, cancel);
        QFETCH(int, scripted);
        QFETCH(bool, talks);
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        Sdk::setAcceptTalkResult(scripted);
        if (invite)
            QVERIFY(Sdk::deviceInvites("1001"));
        if (cancel)
            QVERIFY(Sdk::deviceCancels("1001"));
        Media &media = *m_media;
        const int result = m_agent->AcceptTalk(handle, onMedia, &media, "1001");
        QCOMPARE(result == 0, talks);
        QCOMPARE(Sdk::standingTalks(), talks ? QStringList{"1001"} : QStringList{});
        if (talks) {
            QVERIFY(Sdk::waitForMediaFrames(3));
            QVERIFY(media.thread != QThread::currentThreadId());
            QCOMPARE(Sdk::mediaThread(), media.thread.load());
        }
        QCOMPARE(Sdk::calls("AcceptTalk").size(), 1);
        QCOMPARE(Sdk::calls("AcceptTalk")[0].result, result);
    }

    void aSecondAnswerToTheSamePeerIsRefused()
    {
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        Media &media = *m_media;
        QVERIFY(Sdk::deviceInvites("1001"));
        QCOMPARE(m_agent->AcceptTalk(handle, onMedia, &media, "1001"), 0);
        QVERIFY(Sdk::deviceInvites("1001"));
        QVERIFY(m_agent->AcceptTalk(handle, onMedia, &media, "1001") != 0);
        QVERIFY(m_agent->StartTalk(handle, "1001", onMedia, &media, "10.0.0.1") != 0);
        QCOMPARE(Sdk::standingTalks(), QStringList{"1001"});
        QCOMPARE(m_agent->StopTalk(handle, "1001"), 0);
        const int frames = media.frames;
        QCOMPARE(Sdk::mediaThreadsRunning(), 0); // the one talk's thread is joined
        QCOMPARE(media.frames.load(), frames);
    }

    void rejectIsRecordedWithItsReason()
    {
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        QVERIFY(Sdk::deviceInvites("1001"));
        QCOMPARE(m_agent->RejectTalk(handle, RejectReason_Timeout, "1001"), 0);
        QVERIFY(Sdk::pendingInvitations().isEmpty());
        QVERIFY(m_agent->RejectTalk(handle, RejectReason_Busy, "1001") != 0);
        const auto calls = Sdk::calls("RejectTalk");
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].reason, 3);
        QCOMPARE(calls[0].number, QString("1001"));
        QCOMPARE(calls[1].reason, 1);
    }

    void startTalkAnswersAfterTheScriptedDelay_data()
    {
        QTest::addColumn<int>("scripted");
        QTest::newRow("accepted") << 0;
        QTest::newRow("refused") << -1;
    }

    void startTalkAnswersAfterTheScriptedDelay()
    {
        QFETCH(int, scripted);
        Listener &listener = *m_listener;
        Sdk::setRegisterAnswer(Sdk::RegisterAnswer::None);
        QCOMPARE(m_agent->Start(), 0);
        m_agent->setVICallCallBack(onNotify, &listener);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        Sdk::setStartTalkResult(scripted, 100);
        Media &media = *m_media;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(m_agent->StartTalk(handle, "1001", onMedia, &media, "10.0.0.1"), scripted);
        QVERIFY(clock.elapsed() >= 90);
        QCOMPARE(Sdk::standingTalks().size(), scripted == 0 ? 1 : 0);
        const auto calls = Sdk::calls("StartTalk");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].number, QString("1001"));
        QCOMPARE(calls[0].ip, QString("10.0.0.1"));
        // An accepted call is announced as 433 as well, later and on the
        // agent's thread.
        if (scripted == 0) {
            QTRY_COMPARE_WITH_TIMEOUT(listener.count(), 1, 5000);
            QCOMPARE(listener.at(0).type, 433);
            QCOMPARE(listener.at(0).number, std::string("1001"));
            QVERIFY(listener.at(0).thread != QThread::currentThreadId());
        } else {
            // A marker sent after StartTalk returned comes after anything the
            // call had posted to the agent's thread: only the marker arrives.
            QVERIFY(Sdk::sendNotification(433, QStringLiteral("1002")));
            QCOMPARE(listener.count(), 1);
            QCOMPARE(listener.at(0).number, std::string("1002"));
        }
    }

    // StopTalk from another thread ends a set-up that still waits: the
    // set-up returns early with the peer's answer, and no talk stands.
    void stopTalkEndsTheSetUp()
    {
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        Sdk::setStartTalkResult(0, 10000);
        Media &media = *m_media;
        QElapsedTimer clock;
        clock.start();
        SipTalkCore *agent = m_agent.get();
        auto setUp = std::async(std::launch::async, [agent, handle, &media] {
            return agent->StartTalk(handle, "1001", onMedia, &media, "10.0.0.1");
        });
        QTRY_COMPARE_WITH_TIMEOUT(Sdk::talksInSetUp(), QStringList{"1001"}, 5000);
        QVERIFY(Sdk::standingTalks().isEmpty());
        QCOMPARE(m_agent->StopTalk(handle, "1001"), 0);
        QVERIFY(setUp.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
        QCOMPARE(setUp.get(), 0);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(Sdk::standingTalks().isEmpty());
        QCOMPARE(Sdk::mediaThreadsRunning(), 0); // none started, none to send a frame later
        QCOMPARE(media.frames.load(), 0);
    }

    void stopDuringSetUpEndsItToo()
    {
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        Sdk::setStartTalkResult(0, 10000);
        SipTalkCore *agent = m_agent.get();
        auto setUp = std::async(std::launch::async, [agent, handle] {
            return agent->StartTalk(handle, "1001", onMedia, nullptr, "10.0.0.1");
        });
        QTRY_VERIFY_WITH_TIMEOUT(!Sdk::talksInSetUp().isEmpty(), 5000);
        m_agent->Stop();
        QVERIFY(setUp.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
        setUp.get();
        QVERIFY(Sdk::standingTalks().isEmpty());
    }

    // Each way a talk ends joins its media thread before it returns: not
    // one frame arrives afterwards.
    void noMediaAfterTheTalkEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("StopTalk") << "StopTalk";
        QTest::newRow("device hangs up") << "bye";
        QTest::newRow("UnRegister") << "UnRegister";
        QTest::newRow("Stop") << "Stop";
        QTest::newRow("destroyed") << "delete";
        QTest::newRow("host reset") << "reset";
    }

    void noMediaAfterTheTalkEnds()
    {
        QFETCH(QString, how);
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        Media &media = *m_media;
        QCOMPARE(m_agent->StartTalk(handle, "1001", onMedia, &media, "10.0.0.1"), 0);
        QTRY_VERIFY_WITH_TIMEOUT(media.frames >= 2, 5000);

        if (how == "StopTalk")
            QCOMPARE(m_agent->StopTalk(handle, "1001"), 0);
        else if (how == "bye")
            QVERIFY(Sdk::deviceHangsUp("1001"));
        else if (how == "UnRegister")
            QCOMPARE(m_agent->UnRegister(handle), 0);
        else if (how == "Stop")
            m_agent->Stop();
        else if (how == "delete")
            m_agent.reset();
        else
            m_sandbox = std::make_unique<HostSandbox>();
        // Joined: the thread has returned, so no frame can follow.
        const int frames = media.frames;
        QCOMPARE(Sdk::mediaThreadsRunning(), 0);
        QCOMPARE(media.frames.load(), frames);
        QVERIFY(Sdk::standingTalks().isEmpty());
    }

    void sendTalkIsCounted()
    {
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        char frame[160] = {};
        QVERIFY(m_agent->SendTalk(handle, frame, sizeof(frame)) != 0); // no talk yet
        QCOMPARE(m_agent->StartTalk(handle, "1001", nullptr, nullptr, "10.0.0.1"), 0);
        QCOMPARE(m_agent->SendTalk(handle, frame, sizeof(frame)), 0);
        QCOMPARE(m_agent->SendTalk(handle, frame, sizeof(frame)), 0);
        QVERIFY(m_agent->SendTalk(handle, nullptr, 10) != 0);
        QCOMPARE(Sdk::sendTalkCount(), 4);
        QCOMPARE(Sdk::sendTalkBytes(), qint64(320));
    }

    // How a device's call to the PC ends decides what the server core
    // reports about it afterwards.
    void handledCallsAreReported_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("reporting");
        QTest::addColumn<int>("status"); // 0: nothing reported
        QTest::newRow("caller cancels") << "cancel"
                                        << "1001" << true << 3;
        QTest::newRow("caller hangs up unanswered") << "bye"
                                                    << "1001" << true << 3;
        QTest::newRow("declined busy") << "reject1"
                                       << "1001" << true << 4;
        QTest::newRow("declined not callable") << "reject2"
                                               << "1001" << true << 2;
        QTest::newRow("declined on timeout") << "reject3"
                                             << "1001" << true << 3;
        QTest::newRow("answered, PC hangs up") << "answer+stop"
                                               << "1001" << true << 1;
        QTest::newRow("answered, device hangs up") << "answer+bye"
                                                   << "1001" << true << 1;
        QTest::newRow("unknown caller") << "cancel"
                                        << "4321" << true << 0;
        QTest::newRow("reports switched off") << "cancel"
                                              << "1001" << false << 0;
    }

    void handledCallsAreReported()
    {
        QFETCH(QString, ending);
        QFETCH(QString, caller);
        QFETCH(bool, reporting);
        QFETCH(int, status);
        CVideoIntercomServerCore *core = CVideoIntercomServerCore::Instance(0);
        QCOMPARE(core->Start(), 0);
        tagSIP_NUMADNDEV_INFO pc;
        pc.strSipNum = "251359514";
        pc.emDevType = EM_SIPDEV_FENN;
        QCOMPARE(core->OperateOneSipDev(pc), 0);
        tagSIP_NUMADNDEV_INFO device;
        device.strSipNum = "1001";
        device.iDevUniqueID = 11;
        device.emDevType = EM_SIPDEV_ZELK;
        QCOMPARE(core->OperateOneSipDev(device), 0);
        HandledCalls handled;
        core->setVICallCallBack(onServerCall, &handled);
        const auto guard = qScopeGuard([core, &handled] { core->delVICallCallBack(&handled); });
        if (reporting)
            Sdk::setReportHandledCalls(true);

        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        const std::string number = caller.toStdString();
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(Sdk::deviceInvites(caller));
        if (ending.startsWith("answer"))
            QCOMPARE(m_agent->AcceptTalk(handle, nullptr, nullptr, number), 0);
        if (ending == "cancel")
            QVERIFY(Sdk::deviceCancels(caller));
        else if (ending.endsWith("bye"))
            QVERIFY(Sdk::deviceHangsUp(caller));
        else if (ending.startsWith("reject"))
            QCOMPARE(m_agent->RejectTalk(handle, RejectReason(ending.right(1).toInt()), number), 0);
        else
            QCOMPARE(m_agent->StopTalk(handle, number), 0);

        if (status == 0) {
            // A marker through the server core's thread comes after any
            // report the ending had posted there: only the marker arrives.
            tagCALL_INFO marker;
            marker.strCallerNum = "marker";
            QVERIFY(Sdk::reportCallInfo(marker));
            QCOMPARE(handled.count(), 1);
            QMutexLocker locker(&handled.lock);
            QCOMPARE(handled.calls[0].strCallerNum, std::string("marker"));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(handled.count(), 1, 5000);
        QMutexLocker locker(&handled.lock);
        const tagCALL_INFO &call = handled.calls[0];
        QCOMPARE(call.iCallStatus, status);
        QCOMPARE(call.strCallerNum, number);
        QCOMPARE(call.iDevUniqueID, int64_t(11));
        QCOMPARE(call.strPeerNum, std::string("251359514"));
        QVERIFY(call.iStartTime >= before && call.iStartTime <= before + 5);
        QVERIFY(call.iTalkTime >= 0 && call.iTalkTime <= 5);
    }

    // Calls from several threads at once, as the engine's worker, the audio
    // thread and the GUI thread make them.
    void callsFromSeveralThreads()
    {
        QCOMPARE(m_agent->Start(), 0);
        const void *handle = m_agent->Register("10.0.0.1", 5060);
        Media &media = *m_media;
        QCOMPARE(m_agent->StartTalk(handle, "1001", onMedia, &media, "10.0.0.1"), 0);
        SipTalkCore *agent = m_agent.get();
        std::atomic<bool> done{false};
        auto sender = std::async(std::launch::async, [agent, handle, &done] {
            char frame[160] = {};
            do
                agent->SendTalk(handle, frame, sizeof(frame));
            while (!done);
        });
        for (int i = 0; i < 20; ++i) {
            QVERIFY(Sdk::deviceInvites("2002"));
            m_agent->RejectTalk(handle, RejectReason_Busy, "2002");
        }
        done = true;
        sender.wait();
        QCOMPARE(m_agent->StopTalk(handle, "1001"), 0);
        QVERIFY(Sdk::sendTalkCount() > 0);
        QCOMPARE(Sdk::sendTalkBytes(), qint64(Sdk::sendTalkCount()) * 160);
        QCOMPARE(Sdk::callCount("RejectTalk"), 20);
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<Media> m_media;
    std::unique_ptr<SipTalkCore> m_agent;
};

QTEST_GUILESS_MAIN(tst_SdkUserAgent)
#include "tst_sdk_useragent.moc"
