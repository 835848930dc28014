#pragma once
// The site of the page suites, started by PageSite (a host window with the
// page embedded the way the host does it, over the stand-in's device
// manager, park, database and SDK). Devices:
//   11 "Gate A"   number 1001, door station, doors 1 and 2, online, registered
//   12 "Villa B"  number 1002, villa station, one door, online, registered
//   13 "Fence C"  number 1003, fence station, offline
//   14 "Lobby D"  number 1004, management station, online, not registered
// All four stand on building 100 (level 0); 11 and 12 on its unit 110.

#include <DataControl.h>
#include <DeviceControl.h>
#include <PageSite.h>
#include <PluginHostControl.h>
#include <SdkControl.h>
#include <SystemControl.h>
#include <TimerTicks.h>
#include <Wait.h>

#include "QuickVIWidget.h"
#include "TalkDialog.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace PageTest {

const int64_t kGate = 11;
const int64_t kVilla = 12;
const int64_t kFence = 13;
const int64_t kLobby = 14;
const int64_t kBuilding = 100;
const int64_t kUnit = 110;

inline QString numberOf(int64_t id)
{
    return QString::number(1000 + (id - 10));
}

struct SiteSpec
{
    int ringTimeoutSeconds = 0; // 0: the settings file's default
    QString ringTimeoutText;    // written as it stands when not empty
    bool embedPage = true;      // the page gets the host window as parent
    // Further online door stations on building 100, ids 200, 201, ... with
    // these SIP numbers.
    std::vector<std::string> extraNumbers;
    // The host's device kind of the four stations; 10 to 13 are kinds whose
    // access-control events the page lists.
    int stationHostType = 1;
};

class Site : public PageSite
{
public:
    explicit Site(const SiteSpec &spec = SiteSpec())
    {
        bool ok = host.isValid();
        const int kind = spec.stationHostType;
        ok = addStation(kGate, "Gate A", Corvex::EM_SIPDEV_ZELK, true, {1, 2}, kind) && ok;
        ok = addStation(kVilla, "Villa B", Corvex::EM_SIPDEV_VILLA, true, {1}, kind) && ok;
        ok = addStation(kFence, "Fence C", Corvex::EM_SIPDEV_FENCE, false, {}, kind) && ok;
        ok = addStation(kLobby, "Lobby D", Corvex::EM_SIPDEV_QELT, true, {}, kind) && ok;
        KestravaControl::SdkControl::setDeviceRegistered(numberOf(kGate), true);
        KestravaControl::SdkControl::setDeviceRegistered(numberOf(kVilla), true);

        TarvelModel::VIBuildingInfo building;
        building.nBuildingID = kBuilding;
        building.level = 0;
        building.strName = "Block 1";
        building.vecDevUniqueIDs = {kFence, kLobby};
        for (size_t i = 0; i < spec.extraNumbers.size(); ++i) {
            const int64_t id = 200 + int64_t(i);
            ok = addStation(id, ("Extra " + std::to_string(i)).c_str(), Corvex::EM_SIPDEV_ZELK,
                            true, {1}, 1, spec.extraNumbers.at(i)) &&
                 ok;
            building.vecDevUniqueIDs.push_back(id);
        }
        ok = KestravaControl::addBuilding(building) && ok;
        TarvelModel::VIBuildingInfo unit;
        unit.nBuildingID = kUnit;
        unit.nParentID = kBuilding;
        unit.level = 1;
        unit.strName = "Unit 1";
        unit.vecDevUniqueIDs = {kGate, kVilla};
        ok = KestravaControl::addBuilding(unit) && ok;

        PageSiteOptions options;
        options.embedPage = spec.embedPage;
        options.ringTimeoutSeconds = spec.ringTimeoutSeconds;
        options.ringTimeoutText = spec.ringTimeoutText;
        // Not started over a site that is not whole: isReady() stays false.
        if (ok)
            start(options);
    }

    // Invitations and rejections as the SDK saw them.
    static QVector<int> rejectReasonsFor(int64_t id)
    {
        QVector<int> reasons;
        const auto rejects = KestravaControl::SdkControl::calls(QStringLiteral("RejectTalk"));
        for (const KestravaControl::SdkCall &call : rejects) {
            if (call.number == numberOf(id))
                reasons.append(call.reason);
        }
        return reasons;
    }

    static QStringList notices()
    {
        QStringList texts;
        const auto all = KestravaControl::notifications();
        for (const KestravaControl::Notification &n : all)
            texts << n.text;
        return texts;
    }

    static std::vector<TarvelModel::VIRecordInfo> storedRecords()
    {
        std::vector<TarvelModel::VIRecordInfo> records;
        for (const KestravaControl::StoredCallRecord &stored : KestravaControl::storedCallRecords())
            records.push_back(stored.record);
        return records;
    }

private:
    static bool addStation(int64_t id, const char *name, Corvex::EM_SIPDEV_TYPE kind, bool online,
                           const std::vector<int> &doors, int hostType = 1,
                           const std::string &number = std::string())
    {
        KestravaControl::SiteDevice device;
        device.id = id;
        device.name = name;
        device.ip = "10.0.0." + std::to_string(id);
        device.hostType = hostType;
        device.online = online;
        for (int door : doors) {
            KestravaControl::SiteChannel channel;
            channel.number = door;
            channel.type = 6;
            channel.name = "Door " + std::to_string(door);
            device.channels.push_back(channel);
        }
        TarvelModel::VIDevNumInfo row;
        row.nDevUniqueID = id;
        row.strSipNum = number.empty() ? numberOf(id).toStdString() : number;
        row.strDevName = name;
        row.strDevIP = device.ip;
        row.emDevType = kind;
        row.strSipPassword = "123456";
        return KestravaControl::addDevice(device) && KestravaControl::addSipDeviceRow(row);
    }
};

// After the device hangs up an established talk, the talk window closes a
// second later (its child timer "delayCloseTimer"): once that timer runs,
// with its second, its tick is made here. True then, or when the window
// closed without it.
inline bool tickDelayedClose(TalkDialog *talkWindow)
{
    const QPointer<TalkDialog> window(talkWindow);
    QTimer *timer = nullptr;
    const bool settled = KestravaControl::waitFor([&] {
        timer = window ? window->findChild<QTimer *>(QStringLiteral("delayCloseTimer")) : nullptr;
        return !window || !window->isVisible() || (timer && timer->isActive());
    });
    if (!settled)
        return false;
    if (!window || !window->isVisible())
        return true;
    return timer->interval() == 1000 && FireTimer(timer);
}

// Waits until count call records are stored, making the page's record-save
// thread timer tick meanwhile instead of waiting for its second.
inline bool waitForStoredRecords(int count, int timeoutMs = 5000)
{
    return KestravaControl::waitFor(
        [count] {
            KestravaControl::tickThreadTimers();
            return int(KestravaControl::storedCallRecords().size()) >= count;
        },
        timeoutMs);
}

} // namespace PageTest
