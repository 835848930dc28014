#pragma once

#include <QList>
#include <QMenu>
#include <QThreadPool>
#include <functional>

// The demo host's "Simulate" menu: makes a device of the site call, cancel,
// hang up, go offline or come online, or report an access event, through the
// stand-in's control API. The simulated device waits for the module's answer
// to arrive, so each action runs on the menu's own worker thread, one after
// the other; the outcome is reported on the GUI thread.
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

private:
    void rebuild();
    void run(const QString &what, std::function<bool()> action);

    Reporter m_reporter;
    QList<QMenu *> m_submenus;
    QThreadPool m_worker;
    bool m_finished = false;
};
