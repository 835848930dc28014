/*
 * Exercises the host services behind messages, device time offsets, text conversion, the logged-in
 * user, file admission and the main-form hub. Each case gets its own sandbox, since users,
 * offsets, refusals and request records are shared by the whole process. A case first sets the
 * host up through the control functions, then calls the service, then compares its answer with
 * what the host recorded. Host messages are posted, so those cases must let the receiver's event
 * loop run before they look at what arrived.
 */
#include <HostSandbox.h>
#include <SystemControl.h>
#include <Wait.h>

#include <ResourceManager/CResourceManager.h>
#include <system/QCommon.h>
#include <system/QSystem.h>
#include <system/SlnMdlMsgToMainFormPlugin.h>
#include <system/UserRoleCommon.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <climits>
#include <memory>

using namespace KestravaControl;
using ResourceManager::CResourceManager;

namespace {

// Stands for the host's main frame: keeps the host messages it receives and
// the thread it received them on.
class MainFrame : public QObject
{
public:
    QList<HostMessageEvent> received;
    QThread *receivedOn = nullptr;

protected:
    // Qt hands posted events of custom types to this handler on the thread the object lives on,
    // which is why the current thread is worth recording.
    void customEvent(QEvent *event) override
    {
        // The cast below holds only for this event type, so other custom events are dropped first.
        if (event->type() != HostMessageEvent::eventType())
            return;
        // Qt deletes a posted event once it is delivered, so a copy is kept and not the pointer.
        received.append(*static_cast<HostMessageEvent *>(event));
        receivedOn = QThread::currentThread();
    }
};

} // namespace

// The host's helpers, users, file admission and main-form hub.
class tst_SystemServices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a refusal set by one row
    // is not there for the next.
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void hostMessageArrivesAtItsReceiverAfterTheCall()
    {
        MainFrame frame;
        QVERIFY(QCommon::QtSendMessage(&frame, 50, 0, 0));
        QVERIFY(frame.received.isEmpty()); // posted, not sent from inside the call
        // The retry loop processes events while it waits; without it the posted message would stay
        // in this thread's queue.
        QTRY_COMPARE_WITH_TIMEOUT(frame.received.size(), 1, 2000);
        QCOMPARE(frame.received[0].msg, 50);
        QCOMPARE(sentHostMessages().size(), 1);
        QCOMPARE(sentHostMessages()[0].receiver, &frame);
        QCOMPARE(sentHostMessages()[0].msg, 50);
    }

    void hostMessageIsHandledOnTheReceiversThread()
    {
        QThread thread;
        auto *frame = new MainFrame;
        // The frame must have no parent to be moved, and from here on its data belongs to the
        // other thread until that thread ends.
        frame->moveToThread(&thread);
        // The frame is deleted by its own thread: deferred deletions are still processed when a
        // QThread finishes.
        connect(&thread, &QThread::finished, frame, &QObject::deleteLater);
        thread.start();
        // A negative value and the largest 64-bit one show that sign and full width survive the
        // trip; a cut to 32 bits would turn INT64_MAX into -1.
        QVERIFY(QCommon::QtSendMessage(frame, 51, -7, INT64_MAX));
        QTRY_COMPARE_WITH_TIMEOUT(sentHostMessages().size(), 1, 2000);
        // Read on the frame's own thread once the event has been handled.
        QList<HostMessageEvent> received;
        QThread *on = nullptr;
        const auto receivedCount = [&] {
            // The blocking call copies the list while the frame's thread is busy with the copy, so
            // no event can change it meanwhile. It would deadlock if the frame lived on the
            // calling thread.
            QMetaObject::invokeMethod(
                frame, [&] { received = frame->received, on = frame->receivedOn; },
                Qt::BlockingQueuedConnection);
            return received.size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(receivedCount(), 1, 2000);
        QCOMPARE(on, &thread);
        QCOMPARE(received[0].wParam, int64_t(-7));
        QCOMPARE(received[0].lParam, INT64_MAX);
        thread.quit();
        // Destroying a QThread that still runs aborts the program, so the thread is joined before
        // it goes out of scope.
        thread.wait();
    }

    void hostMessageWithoutAReceiverIsRefused()
    {
        QVERIFY(!QCommon::QtSendMessage(nullptr, 50, 0, 0));
        // A refused message leaves no record either.
        QVERIFY(sentHostMessages().isEmpty());
    }

    void deviceTimeOffsets()
    {
        setDeviceUtcOffset(7, 3600);
        setDeviceUtcOffset(8, -1800);
        QCOMPARE(QCommon::GetDeviceUTCTime(7), 3600);
        QCOMPARE(QCommon::GetDeviceUTCTime(8), -1800);
        // Device 9 was given no offset and reads as 0, while 7 and 8 keep their own values, sign
        // included.
        QCOMPARE(QCommon::GetDeviceUTCTime(9), 0);
    }

    void localTextBecomesQString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << QByteArray("0012345678") << QStringLiteral("0012345678");
        QTest::newRow("non-ASCII (UTF-8)") << QByteArray("Tür Süd") << QStringLiteral("Tür Süd");
        // Comparing with a null QString is enough here, as Qt treats null and empty strings as
        // equal.
        QTest::newRow("empty") << QByteArray("") << QString();
    }

    void localTextBecomesQString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The old content shows that the output is replaced, not appended to or left alone when
        // the input is empty.
        QString out = QStringLiteral("old");
        QCommon::MultiCharToQString(bytes.constData(), out);
        QCOMPARE(out, text);
    }

    void nullTextBecomesEmpty()
    {
        QString out = QStringLiteral("old");
        QCommon::MultiCharToQString(nullptr, out);
        QVERIFY(out.isEmpty());
    }

    void loggedInUserAndRights()
    {
        TarvelUserInfo_t info;
        // A fresh sandbox starts with user 1 logged in, who holds at least the right at bit 42.
        QCOMPARE(UserRoleCommon::LogInUser(), int64_t(1));
        QVERIFY(UserRoleCommon::GetUserInfo(UserRoleCommon::LogInUser(), info));
        QVERIFY(info.nRights & (uint64_t(1) << 42));

        setLoggedInUser(5, QStringLiteral("guard"), uint64_t(1) << 3);
        QCOMPARE(UserRoleCommon::LogInUser(), int64_t(5));
        QVERIFY(UserRoleCommon::GetUserInfo(5, info));
        QCOMPARE(info.strUserName, QStringLiteral("guard"));
        QCOMPARE(info.nRights, uint64_t(1) << 3);
        // Information is given for the current user only: once 5 has logged in, asking for 1
        // fails.
        QVERIFY(!UserRoleCommon::GetUserInfo(1, info));

        logOutUser();
        // An id of 0 means that nobody is logged in, and the id that was valid before is refused
        // too.
        QCOMPARE(UserRoleCommon::LogInUser(), int64_t(0));
        QVERIFY(!UserRoleCommon::GetUserInfo(5, info));
    }

    // The answers are 0 for admitted, 1 for refused and 2 for a request that makes no sense. A
    // refused kind of -1 covers every kind, while 0 leaves kind 1 admitted.
    void fileAdmission_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("reserveMB");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("refusedKind"); // -2: nothing refused
        QTest::addColumn<int>("answer");
        QTest::newRow("picture with room") << "VICapture/a.jpg" << 30 << 0 << -2 << 0;
        QTest::newRow("video with room") << "VIRecord/a.brx" << 30 << 1 << -2 << 0;
        // INT_MAX megabytes is about 2 PiB, more than the test disk is expected to have free, so
        // the reserve cannot be met.
        QTest::newRow("disk lacks the reserve") << "VICapture/a.jpg" << INT_MAX << 0 << -2 << 1;
        QTest::newRow("pictures refused") << "VICapture/a.jpg" << 30 << 0 << 0 << 1;
        QTest::newRow("pictures refused, video admitted") << "VIRecord/a.brx" << 30 << 1 << 0 << 0;
        QTest::newRow("everything refused") << "VIRecord/a.brx" << 30 << 1 << -1 << 1;
        QTest::newRow("unknown kind") << "x/a.bin" << 30 << 2 << -2 << 2;
        QTest::newRow("empty path") << "" << 30 << 0 << -2 << 2;
    }

    void fileAdmission()
    {
        QFETCH(QString, name);
        QFETCH(int, reserveMB);
        QFETCH(int, kind);
        QFETCH(int, refusedKind);
        QFETCH(int, answer);
        if (refusedKind != -2)
            setResourceRefused(refusedKind, true);
        // The file and its folder need not exist yet.
        const QString path =
            name.isEmpty() ? QString() : QSystem::GetInstance()->m_strPicturePath + "/" + name;
        QCOMPARE(CResourceManager::InsertResource(path.toUtf8().constData(), true, reserveMB, kind),
                 answer);
        // The request is recorded whatever the answer, so refused and senseless requests count as
        // well.
        QCOMPARE(resourceRequests().size(), 1);
        QCOMPARE(resourceRequests()[0].path, path);
        QCOMPARE(resourceRequests()[0].kind, kind);
        QCOMPARE(resourceRequests()[0].result, answer);
    }

    void fileAdmissionOfANullPath()
    {
        QCOMPARE(CResourceManager::InsertResource(nullptr, true, 30, 0), 2);
    }

    void mainFormHubSignalsAndRequests()
    {
        SlnMdlMsgToMainFormPlugin *hub = SlnMdlMsgToMainFormPlugin::GetInstance();
        // The hub is one shared object: a second call returns the same pointer, so the spies below
        // watch the object that the control functions emit from.
        QCOMPARE(SlnMdlMsgToMainFormPlugin::GetInstance(), hub);
        QSignalSpy open(hub, &SlnMdlMsgToMainFormPlugin::sglControlOpenVIDialog);
        QSignalSpy ignore(hub, &SlnMdlMsgToMainFormPlugin::sglIgnoreRinging);
        emitControlOpenVIDialog();
        emitIgnoreRinging();
        emitIgnoreRinging();
        QCOMPARE(open.count(), 1);
        QCOMPARE(ignore.count(), 2);

        hub->ControlVIWidgetVIsiable(VIWidgetState_Ring, QStringLiteral("1001#2"));
        QCOMPARE(widgetVisibilityRequests().size(), 1);
        // The ring state is recorded as the plain number 0, and the number string arrives with its
        // suffix intact.
        QCOMPARE(widgetVisibilityRequests()[0].state, 0);
        QCOMPARE(widgetVisibilityRequests()[0].number, QStringLiteral("1001#2"));
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

QTEST_GUILESS_MAIN(tst_SystemServices)
#include "tst_system_services.moc"
