/*
 * Turns the current site into menu entries, each holding a closure that plays one device action.
 * Every time the menu is about to show, the devices are read anew and sorted into lists, and each
 * list becomes a submenu or an entry that opens the chooser. Choosing an entry passes its action
 * to run(), which queues it on a pool with a single thread and sends the outcome back to the GUI
 * thread for the reporter. finish() closes that path and has to come before anything the actions
 * or the reporter use goes away.
 */
#include "SimulateMenu.h"

#include "DeviceChooser.h"

#include <AlarmControl.h>
#include <DataControl.h>
#include <DeviceControl.h>
#include <SdkControl.h>

#include <QPointer>
#include <QRunnable>
#include <iterator>
#include <map>
#include <memory>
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
    // Joins the SIP rows to the devices by id. A later row with the same id replaces the earlier
    // one, and a device without a row keeps an empty number.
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
            // The first match in the list's order wins: channels 1 (type 1), 2 (type 6) and 3
            // (type 6) give door channel 2.
            if (channel.type == 6) {
                sim.doorChannel = channel.number;
                break;
            }
        }
        all.push_back(sim);
    }
    return all;
}

// "Gate" with number 1001 reads "Gate (1001)", and without a number just "Gate".
QString label(const SimDevice &device)
{
    return device.sipNumber.isEmpty()
               ? device.name
               : QStringLiteral("%1 (%2)").arg(device.name, device.sipNumber);
}

// A device name is the site's text: an '&' in it is no shortcut mark.
QString menuText(QString text)
{
    // The menu shows a doubled mark as one: "R&D" becomes "R&&D" and reads "R&D" again.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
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
    // One thread keeps the actions in the order they were chosen and never lets two overlap.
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
    // Set first, so that run() queues nothing more. Actions still waiting are then dropped, and
    // the one under way is waited for, which blocks the caller. A second call finds nothing left
    // to do.
    m_finished = true;
    m_worker.clear();
    m_worker.waitForDone();
}

QString SimulateMenu::deviceOfNumber(const QString &sipNumber)
{
    for (const SimDevice &device : siteDevices()) {
        // Devices without a number hold an empty one, so an empty search would otherwise match the
        // first of them.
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
    // The action runs on the worker, after the menu may have been rebuilt, so its closures hold
    // copies of names and numbers. The outcome is posted to the GUI thread, and the guarded
    // pointer is checked there before the reporter is called. A failed "Gate (1001) calls" is
    // reported as "Gate (1001) calls: not delivered".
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
    // clear() removes the entries but not the submenus, which are child widgets of their own and
    // would pile up with each showing.
    qDeleteAll(m_submenus);
    m_submenus.clear();

    std::vector<Choice> calls, cancels, hangsUp, offline, online;
    std::vector<Door> doors;
    for (const SimDevice &device : siteDevices()) {
        const QString name = label(device);
        const QString number = device.sipNumber;
        if (!number.isEmpty()) {
            calls.push_back({name, [this, number] { deviceCalls(number); }});
            cancels.push_back({name, [this, name, number] {
                                   run(tr("%1 cancels its call").arg(name), [number] {
                                       return KestravaControl::SdkControl::deviceCancels(number);
                                   });
                               }});
            hangsUp.push_back({name, [this, name, number] {
                                   run(tr("%1 hangs up").arg(name), [number] {
                                       return KestravaControl::SdkControl::deviceHangsUp(number);
                                   });
                               }});
        }
        const int64_t id = device.id;
        // Each device lands in exactly one of the two lists, the one that offers the change from
        // its present state.
        const bool goOnline = !device.online;
        (goOnline ? online : offline)
            .push_back({name, [this, name, id, number, goOnline] {
                            run(goOnline ? tr("%1 comes online").arg(name)
                                         : tr("%1 goes offline").arg(name),
                                [id, number, goOnline] {
                                    // The SIP state follows only if the device's own state was
                                    // changed and it has a number. After a failure the wait is
                                    // skipped, and the action counts as not delivered.
                                    bool ok = KestravaControl::setDeviceOnline(id, goOnline);
                                    if (ok && !number.isEmpty())
                                        ok = KestravaControl::SdkControl::reportDeviceSipState(
                                            number, goOnline);
                                    return ok && KestravaControl::waitDeviceDeliveries();
                                });
                        }});
        if (device.doorChannel >= 0)
            doors.push_back({name, device.id, device.doorChannel});
    }

    addDevices(this, tr("Device calls"), std::move(calls));
    addDevices(this, tr("Device cancels its call"), std::move(cancels));
    addDevices(this, tr("Device hangs up"), std::move(hangsUp));
    addSeparator();
    addDevices(this, tr("Device goes offline"), std::move(offline));
    addDevices(this, tr("Device comes online"), std::move(online));
    addSeparator();
    addAccessEvents(doors);
}

// A short list is a submenu of its devices; a long one opens the chooser,
// which a menu of thousands of entries could not serve.
void SimulateMenu::addDevices(QMenu *into, const QString &title, std::vector<Choice> choices)
{
    // Exactly 100 choices still make a submenu; 101 open the chooser.
    if (int(choices.size()) <= kPlainMenuLimit) {
        QMenu *menu = into->addMenu(menuText(title));
        // Only direct submenus are recorded. A nested one is deleted with its parent, and listing
        // it too would delete it twice in rebuild().
        if (into == this)
            m_submenus.append(menu);
        for (const Choice &choice : choices)
            menu->addAction(menuText(choice.label), this, choice.act);
        // An empty list leaves a greyed entry, so the menu keeps its shape.
        menu->setEnabled(!choices.empty());
        return;
    }
    // open() returns at once, and a rebuild may delete this entry while the dialog is still up;
    // the shared list stays alive for the dialog's connection. The labels are made in the list's
    // order, so the chosen index fits both.
    auto shared = std::make_shared<std::vector<Choice>>(std::move(choices));
    into->addAction(tr("%1...").arg(title), this, [this, title, shared] {
        QStringList labels;
        labels.reserve(int(shared->size()));
        for (const Choice &choice : *shared)
            labels << choice.label;
        auto *chooser = new DeviceChooser(title, labels, parentWidget());
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        connect(chooser, &DeviceChooser::deviceChosen, this,
                [shared](int index) { (*shared)[size_t(index)].act(); });
        chooser->open();
    });
}

SimulateMenu::Choice SimulateMenu::accessEvent(const QString &name, int64_t id, int channel,
                                               int event)
{
    // The event is an index into kAccessEvents, not a code: index 1 delivers code 104 and reads
    // "Door Open". Whether the action succeeded is told by the wait alone.
    const int code = kAccessEvents[event].code;
    const QString text = QString::fromLatin1(kAccessEvents[event].text);
    return {text, [this, name, id, channel, code, text] {
                run(tr("%1: %2").arg(name, text), [id, channel, code] {
                    KestravaControl::deliverAcsEvent(
                        KestravaControl::makeAcsEvent(code, id, channel));
                    return KestravaControl::waitAlarmDeliveries();
                });
            }};
}

// The everyday events of a door: per device on a small site, per event with
// the chooser of the doors' devices on a large one.
void SimulateMenu::addAccessEvents(const std::vector<Door> &doors)
{
    QMenu *access = addMenu(tr("Access event"));
    m_submenus.append(access);
    access->setEnabled(!doors.empty());
    const int eventCount = int(std::size(kAccessEvents));
    // With 100 doors each door gets a submenu of the four events; with 101 there are four entries
    // instead, each opening a chooser of 101 doors.
    if (int(doors.size()) <= kPlainMenuLimit) {
        for (const Door &door : doors) {
            std::vector<Choice> events;
            for (int e = 0; e < eventCount; ++e)
                events.push_back(accessEvent(door.name, door.id, door.channel, e));
            addDevices(access, door.name, std::move(events));
        }
        return;
    }
    for (int e = 0; e < eventCount; ++e) {
        std::vector<Choice> choices;
        choices.reserve(doors.size());
        // Only the action is taken from accessEvent(): the row has to name the door here, as the
        // event is already the entry's title.
        for (const Door &door : doors)
            choices.push_back({door.name, accessEvent(door.name, door.id, door.channel, e).act});
        addDevices(access, QString::fromLatin1(kAccessEvents[e].text), std::move(choices));
    }
}
