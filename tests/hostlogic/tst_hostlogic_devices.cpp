// The host's device and door managers as the module meets them: observers
// called on a host thread, never after RemoveObserver has returned; counted
// device objects; door commands answered asynchronously.
#include <DeviceControl.h>
#include <DoorControl.h>
#include <HostSandbox.h>
#include <Wait.h>

#include <DoorManager/IDoorManager.h>
#include <TarvelLogic/IDeviceLusk.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelLogic/IDeviceZelk.h>

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace KestravaControl;

namespace {

// One observer call as the observer saw it.
struct Seen
{
    // Fields that a message does not carry keep these defaults, and the test tables expect exactly
    // 0, false or an empty name for them.
    int msgType = 0;
    int result = 0;
    int64_t device = 0;
    int value = 0;     // device type, door channel
    bool flag = false; // online, door open
    std::string name;
    std::thread::id thread;
};

// Records every call; optionally holds a call until released.
class RecordingObserver : public TarvelLogic::ITarvelLogicObserver
{
public:
    // The message type alone decides which derived record the pointer really refers to, so each
    // static_cast depends on its case label.
    int OnLogicResult(const TarvelLogic::HostLogicResult *result) override
    {
        Seen seen;
        seen.msgType = result->iMsgType;
        seen.result = result->iResult;
        seen.device = result->iDevUniqueID;
        switch (result->iMsgType) {
        case TarvelLogic::LOGIC_MSG_DEVICE_DELETED:
            seen.value =
                static_cast<const TarvelLogic::HostDeviceDeletedResult *>(result)->iDeviceType;
            break;
        case TarvelLogic::LOGIC_MSG_DEVICE_MODIFIED: {
            const auto *modified =
                static_cast<const TarvelLogic::HostDeviceModifiedResult *>(result);
            seen.name = modified->strDevName + "|" + modified->strDevIP + "|" +
                        std::to_string(modified->iDevPort);
            break;
        }
        // Every type without a case of its own is read as a door result. A new message with
        // another record needs its own case, or the cast would read the wrong type.
        default: {
            const auto *door = static_cast<const TarvelLogic::HostDoorResult *>(result);
            seen.value = door->iChannelNo;
            seen.flag = door->bDoorOpen;
        }
        }
        record(seen);
        return 0;
    }

    // Online changes arrive through this call and not through OnLogicResult. They carry no result
    // code, so result stays 0.
    int NotifyEvent(const TarvelLogic::HostLogicMessage *message) override
    {
        Seen seen;
        seen.msgType = message->iMsgType;
        seen.device = message->iDevUniqueID;
        seen.flag = message->bOnline;
        record(seen);
        return 0;
    }

    std::vector<Seen> seen() const
    {
        // Hands out a copy made under the lock, so a test can look through it while the host
        // thread adds more.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    int count() const { return int(seen().size()); }

    // The next calls wait inside the observer until release().
    void hold()
    {
        // Must be called before the event is triggered, otherwise the call may already have passed
        // the wait in record().
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = false;
        m_wake.notify_all();
    }
    // True from the moment a call enters record() until it has been stored. It is atomic, so it
    // can be polled without the lock.
    bool inside() const { return m_inside.load(); }

    // Runs before record() takes the mutex, so it may use this observer's own methods. It is read
    // without a lock and so has to be set before the observer is added.
    std::function<void()> duringCall; // runs inside each call

private:
    void record(Seen seen)
    {
        seen.thread = std::this_thread::get_id();
        // Set before the wait, so that a test can tell a held call from one that has not arrived.
        m_inside = true;
        if (duringCall)
            duringCall();
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait gives up the mutex while it blocks, which lets release() and seen() get in. The
        // condition is tested again after each wake-up.
        m_wake.wait(lock, [this] { return !m_hold; });
        // The call is stored only once it is let go, so count() does not include a call that is
        // still held.
        m_seen.push_back(seen);
        m_inside = false;
    }

    // Mutable because seen() is const and still has to lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Seen> m_seen;
    bool m_hold = false;
    std::atomic<bool> m_inside{false};
};

SiteDevice station(int64_t id, int hostType, std::vector<int> doors, bool online = true)
{
    SiteDevice device;
    device.id = id;
    device.name = "Station " + std::to_string(id);
    device.ip = "10.0.0." + std::to_string(id % 250);
    device.port = 8000 + int(id % 100);
    device.hostType = hostType;
    device.online = online;
    device.text = "text of " + std::to_string(id);
    for (int door : doors)
        device.channels.push_back({0, door, 6, "Door " + std::to_string(door)});
    // One type 3 channel always follows the type 6 doors. Its number 1 can equal that of a door,
    // so only the type tells them apart.
    device.channels.push_back({0, 1, 3, "Reader 1"});
    return device;
}

} // namespace

class tst_HostLogicDevices : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void observersHearOnAHostThread_data();
    void observersHearOnAHostThread();
    void removeWaitsForARunningCallAndEndsDelivery();
    void observerMayRemoveItselfDuringACall();
    void deviceObjectsAreCountedAndShowTheDevice();
    void derivedDeviceInterfacesFollowTheHostType_data();
    void derivedDeviceInterfacesFollowTheHostType();
    void channelsAndDeviceInfo();
    void deviceObjectsFromManyThreadsBalance();
    void callStateMarksAreRecorded();
    void doorCommandsAreAnswered_data();
    void doorCommandsAreAnswered();
    void doorModeChangesTheReportedState();
    void silentDoorManagerAnswersNothing();

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

void tst_HostLogicDevices::observersHearOnAHostThread_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("msgType");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("name");

    // The first number selects the branch of the switch in the test; the rest is what the observer
    // should have seen.
    QTest::newRow("offline") << 0 << 1041 << 0 << 0 << false << "";
    QTest::newRow("online") << 1 << 1041 << 0 << 0 << true << "";
    // The value 11 is the host type the test gives to device 42.
    QTest::newRow("deleted") << 2 << 1020 << 0 << 11 << false << "";
    QTest::newRow("modified") << 3 << 1021 << 0 << 0 << false << "Renamed|10.9.9.9|8123";
    // Here the value is the door's channel number, since this message carries a door record.
    QTest::newRow("door closed") << 4 << 1160 << 0 << 1 << false << "";
    QTest::newRow("door open failed") << 5 << 1159 << -1 << 1 << false << "";
}

// Every message the device or door manager sends reaches the observer on a
// thread other than the test's, with the record the module reads.
void tst_HostLogicDevices::observersHearOnAHostThread()
{
    QFETCH(int, action);
    QFETCH(int, msgType);
    QFETCH(int, result);
    QFETCH(int, value);
    QFETCH(bool, flag);
    QFETCH(QString, name);

    QVERIFY(addDevice(station(42, 11, {0, 1})));
    RecordingObserver observer;
    QCOMPARE(deviceManager()->AddObserver(&observer), 0);
    // The same observer listens to both managers, so one test body can cover device and door
    // messages alike.
    QCOMPARE(doorManager()->AddObserver(&observer), 0);

    switch (action) {
    case 0:
        QVERIFY(setDeviceOnline(42, false));
        break;
    case 1:
        // station() creates the device online, so this sets a state it already has; the message is
        // expected all the same.
        QVERIFY(setDeviceOnline(42, true));
        break;
    case 2:
        QVERIFY(deleteDevice(42));
        break;
    case 3:
        QVERIFY(modifyDevice(42, "Renamed", "10.9.9.9", 8123));
        break;
    case 4:
        deliverDoorResult(1160, 42, 1, 0);
        break;
    case 5:
        deliverDoorResult(1159, 42, 1, -1);
        break;
    }
    // Delivery happens on another thread, so the call is polled for instead of expected at once.
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 1, 5000);
    const Seen seen = observer.seen().front();
    QVERIFY(seen.thread != std::this_thread::get_id());
    QCOMPARE(seen.msgType, msgType);
    QCOMPARE(seen.device, int64_t(42));
    QCOMPARE(seen.result, result);
    QCOMPARE(seen.value, value);
    QCOMPARE(seen.flag, flag);
    QCOMPARE(QString::fromStdString(seen.name), name);

    // The observer lives on this stack frame, so both managers have to let go of it before the
    // function returns.
    deviceManager()->RemoveObserver(&observer);
    doorManager()->RemoveObserver(&observer);
}

// RemoveObserver called while the host thread is inside the observer returns
// only once that call has ended, and nothing reaches the observer afterwards.
void tst_HostLogicDevices::removeWaitsForARunningCallAndEndsDelivery()
{
    QVERIFY(addDevice(station(7, 11, {0})));
    RecordingObserver observer;
    QCOMPARE(deviceManager()->AddObserver(&observer), 0);
    // Has to precede the change below, so that the delivery is sure to get stuck inside the
    // observer.
    observer.hold();
    QVERIFY(setDeviceOnline(7, false));
    // Without this wait the removal could win the race, and no running call would be left for it
    // to wait for.
    QTRY_VERIFY_WITH_TIMEOUT(observer.inside(), 5000);

    std::atomic<bool> removed{false};
    // The removal blocks until the call ends, so it needs its own thread. Made from the test's
    // thread, it would never let the test reach release().
    std::thread remover([&] {
        deviceManager()->RemoveObserver(&observer);
        removed = true;
    });
    // The call is still held: the removal must still be waiting for it.
    QTest::qWait(100);
    QVERIFY(!removed);
    observer.release();
    QTRY_VERIFY_WITH_TIMEOUT(removed.load(), 5000);
    remover.join();
    // The held call still completes and is counted.
    QCOMPARE(observer.count(), 1);

    QVERIFY(setDeviceOnline(7, true));
    QVERIFY(deleteDevice(7));
    // Waits for pending deliveries first. Otherwise the count could still be 1 merely because a
    // later message was on its way.
    QVERIFY(waitDeviceDeliveries());
    QCOMPARE(observer.count(), 1);
    QCOMPARE(deviceManager()->RemoveObserver(&observer), -1); // a second removal is harmless
}

void tst_HostLogicDevices::observerMayRemoveItselfDuringACall()
{
    QVERIFY(addDevice(station(8, 11, {0})));
    RecordingObserver observer;
    // The removal comes from the very call it would normally wait for, so here it must return
    // without waiting, or the host thread would block on itself.
    observer.duringCall = [&] { deviceManager()->RemoveObserver(&observer); };
    QCOMPARE(deviceManager()->AddObserver(&observer), 0);
    QVERIFY(setDeviceOnline(8, false));
    QVERIFY(setDeviceOnline(8, true));
    QVERIFY(waitDeviceDeliveries());
    // Two changes were made, but the observer removed itself during the first, so the second must
    // not reach it.
    QCOMPARE(observer.count(), 1);
    QCOMPARE(deviceObserverCount(), 0);
}

void tst_HostLogicDevices::deviceObjectsAreCountedAndShowTheDevice()
{
    QVERIFY(addDevice(station(1001, 11, {0, 1})));
    TarvelLogic::IDeviceManager *manager = deviceManager();
    QCOMPARE(manager->GetDevice(999), nullptr);

    TarvelLogic::IDevice *first = manager->GetDevice(1001);
    TarvelLogic::IDevice *second = manager->GetDevice(1001);
    // Each GetDevice call hands out a separate object, even for the same device, and each one
    // needs its own Release().
    QVERIFY(first && second && first != second);
    QCOMPARE(QString::fromUtf8(first->GetName()), QStringLiteral("Station 1001"));
    QCOMPARE(QString::fromUtf8(first->GetIP()), QStringLiteral("10.0.0.1"));
    QCOMPARE(first->GetPort(), 8001);
    QVERIFY(first->IsOnline());
    QCOMPARE(deviceObjectsAcquired(), 2);
    QCOMPARE(deviceObjectsReleased(), 0);

    // The online state is live; the name stays as it was handed out.
    QVERIFY(setDeviceOnline(1001, false));
    QVERIFY(modifyDevice(1001, "New name", "10.1.1.1", 9000));
    // The two objects were taken before the change, which shows the split: IsOnline() follows the
    // device, while GetName() keeps the text from the time of GetDevice.
    QVERIFY(!first->IsOnline());
    QCOMPARE(QString::fromUtf8(first->GetName()), QStringLiteral("Station 1001"));
    QCOMPARE(first->Release(), 0);
    QCOMPARE(second->Release(), 0);
    QCOMPARE(deviceObjectsReleased(), 2);

    // A new object picks up the name given by modifyDevice.
    TarvelLogic::IDevice *third = manager->GetDevice(1001);
    QCOMPARE(QString::fromUtf8(third->GetName()), QStringLiteral("New name"));
    third->Release();
    QCOMPARE(deviceObjectsAcquired(), deviceObjectsReleased());
}

void tst_HostLogicDevices::derivedDeviceInterfacesFollowTheHostType_data()
{
    QTest::addColumn<int>("hostType");
    QTest::addColumn<bool>("zelk");
    QTest::addColumn<bool>("lusk");
    // Type 10 offers only the IDeviceZelk interface and type 13 only IDeviceLusk. The other two
    // types offer neither.
    QTest::newRow("door station") << 10 << true << false;
    QTest::newRow("type 13") << 13 << false << true;
    QTest::newRow("type 11") << 11 << false << false;
    QTest::newRow("indoor unit") << 30 << false << false;
}

void tst_HostLogicDevices::derivedDeviceInterfacesFollowTheHostType()
{
    QFETCH(int, hostType);
    QFETCH(bool, zelk);
    QFETCH(bool, lusk);
    QVERIFY(addDevice(station(5, hostType, {0})));
    QCOMPARE(deviceManager()->GetDeviceType(5), hostType);
    // Device 6 was never added, and -1 marks an unknown device.
    QCOMPARE(deviceManager()->GetDeviceType(6), -1);
    TarvelLogic::IDevice *device = deviceManager()->GetDevice(5);
    // A dynamic_cast gives null when the object does not implement the interface, so the null
    // checks below reveal its real type.
    auto *asZelk = dynamic_cast<TarvelLogic::IDeviceZelk *>(device);
    auto *asLusk = dynamic_cast<TarvelLogic::IDeviceLusk *>(device);
    QCOMPARE(asZelk != nullptr, zelk);
    QCOMPARE(asLusk != nullptr, lusk);
    if (asZelk)
        QCOMPARE(asZelk->GetDeviceText(), std::string("text of 5"));
    if (asLusk)
        QCOMPARE(asLusk->GetDeviceText(), std::string("text of 5"));
    // The casts are just other views of the one object, so a single release is right whichever of
    // them succeeded.
    device->Release();
}

void tst_HostLogicDevices::channelsAndDeviceInfo()
{
    // The doors are given as 1, 0 so that a sorted result would be noticed.
    SiteDevice device = station(77, 12, {1, 0});
    QVERIFY(addDevice(device));
    QString error;
    // The id is already in use, so the second add fails with an error text saying so.
    QVERIFY(!addDevice(device, &error));
    QVERIFY2(error.contains(QLatin1String("exists")), qPrintable(error));

    TarvelLogic::IDevice *object = deviceManager()->GetDevice(77);
    // The 99 must disappear, because GetChannels replaces the contents.
    std::vector<int> doors{99};
    QCOMPARE(object->GetChannels(6, doors), 0);
    QCOMPARE(doors, (std::vector<int>{1, 0})); // host order
    QCOMPARE(object->GetChannelKind(6), 2);
    std::vector<int> none;
    // The device has no channel of type 5. That is reported as -1 and not as a success with an
    // empty list.
    QCOMPARE(object->GetChannels(5, none), -1);
    QVERIFY(none.empty());
    object->Release();

    std::vector<int64_t> ids;
    QCOMPARE(deviceManager()->GetChannelIds(77, ids), 0);
    // The ids are the device id times 100 plus the position from 1: door 1 is 7701, door 0 is 7702
    // and the reader is 7703.
    QCOMPARE(ids, (std::vector<int64_t>{7701, 7702, 7703}));
    QCOMPARE(deviceManager()->GetChannelIds(78, ids), -1);

    HostDeviceInfo info;
    QCOMPARE(deviceManager()->GetDeviceInfo(77, info), 0);
    QCOMPARE(info.strName, std::string("Station 77"));
    QCOMPARE(info.setChannelIds, (std::set<int64_t>{7701, 7702, 7703}));
    QCOMPARE(deviceManager()->GetDeviceInfo(78, info), -1);

    HostChannelInfo channel;
    // 7702 is the second channel in host order, which is door 0. The id reflects the position and
    // not the door number.
    QCOMPARE(deviceManager()->GetChannelInfo(7702, channel), 0);
    QCOMPARE(channel.iChannelID, int64_t(7702));
    QCOMPARE(channel.iDevUniqueID, int64_t(77));
    QCOMPARE(QString::fromUtf8(channel.szChannelName), QStringLiteral("Door 0"));
    QCOMPARE(channel.iChannelNo, 0);
    QCOMPARE(channel.iChannelType, 6);
    QCOMPARE(deviceManager()->GetChannelInfo(7703, channel), 0);
    QCOMPARE(channel.iChannelType, 3);
    QCOMPARE(deviceManager()->GetChannelInfo(1, channel), -1);

    QVERIFY(deviceManager()->IsDeviceOnline(77));
    // An unknown device counts as offline.
    QVERIFY(!deviceManager()->IsDeviceOnline(78));
}

// Host listener threads, the GUI thread and the call set-up worker all take
// and release device objects while the site changes under them.
void tst_HostLogicDevices::deviceObjectsFromManyThreadsBalance()
{
    for (int64_t id = 1; id <= 4; ++id)
        QVERIFY(addDevice(station(id, 10 + int(id % 4), {0, 1})));
    std::atomic<bool> stop{false};
    std::atomic<int> seen{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // The offset t spreads the threads: at i = 0 they take devices 1, 2, 3 and 4, and
                // each thread then cycles through all of them.
                TarvelLogic::IDevice *device = deviceManager()->GetDevice(1 + (i + t) % 4);
                if (!device)
                    continue;
                std::vector<int> doors;
                device->GetChannels(6, doors);
                // Copying the name reads it to its end while the changer thread renames the same
                // device, so a text that changed under the reader could show up.
                seen += int(doors.size()) + int(std::string(device->GetName()).size() > 0);
                device->IsOnline();
                device->Release();
            }
        });
    }
    std::thread changer([&] {
        // Runs until stop is set, which happens only after the readers have been joined, so the
        // changes go on during all of their reads.
        for (int i = 0; !stop; ++i) {
            setDeviceOnline(1 + i % 4, i % 2 == 0);
            modifyDevice(1 + i % 4, "Renamed " + std::to_string(i), "10.0.0.9", 9000);
        }
    });
    for (std::thread &reader : readers)
        reader.join();
    stop = true;
    changer.join();
    QVERIFY(waitDeviceDeliveries());
    QVERIFY(seen > 0);
    // 4 threads times 300 rounds give 1200 objects. The exact number also proves that no GetDevice
    // call returned null.
    QCOMPARE(deviceObjectsAcquired(), 1200);
    QCOMPARE(deviceObjectsReleased(), 1200);
}

void tst_HostLogicDevices::callStateMarksAreRecorded()
{
    QVERIFY(addDevice(station(3, 11, {0})));
    deviceManager()->SetDeviceCallState(3, true);
    QVERIFY(deviceInCall(3));
    deviceManager()->SetDeviceCallState(0, false); // the module may mark "no device"
    deviceManager()->SetDeviceCallState(3, false);
    QVERIFY(!deviceInCall(3));
    const std::vector<std::pair<int64_t, bool>> expected{{3, true}, {0, false}, {3, false}};
    // The log keeps each mark in call order, including the one for device 0, which belongs to no
    // device.
    QCOMPARE(callStateMarks(), expected);
}

void tst_HostLogicDevices::doorCommandsAreAnswered_data()
{
    QTest::addColumn<int64_t>("device");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("scripted");
    QTest::addColumn<int>("expected");

    QTest::newRow("open") << int64_t(1) << 1 << 0 << 0;
    // A scripted result reaches the observer unchanged, here 5.
    QTest::newRow("scripted failure") << int64_t(1) << 0 << 5 << 5;
    // Device 1 has only doors 0 and 1. In this row and the two after it the scripted 0 must not
    // hide the failure, so -1 is expected.
    QTest::newRow("no such door") << int64_t(1) << 3 << 0 << -1;
    QTest::newRow("offline device") << int64_t(2) << 0 << 0 << -1;
    QTest::newRow("unknown device") << int64_t(9) << 0 << 0 << -1;
}

// OpenDoor comes back as 1159 with the door and the result, on the door
// manager's host thread.
void tst_HostLogicDevices::doorCommandsAreAnswered()
{
    QFETCH(int64_t, device);
    QFETCH(int, channel);
    QFETCH(int, scripted);
    QFETCH(int, expected);

    QVERIFY(addDevice(station(1, 11, {0, 1})));
    QVERIFY(addDevice(station(2, 11, {0}, false)));
    RecordingObserver observer;
    doorManager()->AddObserver(&observer);
    // Has to be set before OpenDoor, as the answer may be produced at any time after that call.
    setOpenDoorResult(scripted);

    doorManager()->OpenDoor(device, channel, 0, std::string());
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 1, 5000);
    const Seen seen = observer.seen().front();
    QVERIFY(seen.thread != std::this_thread::get_id());
    QCOMPARE(seen.msgType, 1159);
    QCOMPARE(seen.device, device);
    QCOMPARE(seen.value, channel);
    QCOMPARE(seen.result, expected);

    const std::vector<DoorCommand> commands = doorCommands();
    // The command is logged in every row, even when the device is offline or unknown.
    QCOMPARE(int(commands.size()), 1);
    QCOMPARE(commands[0].kind, DoorCommand::Open);
    QCOMPARE(commands[0].device, device);
    QCOMPARE(commands[0].channel, channel);
    doorManager()->RemoveObserver(&observer);
}

void tst_HostLogicDevices::doorModeChangesTheReportedState()
{
    QVERIFY(addDevice(station(1, 11, {0, 1})));
    RecordingObserver observer;
    doorManager()->AddObserver(&observer);

    // Changes door 1 alone; door 0 of the same device must stay closed.
    QCOMPARE(doorManager()->SetDoorMode(1, 1, DOOR_MODE_ALWAYS_OPEN), 0);
    QVERIFY(doorOpen(1, 1));
    QVERIFY(!doorOpen(1, 0));
    // The three answers should show the state at the time of each query: door 1 open, door 0
    // closed, then door 1 closed again after the return to normal mode.
    doorManager()->QueryDoorState(1, 1);
    doorManager()->QueryDoorState(1, 0);
    QCOMPARE(doorManager()->SetDoorMode(1, 1, DOOR_MODE_NORMAL), 0);
    doorManager()->QueryDoorState(1, 1);
    // The device has no door 4, so the mode is refused directly through the return value.
    QCOMPARE(doorManager()->SetDoorMode(1, 4, DOOR_MODE_ALWAYS_OPEN), -1);

    // Only the three queries are answered. The SetDoorMode calls send the observer nothing.
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 3, 5000);
    const std::vector<Seen> seen = observer.seen();
    QCOMPARE(seen[0].msgType, 1163);
    QCOMPARE(seen[0].value, 1);
    QVERIFY(seen[0].flag);
    QCOMPARE(seen[0].result, 0);
    QCOMPARE(seen[1].value, 0);
    QVERIFY(!seen[1].flag);
    QVERIFY(!seen[2].flag);

    const std::vector<DoorCommand> commands = doorCommands();
    // Three mode changes and three queries make 6, so the refused change for door 4 is logged as
    // well.
    QCOMPARE(int(commands.size()), 6);
    QCOMPARE(commands[0].kind, DoorCommand::SetMode);
    QCOMPARE(commands[0].value, 1);
    QCOMPARE(commands[1].kind, DoorCommand::QueryState);
    doorManager()->RemoveObserver(&observer);
}

void tst_HostLogicDevices::silentDoorManagerAnswersNothing()
{
    QVERIFY(addDevice(station(1, 11, {0})));
    RecordingObserver observer;
    doorManager()->AddObserver(&observer);
    setDoorAnswers(false);
    doorManager()->OpenDoor(1, 0, 0, std::string());
    doorManager()->QueryDoorState(1, 0);
    // Deliveries are drained first, so a count of 0 means that no answer was sent, not that one is
    // late.
    QVERIFY(waitDoorDeliveries());
    QCOMPARE(observer.count(), 0);
    // Switching the answers off does not stop the commands from being logged.
    QCOMPARE(int(doorCommands().size()), 2);
    doorManager()->RemoveObserver(&observer);
}

QTEST_GUILESS_MAIN(tst_HostLogicDevices)
#include "tst_hostlogic_devices.moc"
