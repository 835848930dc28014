#pragma once

#include <QList>
#include <QMenu>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <vector>

// The demo host's "Simulate" menu: makes a device of the site call, cancel,
// hang up, go offline or come online, or report an access event, through the
// stand-in's control API. The simulated device waits for the module's answer
// to arrive, so each action runs on the menu's own worker thread, one after
// the other; the outcome is reported on the GUI thread. The device is picked
// from a submenu, or from the device chooser when the list is long.
class SimulateMenu : public QMenu
{
    Q_OBJECT

public:
    using Reporter = std::function<void(const QString &)>;

    SimulateMenu(Reporter reporter, QWidget *parent);
    ~SimulateMenu() override;

    // Waits for the actions already chosen; none runs afterwards.
    void finish();

    // The menu's name of the site's device with the SIP number, empty when
    // no device of the site has it.
    static QString deviceOfNumber(const QString &sipNumber);
    // The device with the SIP number calls the PC, as its "Device calls"
    // entry does.
    void deviceCalls(const QString &sipNumber);

    // Lists longer than this open the device chooser instead of a submenu.
    static constexpr int kPlainMenuLimit = 100;

private:
    struct Choice
    {
        QString label;
        std::function<void()> act;
    };
    struct Door
    {
        QString name; // as the menu shows the device
        int64_t id;
        int channel;
    };

    void rebuild();
    void addDevices(QMenu *into, const QString &title, std::vector<Choice> choices);
    Choice accessEvent(const QString &name, int64_t id, int channel, int event);
    void addAccessEvents(const std::vector<Door> &doors);
    void run(const QString &what, std::function<bool()> action);

    Reporter m_reporter;
    QList<QMenu *> m_submenus;
    QThreadPool m_worker;
    bool m_finished = false;
};
