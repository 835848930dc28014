#pragma once

// The site of the event and door tests, started by PageSite (the page on
// its own, not embedded).
//
// Devices (host type, SIP kind):
//   101 "Lobby Gate"   10, Zelk 0: a door station, door channel 0
//   102 "Garage"       11, fence 2: doors 1 and 2, readers 1 to 4
//   103 "Flat 7"       12, Brom 1: no doors
//   104 "Tower"        13, villa 4: door 1, reader 1
//   300 "Car Park ACS" 12: an access-control device with no SIP number, so
//                          no device of the page
#include <AlarmControl.h>
#include <DataControl.h>
#include <DeviceControl.h>
#include <DoorControl.h>
#include <GuiControl.h>
#include <PageSite.h>
#include <PluginHostControl.h>
#include <SystemControl.h>
#include <TimerTicks.h>
#include <Wait.h>

#include <CACSEventTableView.h>
#include <CALARMEventTableView.h>
#include <KestravaCenterWidget.h>

#include <TarvelComponent/VideoIntercomTreeCtrl.h>

#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace EventsTest {

inline void addSiteDevice(int64_t id, const char *name, int hostType, int sipKind,
                          std::vector<KestravaControl::SiteChannel> channels)
{
    KestravaControl::SiteDevice device;
    device.id = id;
    device.name = name;
    device.ip = "10.1.0." + std::to_string(id % 250);
    device.hostType = hostType;
    device.channels = std::move(channels);
    QString error;
    QVERIFY2(KestravaControl::addDevice(device, &error), qPrintable(error));
    if (sipKind < 0)
        return;
    TarvelModel::VIDevNumInfo row;
    row.nDevUniqueID = id;
    row.strSipNum = std::to_string(8000 + id);
    row.strDevName = name;
    row.emDevType = static_cast<Corvex::EM_SIPDEV_TYPE>(sipKind);
    row.strSipPassword = "pw";
    QVERIFY2(KestravaControl::addSipDeviceRow(row, &error), qPrintable(error));
}

inline KestravaControl::SiteChannel door(int number, const char *name)
{
    return {0, number, 6, name};
}

inline KestravaControl::SiteChannel reader(int number, const char *name)
{
    return {0, number, 3, name};
}

class PageFixture : public PageSite
{
public:
    // skin: the host skin to start the page in (empty: the default);
    // beforeInit runs over the fresh host just before the page's Init.
    explicit PageFixture(const QString &skin = QString(),
                         const std::function<void()> &beforeInit = {})
    {
        addSiteDevice(101, "Lobby Gate", 10, 0, {door(0, "Main Door")});
        addSiteDevice(102, "Garage", 11, 2,
                      {reader(1, "In 1"), reader(2, "Out 1"), door(1, "Door 1"), door(2, "Door 2"),
                       reader(3, "In 2"), reader(4, "Out 2")});
        addSiteDevice(103, "Flat 7", 12, 1, {});
        addSiteDevice(104, "Tower", 13, 4, {door(1, "Entry"), reader(1, "Tower Reader")});
        addSiteDevice(300, "Car Park ACS", 12, -1, {door(1, "Barrier")});
        TarvelModel::VIBuildingInfo park;
        park.nBuildingID = 1;
        park.level = 0;
        park.strName = "Park";
        park.vecDevUniqueIDs = {101, 102, 103, 104};
        KestravaControl::addBuilding(park);

        PageSiteOptions options;
        options.skin = skin;
        options.embedPage = false;
        options.pageSize = QSize(1200, 800);
        options.beforeInit = beforeInit;
        start(options);
    }

    CACSEventTableView *acsTable() const
    {
        return page->findChild<CACSEventTableView *>(QStringLiteral("treeViewACSEvent"));
    }
    CALARMEventTableView *alarmTable() const
    {
        return page->findChild<CALARMEventTableView *>(QStringLiteral("treeViewAlarmEvent"));
    }
    TarvelComponent::VideoIntercomTreeCtrl *tree() const
    {
        return page->findChild<TarvelComponent::VideoIntercomTreeCtrl *>();
    }
    // The flush of the event rows, as the flush timer makes it, and the wait
    // for the page's database writer to have written (or been refused) them.
    bool flushEventRows()
    {
        page->OnUpdateACSDataDB();
        return page->WaitForEventRowWrites(5000);
    }

    // Rows of a table as "time|name|detail", newest first.
    static QStringList rows(const CEventTableView *table)
    {
        QStringList out;
        const QStandardItemModel *model = table->eventModel();
        for (int r = 0; r < model->rowCount(); ++r)
            out << QStringLiteral("%1|%2|%3")
                       .arg(model->item(r, 0)->text(), model->item(r, 1)->text(),
                            model->item(r, 2)->text());
        return out;
    }
};

} // namespace EventsTest
