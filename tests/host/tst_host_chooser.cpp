// The Simulate menu over small and large sites: a short list of devices is a
// submenu, a long one opens the device chooser, whose filter finds a device
// by any part of its name or number.
#include <DeviceChooser.h>
#include <DeviceControl.h>
#include <HostSandbox.h>
#include <SimulateMenu.h>
#include <SiteControl.h>

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace KestravaControl;

namespace {

// The filter rows below name these labels by index, so their order is part of the expected
// results. "0012", for example, is found inside both 30000012 and 30000120, which gives rows 0 and
// 1. A label added here also belongs in the row where nothing is typed.
const QStringList kLabels = {
    QStringLiteral("Tower C Entrance 12 (30000012)"),
    QStringLiteral("Tower C Lift 3 (30000120)"),
    QStringLiteral("Block A Gate (10010001)"),
    QStringLiteral("tower d garage"),
    QStringLiteral("North Fence (1200)"),
};

// Keeps the order of the given rows, so comparing with the result checks the order of the labels
// as well as their presence.
QStringList labelsAt(const QList<int> &rows)
{
    QStringList labels;
    for (int row : rows)
        labels << kLabels.at(row);
    return labels;
}

// The text must match exactly, trailing dots included, which is how the tests tell an entry that
// opens the chooser from one with a submenu. The first match wins; without one the result is null,
// so check it before use.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Two tests drive a DeviceChooser directly over kLabels; the third loads a generated site and goes
// through SimulateMenu, so it covers the choice between submenu and chooser too.
class tst_HostChooser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as each test, so a device taken offline in
    // one row does not carry over to the next.
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void theFilterFindsByNameOrNumber_data();
    void theFilterFindsByNameOrNumber();
    void theChosenRowIsTheShownOne();
    void longListsOpenTheChooser_data();
    void longListsOpenTheChooser();

private:
    void loadStations(int count);

    std::unique_ptr<HostSandbox> m_sandbox;
    // Lives as long as the test object, across all rows; the station count in the file name keeps
    // the sites apart.
    QTemporaryDir m_files;
};

void tst_HostChooser::theFilterFindsByNameOrNumber_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("nothing typed") << "" << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("a SIP number") << "30000012" << QList<int>{0};
    QTest::newRow("part of numbers") << "0012" << QList<int>{0, 1};
    QTest::newRow("letter case") << "TOWER" << QList<int>{0, 1, 3};
    // Every word has to be found, in whatever place: rows 0 and 3 also contain "tower" but have no
    // "lift".
    QTest::newRow("words in any order") << "lift tower" << QList<int>{1};
    QTest::newRow("spaces around") << "  gate  " << QList<int>{2};
    QTest::newRow("pattern characters are letters") << "(1200)" << QList<int>{4};
    QTest::newRow("no match") << "basement" << QList<int>{};
}

void tst_HostChooser::theFilterFindsByNameOrNumber()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, shown);
    DeviceChooser chooser(QStringLiteral("Device calls"), kLabels, nullptr);
    chooser.setFilter(filter);
    QCOMPARE(chooser.shownLabels(), labelsAt(shown));
}

// The row chosen is the one the operator sees, also when the filter has
// moved it up the list.
void tst_HostChooser::theChosenRowIsTheShownOne()
{
    DeviceChooser chooser(QStringLiteral("Device calls"), kLabels, nullptr);
    QSignalSpy chosen(&chooser, &DeviceChooser::deviceChosen);
    // With no row left to choose, accepting emits nothing and the chosen row stays -1.
    chooser.setFilter(QStringLiteral("basement"));
    chooser.accept();
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(chooser.chosen(), -1);

    // "garage" leaves one label, shown first in the list, yet the result has to be 3, its index in
    // kLabels. A chooser that returned the visible position would give 0.
    chooser.setFilter(QStringLiteral("garage"));
    chooser.accept();
    QCOMPARE(chooser.chosen(), 3);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), 3);
}

// Writes a site of count devices with ids from 101 to 100 + count and loads it. "Station 5"
// therefore has id 105, which the offline check relies on.
void tst_HostChooser::loadStations(int count)
{
    QJsonArray devices;
    for (int i = 1; i <= count; ++i) {
        devices.append(QJsonObject{
            {"id", 100 + i},
            {"name", QStringLiteral("Station %1").arg(i)},
            {"ip", QStringLiteral("10.0.0.%1").arg(i)},
            {"hostType", 10},
            {"doors", QJsonArray{QJsonObject{{"number", 0}}}},
        });
    }
    const QString path = m_files.filePath(QStringLiteral("site-%1.json").arg(count));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"devices", devices}}).toJson());
    // Closing flushes the buffered text, so loadSite reads the complete file.
    file.close();
    QString error;
    QVERIFY2(loadSite(path, &error), qPrintable(error));
}

void tst_HostChooser::longListsOpenTheChooser_data()
{
    QTest::addColumn<int>("stations");
    QTest::newRow("small site") << 5;
    // This row and the next sit on both sides of the limit: a list of exactly kPlainMenuLimit
    // devices is still a submenu, one more opens the chooser.
    QTest::newRow("at the menu's limit") << SimulateMenu::kPlainMenuLimit;
    QTest::newRow("past the limit") << SimulateMenu::kPlainMenuLimit + 1;
    QTest::newRow("large site") << 8080;
}

// Whichever way the device is picked, the simulated action reaches it. The
// stations are access devices, which go offline without a SIP server.
void tst_HostChooser::longListsOpenTheChooser()
{
    QFETCH(int, stations);
    loadStations(stations);
    QWidget window;
    QStringList reports;
    // The callback writes to reports by reference, so reports is declared before the menu and
    // outlives it.
    SimulateMenu menu([&reports](const QString &text) { reports << text; }, &window);
    const bool chooser = stations > SimulateMenu::kPlainMenuLimit;
    const QString target = QStringLiteral("Station %1").arg(stations);

    QAction *offline = actionNamed(&menu, chooser ? QStringLiteral("Device goes offline...")
                                                  : QStringLiteral("Device goes offline"));
    QVERIFY(offline);
    QCOMPARE(offline->menu() != nullptr, !chooser);
    if (chooser) {
        offline->trigger();
        auto *dialog = window.findChild<DeviceChooser *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->shownLabels().size(), stations);
        // The target has the highest number, and no smaller number can contain its digits, so
        // exactly one label remains.
        dialog->setFilter(QStringLiteral("station ") + QString::number(stations));
        QCOMPARE(dialog->shownLabels(), QStringList{target});
        dialog->accept();
    } else {
        QCOMPARE(offline->menu()->actions().size(), stations);
        QAction *entry = actionNamed(offline->menu(), target);
        QVERIFY(entry);
        entry->trigger();
    }
    // Waits up to ten seconds for the report. Comparing the whole list also fails if a second
    // report or another device's name turns up.
    QTRY_COMPARE_WITH_TIMEOUT(reports, QStringList{target + QStringLiteral(" goes offline")},
                              10000);
    // Only the target may have gone offline: with 5 stations, id 105 is offline and 101 to 104 are
    // still online.
    for (const SiteDevice &device : devices())
        QCOMPARE(device.online, device.id != 100 + stations);

    // The access events of a long list are one chooser per event.
    menu.aboutToShow();
    // This entry is a submenu at either size; what changes past the limit is that its events carry
    // the dots.
    QAction *access = actionNamed(&menu, QStringLiteral("Access event"));
    QVERIFY(access && access->menu());
    QCOMPARE(bool(actionNamed(access->menu(), QStringLiteral("Card Open..."))), chooser);
    menu.finish();
}

QTEST_MAIN(tst_HostChooser)
#include "tst_host_chooser.moc"
