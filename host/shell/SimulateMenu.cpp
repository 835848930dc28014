#include "SimulateMenu.h"

#include <AlarmControl.h>
#include <DataControl.h>
#include <DeviceControl.h>
#include <SdkControl.h>

#include <QPointer>
#include <QRunnable>
#include <map>
#include <utility>
#include <vector>

namespace {

struct SimDevice
{
    int64_t id = 0;
    QString name;
    QString sipNumber; // empty: not an intercom device
    bool online = false;
    int doorChannel = -1; // number of the first door channel, -1 none
};

std::vector<SimDevice> siteDevices()
{
    std::map<int64_t, QString> numbers;
    for (const TarvelModel::VIDevNumInfo &row : KestravaControl::sipDeviceRows())
        numbers[row.nDevUniqueID] = QString::fromStdString(row.strSipNum);

    std::vector<SimDevice> all;
    for (const KestravaControl::SiteDevice &device : KestravaControl::devices()) {
        SimDevice sim;
        sim.id = device.id;
        sim.name = QString::fromStdString(device.name);
        sim.online = device.online;
        const auto number = numbers.find(device.id);
        if (number != numbers.end())
            sim.sipNumber = number->second;
        for (const KestravaControl::SiteChannel &channel : device.channels) {
            if (channel.type == 6) {
                sim.doorChannel = channel.number;
                break;
            }
        }
        all.push_back(sim);
    }
    return all;
}

QString label(const SimDevice &device)
{
    return device.sipNumber.isEmpty()
               ? device.name
               : QStringLiteral("%1 (%2)").arg(device.name, device.sipNumber);
}

struct AccessEvent
{
    int code;
    const char *text;
};

// A few everyday access-control events of a door.
const AccessEvent kAccessEvents[] = {
    {108, "Card Open"}, {104, "Door Open"}, {105, "Door Close"}, {101, "Door Not Close Alarm"}};

} // namespace

SimulateMenu::SimulateMenu(Reporter reporter, QWidget *parent)
    : QMenu(tr("Simulate"), parent), m_reporter(std::move(reporter))
{
    m_worker.setMaxThreadCount(1);
    // The site can change while the host runs; the lists follow it.
    connect(this, &QMenu::aboutToShow, this, &SimulateMenu::rebuild);
    rebuild();
}

SimulateMenu::~SimulateMenu()
{
    finish();
}

void SimulateMenu::finish()
{
    m_finished = true;
    m_worker.clear();
    m_worker.waitForDone();
}

QString SimulateMenu::deviceOfNumber(const QString &sipNumber)
{
    for (const SimDevice &device : siteDevices()) {
        if (!sipNumber.isEmpty() && device.sipNumber == sipNumber)
            return label(device);
    }
    return QString();
}

void SimulateMenu::deviceCalls(const QString &sipNumber)
{
    run(tr("%1 calls").arg(deviceOfNumber(sipNumber)),
        [sipNumber] { return KestravaControl::SdkControl::deviceInvites(sipNumber); });
}

void SimulateMenu::run(const QString &what, std::function<bool()> action)
{
    if (m_finished)
        return;
    QPointer<SimulateMenu> self(this);
    m_worker.start([self, what, action = std::move(action)] {
        const bool ok = action();
        const QString outcome = ok ? what : tr("%1: not delivered").arg(what);
        QMetaObject::invokeMethod(
            self.data(),
            [self, outcome] {
                if (self)
                    self->m_reporter(outcome);
            },
            Qt::QueuedConnection);
    });
}

void SimulateMenu::rebuild()
{
    clear();
    qDeleteAll(m_submenus);
    m_submenus.clear();
    const std::vector<SimDevice> devices = siteDevices();

    QMenu *calls = addMenu(tr("Device calls"));
    QMenu *cancels = addMenu(tr("Device cancels its call"));
    QMenu *hangsUp = addMenu(tr("Device hangs up"));
    addSeparator();
    QMenu *offline = addMenu(tr("Device goes offline"));
    QMenu *online = addMenu(tr("Device comes online"));
    addSeparator();
    QMenu *access = addMenu(tr("Access event"));

    for (const SimDevice &device : devices) {
        const QString name = label(device);
        if (!device.sipNumber.isEmpty()) {
            const QString number = device.sipNumber;
            calls->addAction(name, this, [this, number] { deviceCalls(number); });
            cancels->addAction(name, this, [this, name, number] {
                run(tr("%1 cancels its call").arg(name),
                    [number] { return KestravaControl::SdkControl::deviceCancels(number); });
            });
            hangsUp->addAction(name, this, [this, name, number] {
                run(tr("%1 hangs up").arg(name),
                    [number] { return KestravaControl::SdkControl::deviceHangsUp(number); });
            });
        }
        const int64_t id = device.id;
        const QString number = device.sipNumber;
        QMenu *target = device.online ? offline : online;
        const bool goOnline = !device.online;
        target->addAction(name, this, [this, name, id, number, goOnline] {
            run(goOnline ? tr("%1 comes online").arg(name) : tr("%1 goes offline").arg(name),
                [id, number, goOnline] {
                    bool ok = KestravaControl::setDeviceOnline(id, goOnline);
                    if (ok && !number.isEmpty())
                        ok = KestravaControl::SdkControl::reportDeviceSipState(number, goOnline);
                    return ok && KestravaControl::waitDeviceDeliveries();
                });
        });
        if (device.doorChannel >= 0) {
            QMenu *events = access->addMenu(name);
            const int channel = device.doorChannel;
            for (const AccessEvent &event : kAccessEvents) {
                const int code = event.code;
                const QString text = QString::fromLatin1(event.text);
                events->addAction(text, this, [this, name, id, channel, code, text] {
                    run(tr("%1: %2").arg(name, text), [id, channel, code] {
                        KestravaControl::deliverAcsEvent(
                            KestravaControl::makeAcsEvent(code, id, channel));
                        return KestravaControl::waitAlarmDeliveries();
                    });
                });
            }
        }
    }
    m_submenus = {calls, cancels, hangsUp, offline, online, access};
    for (QMenu *menu : qAsConst(m_submenus))
        menu->setEnabled(!menu->isEmpty());
}
