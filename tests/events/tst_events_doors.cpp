// Door control of the page: remote opening, always-open and reset of the
// checked doors with the operator's confirmation, the door-state poll and
// the door manager's answers, through the host's real door manager threads.
#include "../panel/PanelTestSupport.h"
#include "EventRowCollector.h"
#include "EventsPageFixture.h"

#include <DoorCommands.h>
#include <KestravaPannelView.h>
#include <KvGUI/KvMessageBox.h>
#include <VIGraphicsScene.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

using namespace EventsTest;
using KestravaControl::DoorCommand;
using PanelTest::shownDoors;

namespace {

// Fixed-width fields from year down to second, so comparing two such strings as text orders them
// by time; doorModeCommands() relies on that. Times are cut to whole seconds, which is why the
// time checks below allow one second of difference.
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// Gives a test the command object without the page and its question. The manager pointers are read
// from the host's table on each call, so it has to be called while the host's services are up.
DoorCommands hostDoorCommands()
{
    return DoorCommands(Kestrava::g_hostServiceTable.m_pDoorManager,
                        Kestrava::g_hostServiceTable.m_pDeviceManager);
}

// Renders the recorded commands of one kind as "device:channel:value", in the order they were
// given: setting door 2 of device 102 to mode 1 reads "102:2:1". Commands of other kinds are left
// out, so polls don't disturb a check of mode commands.
QStringList commandTexts(DoorCommand::Kind kind)
{
    QStringList out;
    for (const DoorCommand &c : KestravaControl::doorCommands()) {
        if (c.kind == kind)
            out << QStringLiteral("%1:%2:%3").arg(c.device).arg(c.channel).arg(c.value);
    }
    return out;
}

// Answers every text with its context and source while installed, so that a
// test sees which context a text was translated in.
class ContextMarkingTranslator : public QTranslator
{
public:
    // Installation is tied to the object's lifetime, so a check that fails and returns early still
    // takes the translator out and leaves later tests with plain texts.
    ContextMarkingTranslator() { QCoreApplication::installTranslator(this); }
    ~ContextMarkingTranslator() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QLatin1String(source));
    }
};

} // namespace

// Each test gets a fresh page and row collector from init(). Qt Test runs only the private slots,
// so the helpers declared before them are never taken for tests.
class tst_EventsDoors : public QObject
{
    Q_OBJECT

    std::unique_ptr<PageFixture> m_site;
    // Watches the page that m_site owns, so it has to go first. Rows gathered here include those
    // that no table shows, which is how the tests see hidden rows.
    std::unique_ptr<EventRowCollector> m_rows;

    // Goes by the exact text and returns the first match among the visible items, or null when
    // there is none.
    QStandardItem *treeItem(const QString &name) const
    {
        for (QStandardItem *item : m_site->tree()->GetAllVisibleItem())
            if (item->text() == name)
                return item;
        return nullptr;
    }

    // Sets the check mark directly on the model item, without a mouse click. When the name is
    // missing, QVERIFY2 records the failure but returns only from this helper, and the calling
    // test runs on.
    void check(const QString &name)
    {
        QStandardItem *item = treeItem(name);
        QVERIFY2(item, qPrintable(name));
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
    }

    KestravaPannelView *panel() const { return m_site->page->findChild<KestravaPannelView *>(); }

    // Null means that no cell of the panel shows the device at the moment; showPage() uses this to
    // tell when the panel has been filled.
    VIPannelWidget *cell(int64_t device) const
    {
        for (VIPannelWidget *c : panel()->GetScene()->Pannels())
            if (c->GetDevUniqueID() == device)
                return c;
        return nullptr;
    }

    // Shows the page, which fills the panel and starts the door poll.
    bool showPage()
    {
        m_site->page->show();
        if (!QTest::qWaitForWindowExposed(m_site->page.data()))
            return false;
        // An exposed window doesn't yet mean a filled panel, so the cell of device 102 is awaited
        // too. False from here means it did not appear in time.
        return KestravaControl::waitFor([this] { return cell(102) != nullptr; });
    }

private slots:
    // The page has to exist first, since the collector is built on it.
    void init()
    {
        m_site = std::make_unique<PageFixture>();
        m_rows = std::make_unique<EventRowCollector>(m_site->page.data());
    }

    // Takes the collector down before the page it watches. The test object itself lives through
    // all tests, so without these resets one test's page would last into the next.
    void cleanup()
    {
        m_rows.reset();
        m_site.reset();
    }

    // A door button of the panel opens that door; only a failure answer
    // makes a (hidden) row.
    void openDoor_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("opened") << 0;
        QTest::newRow("failed") << 7;
    }

    void openDoor()
    {
        QFETCH(int, result);
        // The answer is laid down before the click, because the host may reply as soon as the
        // command reaches it.
        KestravaControl::setOpenDoorResult(result);
        emit panel()->sgnOpenDoorClicked(102, 2);
        // Checked without waiting: the command has to be recorded by the time the emit returns.
        // Only its answer comes later, from another thread.
        QCOMPARE(KestravaControl::doorCommands().size(), size_t(1));
        const DoorCommand command = KestravaControl::doorCommands().front();
        QCOMPARE(command.kind, DoorCommand::Open);
        QCOMPARE(command.device, int64_t(102));
        QCOMPARE(command.channel, 2);
        // Opening a door carries no mode and no password, so both stay at their empty values.
        QCOMPARE(command.value, 0);
        QCOMPARE(command.password, std::string());
        // Lets the host finish delivering the answer, so that the wait for the row below measures
        // only the page's part.
        QVERIFY(KestravaControl::waitDoorDeliveries());
        if (result == 0) {
            QTest::qWait(50); // a row would be on its way by now
            QCOMPARE(m_rows->rows.size(), 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_rows->rows.size(), 1, 5000);
        const EventListInfo_t row = m_rows->rows.first();
        QCOMPARE(row.iEventType, 10003);
        QCOMPARE(row.iListType, 1);
        QCOMPARE(row.iDeviceID, int64_t(102));
        QCOMPARE(row.iChannelNo, 2);
        // The row names the door by its channel ID as well as its number: door 2 of device 102 is
        // channel 10204 in this site.
        QCOMPARE(row.iChannelID, int64_t(10204));
        QCOMPARE(row.strName, QStringLiteral("Garage/Door 2"));
        QCOMPARE(row.strDetail, QStringLiteral("Open Door Failed"));
        // The receive time stays empty here while the event time is filled. The rows of a mode
        // command differ: they carry the same time in both fields.
        QVERIFY(row.strRecvTime.isEmpty());
        QVERIFY(!row.strEventTime.isEmpty());
    }

    void doorModeCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("detail");
        // Mode 1 goes with event code 20001 and mode 0 with 20002; the button, the question and
        // the detail text have to change together with them.
        QTest::newRow("always open")
            << "btnNormallyOpen"
            << "Are you sure to keep door always open?" << 1 << 20001 << "Always Open";
        QTest::newRow("reset") << "btnRestore"
                               << "Are you sure to Reset door status?" << 0 << 20002
                               << "Manage Get Right of All Doors";
    }

    // The checked door devices get the mode on each door; the command is
    // listed once and stored once per device, a second apart.
    void doorModeCommands()
    {
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(int, mode);
        QFETCH(int, code);
        QFETCH(QString, detail);
        check("Lobby Gate");
        check("Garage");
        check("Flat 7"); // no doors: ignored
        // Has to be scripted before the click, since the question opens and is answered inside
        // click().
        KestravaControl::scriptMessageBoxAnswer(KvGUI::KvMessageBox::Confirm);

        m_site->page->findChild<QPushButton *>(button)->click();

        const auto boxes = KestravaControl::messageBoxesShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Prompt"));
        QCOMPARE(boxes.first().text, question);
        QCOMPARE(boxes.first().buttons, 0x2400);
        QCOMPARE(boxes.first().parentName, QStringLiteral("KestravaCenterWidget"));

        // One command per door, not per device: the lobby gate has only channel 0, the garage has
        // doors 1 and 2, which makes three commands for two devices.
        QStringList expected{QStringLiteral("101:0:%1").arg(mode),
                             QStringLiteral("102:1:%1").arg(mode),
                             QStringLiteral("102:2:%1").arg(mode)};
        QStringList given = commandTexts(DoorCommand::SetMode);
        // The tree decides which device comes first, so the commands are sorted before they are
        // compared with the list above, which is already in order.
        std::sort(given.begin(), given.end());
        QCOMPARE(given, expected);
        QCOMPARE(KestravaControl::doorOpen(102, 2), mode == 1);

        QTRY_COMPARE_WITH_TIMEOUT(m_site->alarmTable()->eventModel()->rowCount(), 1, 5000);
        // The first column is the time, which varies from run to run; the comparison below skips
        // it and it is used further down as the start of the time check.
        const QStringList shown = PageFixture::rows(m_site->alarmTable()).first().split('|');
        QCOMPARE(shown.mid(1), QStringList({"Selected ACS Control", detail}));
        QCOMPARE(m_site->acsTable()->eventModel()->rowCount(), 0);

        // Pushes the waiting rows on towards storage. Two arrive, one for each device; the summary
        // row that the alarm table shows is not among them.
        QVERIFY(m_site->flushEventRows());
        QTRY_COMPARE_WITH_TIMEOUT(KestravaControl::storedEvents().size(), size_t(2), 5000);
        const auto stored = KestravaControl::storedEvents();
        const QDateTime summary = QDateTime::fromString(shown.first(), kTimeFormat);
        // Taken from the unsorted commands, so it is the device that was really commanded first.
        // From "101:0:1" the first section is "101", and the first stored event has to belong to
        // that device.
        QString firstDevice = commandTexts(DoorCommand::SetMode).first().section(':', 0, 0);
        QCOMPARE(QString::number(stored[0].iDeviceID), firstDevice);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(stored[k].iEventType, code);
            const QDateTime at =
                QDateTime::fromString(QString::fromStdString(stored[k].strEventTime), kTimeFormat);
            // The event of index k belongs k + 1 seconds after the summary, give or take one. With
            // a summary at 10:00:00, the first may lie from 10:00:00 to 10:00:02 and the second
            // from 10:00:01 to 10:00:03.
            QVERIFY2(qAbs(summary.secsTo(at) - (k + 1)) <= 1, stored[k].strEventTime.c_str());
            QCOMPARE(stored[k].strRecvTime, stored[k].strEventTime);
        }
        // Closes the gap that the tolerance above leaves: the two times must differ and run in the
        // stored order.
        QVERIFY(stored[0].strEventTime < stored[1].strEventTime);
    }

    // The prompts and the command rows are the page's texts; the answers'
    // details belong to the event vocabulary ("QObject").
    void translationContexts()
    {
        // Put in place after init() has built the page, so it marks the texts that are looked up
        // from here on.
        ContextMarkingTranslator translator;
        const QString page = QStringLiteral("[KestravaCenterWidget]");
        // Called while nothing is checked, which brings up the notice and not the question.
        // Checking the garage first would change which box comes up.
        m_site->page->OnAlwaysOpen();
        check("Garage");
        KestravaControl::scriptMessageBoxAnswer(KvGUI::KvMessageBox::Confirm);
        m_site->page->OnDoorReset();
        const auto boxes = KestravaControl::messageBoxesShown();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].title, page + "Prompt");
        QCOMPARE(boxes[0].text, page + "Please select door first.");
        QCOMPARE(boxes[1].title, page + "Prompt");
        QCOMPARE(boxes[1].text, page + "Are you sure to Reset door status?");
        // The reset gives two rows, the summary and the one for the garage. Waiting for both keeps
        // them ahead of the answer rows, which are then found at index 2 and up.
        QTRY_COMPARE_WITH_TIMEOUT(m_rows->rows.size(), 2, 5000);
        QCOMPARE(m_rows->rows[0].strName, page + "Selected ACS Control");
        QCOMPARE(m_rows->rows[0].strDetail, page + "Manage Get Right of All Doors");

        // Answer 1159 belongs to opening and 1160 to closing; a nonzero result makes either a
        // failure. The last of the three succeeds, and reads "Remote Close" because the page has
        // already taken rows.
        KestravaControl::deliverDoorResult(1159, 102, 1, 5);
        KestravaControl::deliverDoorResult(1160, 102, 1, 5);
        KestravaControl::deliverDoorResult(1160, 102, 1, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_rows->rows.size(), 5, 5000);
        QCOMPARE(m_rows->rows[2].strDetail, QStringLiteral("[QObject]Open Door Failed"));
        QCOMPARE(m_rows->rows[3].strDetail, QStringLiteral("[QObject]Close Door Failed"));
        QCOMPARE(m_rows->rows[4].strDetail, QStringLiteral("[QObject]Remote Close"));
    }

    // Declining the question commands nothing and records nothing.
    void declined()
    {
        check("Garage");
        KestravaControl::scriptMessageBoxAnswer(KvGUI::KvMessageBox::Cancel);
        m_site->page->OnAlwaysOpen();
        QCOMPARE(KestravaControl::messageBoxesShown().size(), 1);
        QCOMPARE(KestravaControl::doorCommands().size(), size_t(0));
        // That nothing happens can't be waited for, so a short pause gives a stray row time to
        // arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(m_rows->rows.size(), 0);
    }

    // The operator confirms while the host takes the page away under the
    // open question (its unload, or its delete): the command then changes no
    // door and lists nothing, and nothing runs on the page that is gone.
    void pageTakenAwayDuringTheQuestion_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("always open, page deleted") << "btnNormallyOpen" << true;
        QTest::newRow("reset, page deleted") << "btnRestore" << true;
        QTest::newRow("always open, page unloaded") << "btnNormallyOpen" << false;
    }

    void pageTakenAwayDuringTheQuestion()
    {
        QFETCH(QString, button);
        QFETCH(bool, deleted);
        check("Garage");
        // The box now runs a real event loop and is not answered by script, which is what gives
        // the timer below a chance to act while the question is open.
        KestravaControl::setMessageBoxInteractive(true);
        bool answered = false;
        // Ties the timer to this function: if the test ends before the timer fires, the context is
        // destroyed and the lambda never runs on locals that no longer exist.
        QObject context;
        // Runs in the question's own event loop.
        QTimer::singleShot(0, &context, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QPushButton *confirm =
                box ? box->findChild<QPushButton *>(QStringLiteral("kvConfirm")) : nullptr;
            if (!confirm)
                return;
            // The click comes first, so the operator's yes is already given when the page goes.
            // The page's own handler is still waiting further up the call stack at that point.
            confirm->click();
            answered = true;
            if (deleted)
                delete m_site->page.data();
            else
                m_site->page->UnInit();
        });
        // Only the unload leaves this warning. Qt Test fails a test whose expected message never
        // comes, so it must not be announced for the deletion.
        if (!deleted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("shut down"));
        // Returns only after the question has closed. In the deletion cases the page, and the
        // button with it, no longer exist by then.
        m_site->page->findChild<QPushButton *>(button)->click();
        KestravaControl::setMessageBoxInteractive(false);

        // Proves that the timer found the box and pressed its button; otherwise the absence of
        // commands would say nothing about the page being gone.
        QVERIFY(answered);
        QCOMPARE(!m_site->page, deleted);
        QCOMPARE(KestravaControl::doorCommands().size(), size_t(0));
        // Delivers whatever is still queued, so that a row posted during the question would be
        // counted by the next check.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_rows->rows.size(), 0);
    }

    void nothingToCommand_data()
    {
        QTest::addColumn<QString>("checked");
        // The empty name stands for checking nothing at all. Both cases have to end in the same
        // notice, so a checked device counts only when it has doors.
        QTest::newRow("nothing checked") << "";
        QTest::newRow("a device without doors") << "Flat 7";
    }

    void nothingToCommand()
    {
        QFETCH(QString, checked);
        if (!checked.isEmpty())
            check(checked);
        // Needs no scripted answer, as the notice asks nothing that the command depends on.
        m_site->page->OnDoorReset();
        const auto boxes = KestravaControl::messageBoxesShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Prompt"));
        QCOMPARE(boxes.first().text, QStringLiteral("Please select door first."));
        QCOMPARE(boxes.first().buttons, 0x4000);
        QCOMPARE(KestravaControl::doorCommands().size(), size_t(0));
    }

    void doorChannels_data()
    {
        QTest::addColumn<qint64>("device");
        QTest::addColumn<QVector<int>>("channels");
        QTest::newRow("door station: channel 0 only") << 101ll << QVector<int>{0};
        // The garage has readers as well as doors; only door channels 1 and 2 may come back.
        QTest::newRow("doors among readers") << 102ll << QVector<int>{1, 2};
        QTest::newRow("no channels") << 103ll << QVector<int>{};
        QTest::newRow("unknown device") << 999ll << QVector<int>{};
    }

    void doorChannels()
    {
        QFETCH(qint64, device);
        QFETCH(QVector<int>, channels);
        // The 42 is there to be found again: a method that cleared the list first would lose it,
        // also for a device with no channels to add.
        QVector<int> got{42}; // appended to, not replaced
        m_site->page->GetDevChl(device, got);
        QCOMPARE(got, QVector<int>{42} + channels);
    }

    // A mode command gives its summary row, then one row per device in the
    // order given, a second apart, also for a device that has no door to
    // command; only doors get the mode.
    void modeCommandRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVector<qint64>>("devices");
        QTest::addColumn<QStringList>("commanded");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("detail");
        // Device 103 comes first though it has no doors. It takes its place among the rows and its
        // second, but no command is sent for it.
        QTest::newRow("a device without doors keeps its row")
            << int(DoorCommands::Reset) << QVector<qint64>{103, 102}
            << QStringList{"102:1:0", "102:2:0"} << 20002 << "Manage Get Right of All Doors";
        QTest::newRow("a device the host does not know keeps its row")
            << int(DoorCommands::AlwaysOpen) << QVector<qint64>{999, 104, 101}
            << QStringList{"104:1:1", "101:0:1"} << 20001 << "Always Open";
    }

    void modeCommandRows()
    {
        QFETCH(int, mode);
        QFETCH(QVector<qint64>, devices);
        QFETCH(QStringList, commanded);
        QFETCH(int, code);
        QFETCH(QString, detail);
        // The test data uses qint64, which Qt can carry in a column, while the command takes
        // int64_t. On some platforms these are different types of the same size, so the list is
        // copied element by element.
        const QVector<int64_t> ids(devices.begin(), devices.end());

        const QVector<EventListInfo_t> rows =
            hostDoorCommands().SetMode(static_cast<DoorCommands::Mode>(mode), ids);

        // Compared unsorted, unlike in doorModeCommands(): the devices were handed over in a known
        // order, and the commands have to follow it.
        QCOMPARE(commandTexts(DoorCommand::SetMode), commanded);
        QVector<qint64> rowDevices;
        for (const EventListInfo_t &row : rows)
            rowDevices << row.iDeviceID;
        // The summary row comes first and has device 0. For devices 103 and 102 the rows therefore
        // read 0, 103, 102. Passing this check also guarantees the first row that is read next.
        QCOMPARE(rowDevices, QVector<qint64>{0} + devices);
        const QDateTime first = QDateTime::fromString(rows.first().strEventTime, kTimeFormat);
        for (int k = 0; k < rows.size(); ++k) {
            const EventListInfo_t &row = rows[k];
            QCOMPARE(row.iEventType, code);
            QCOMPARE(row.strName, QStringLiteral("Selected ACS Control"));
            QCOMPARE(row.strDetail, detail);
            QCOMPARE(row.iListType, 0);
            QCOMPARE(row.strRecvTime, row.strEventTime);
            // k seconds after the first row, which was made a moment before.
            const qint64 later = first.secsTo(QDateTime::fromString(row.strEventTime, kTimeFormat));
            // The clock may tick between making the summary and the device rows, so row 1 can lie
            // one or two seconds after row 0.
            QVERIFY2(later == k || later == k + 1, qPrintable(row.strEventTime));
        }
    }

    // The state query asks only online devices of a kind with doors, each
    // door of the device's list in its order; a kind without doors is not
    // asked whatever its list holds.
    void doorStateQueries_data()
    {
        QTest::addColumn<qint64>("device");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<int>>("doors");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QStringList>("asked");
        // The record lists door 2 before door 1 on purpose: a query that sorted the doors or read
        // them anew from the host would ask in another order.
        QTest::newRow("doors in list order")
            << 102ll << 2 << QVector<int>{2, 1} << true << QStringList{"102:2:0", "102:1:0"};
        // The record claims door 1, yet nothing is asked, so the kind is what decides here.
        QTest::newRow("a kind without doors")
            << 103ll << 1 << QVector<int>{1} << true << QStringList();
        QTest::newRow("offline") << 104ll << 4 << QVector<int>{1} << false << QStringList();
        // Neither the record's door nor its plain kind is enough: a device that the host doesn't
        // have is not asked.
        QTest::newRow("unknown to the host")
            << 999ll << 0 << QVector<int>{0} << true << QStringList();
    }

    void doorStateQueries()
    {
        QFETCH(qint64, device);
        QFETCH(int, kind);
        QFETCH(QVector<int>, doors);
        QFETCH(bool, online);
        QFETCH(QStringList, asked);
        if (!online) {
            QVERIFY(KestravaControl::setDeviceOnline(device, false));
            // The change of state reaches its listeners through the host's deliveries, so the
            // query has to wait until they are done or it may still see the device online.
            QVERIFY(KestravaControl::waitDeviceDeliveries());
        }
        // Filled by hand and not taken from the panel, so that a record can disagree with what the
        // host knows.
        PannelDeviceInfo record;
        record.devUniqueID = device;
        record.emDevType = static_cast<Corvex::EM_SIPDEV_TYPE>(kind);
        for (int door : doors)
            record.vecDoorStatus.append(qMakePair(door, false));

        hostDoorCommands().QueryDoorStates({record});

        QCOMPARE(commandTexts(DoorCommand::QueryState), asked);
    }

    // The poll asks each online door device of the shown page once per
    // door; the answers redraw the device's doors on the panel.
    void pollAndAnswers()
    {
        // Done before the page is shown, so the page starts out with device 104 offline. The poll
        // below accordingly asks nothing of it, though it has a door.
        QVERIFY(KestravaControl::setDeviceOnline(104, false));
        QVERIFY(KestravaControl::waitDeviceDeliveries());
        QVERIFY(showPage());
        // The drawing of the closed doors is kept as the reference; later steps compare with it
        // and don't need to know how a door is drawn.
        const QStringList closed = shownDoors(cell(102));
        QCOMPARE(closed.size(), 2);

        // Opens the door at the host first, so that the answer to the next poll has something new
        // to report.
        KestravaControl::setDoorOpen(102, 1, true);
        m_site->page->OnGetDoorStatus();
        QStringList asked = commandTexts(DoorCommand::QueryState);
        QCOMPARE(asked, (QStringList{"101:0:0", "102:1:0", "102:2:0"}));

        QVERIFY(KestravaControl::waitDoorDeliveries());
        // The answers are delivered by now, but the panel redraws only when this thread handles
        // its events, hence a second wait.
        QTRY_VERIFY_WITH_TIMEOUT(shownDoors(cell(102)) != closed, 5000);
        const QStringList opened = shownDoors(cell(102));

        // Answers that change nothing: a door the device's list does not
        // hold, and a failed answer.
        KestravaControl::deliverDoorResult(1163, 102, 7, 0, false);
        // Result 3 makes this answer a failure. It says closed while door 1 is drawn open, so
        // taking it over would show as a changed drawing.
        KestravaControl::deliverDoorResult(1163, 102, 1, 3, false);
        QVERIFY(KestravaControl::waitDoorDeliveries());
        QTest::qWait(50);
        QCOMPARE(shownDoors(cell(102)), opened);

        // A successful answer closes it again.
        KestravaControl::deliverDoorResult(1163, 102, 1, 0, false);
        QTRY_COMPARE_WITH_TIMEOUT(shownDoors(cell(102)), closed, 5000);

        // The page's timer polls by itself every 3000 ms; its tick is made
        // here.
        QTimer *poll = m_site->pageTimer("doorStateTimer");
        QVERIFY(poll);
        QVERIFY(poll->isActive());
        QCOMPARE(poll->interval(), 3000);
        // Counted as a difference, because the list already holds the queries made earlier. The
        // tick adds three: one for device 101 and two for device 102.
        const size_t before = KestravaControl::doorCommands().size();
        QVERIFY(FireTimer(poll));
        QCOMPARE(KestravaControl::doorCommands().size(), before + 3);
    }

    // Close answers: the text tells a remote close once the page has taken a
    // row; a failure is hidden.
    void closeAnswers()
    {
        KestravaControl::deliverDoorResult(1160, 102, 1, 0);
        // The second answer may go out only after the page has taken this row, since that is what
        // changes the wording from "Manage Close All Doors " to "Remote Close".
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 1, 5000);
        KestravaControl::deliverDoorResult(1160, 102, 2, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 2, 5000);
        // The failure reaches the collector as the third row, while the table stays at two.
        KestravaControl::deliverDoorResult(1160, 102, 2, 4);
        KestravaControl::deliverDoorResult(1160, -1, 2, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_rows->rows.size(), 3, 5000);
        QTest::qWait(50);
        QCOMPARE(m_rows->rows.size(), 3); // none for device -1

        QCOMPARE(m_rows->rows[0].iEventType, 10004);
        // The blank at the end belongs to the text; trimming it would break this comparison and
        // the one on the table below.
        QCOMPARE(m_rows->rows[0].strDetail, QStringLiteral("Manage Close All Doors "));
        QCOMPARE(m_rows->rows[1].iEventType, 10005);
        QCOMPARE(m_rows->rows[1].strDetail, QStringLiteral("Remote Close"));
        QCOMPARE(m_rows->rows[2].iEventType, 10001);
        QCOMPARE(m_rows->rows[2].iListType, 1);
        QCOMPARE(m_rows->rows[2].strDetail, QStringLiteral("Close Door Failed"));
        const QStringList shown = PageFixture::rows(m_site->acsTable());
        // The newest row stands at the top, so the later answer, for door 2, is row 0.
        // section('|', 1) cuts off the time column.
        QCOMPARE(shown[0].section('|', 1), QStringLiteral("Garage/Door 2|Remote Close"));
        QCOMPARE(shown[1].section('|', 1), QStringLiteral("Garage/Door 1|Manage Close All Doors "));

        QVERIFY(m_site->flushEventRows());
        // Only the two successful closes are stored; the failure is left out of storage just as it
        // is left out of the table.
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(2));
    }

    // A deletion answer is passed on whatever its result.
    void deletionAnswer()
    {
        // Emitted on the host's thread: the answers are taken here, through a
        // queued connection to an object of this thread.
        struct Answer
        {
            int result;
            int64_t device;
            int type;
            bool fromHost;
        };
        QObject receiver;
        QVector<Answer> deleted;
        // The receiver object belongs to the test's thread, and the queued connection runs the
        // lambda there. The vector is therefore touched by one thread only and needs no lock.
        connect(
            m_site->page.data(), &KestravaCenterWidget::sgnDelDevResponse, &receiver,
            [&deleted](int iResult, int64_t devUniqueID, int iDeviceType, bool bSgnFlg) {
                deleted.append({iResult, devUniqueID, iDeviceType, bSgnFlg});
            },
            Qt::QueuedConnection);
        // The second number is the result that the host will report. A failing one is used, to
        // show that the page doesn't hold the answer back.
        QVERIFY(KestravaControl::deleteDevice(104, 9));
        QVERIFY(KestravaControl::waitDeviceDeliveries());
        // The queued call runs only while this thread handles events, which the waiting macro does
        // between its checks.
        QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, 5000);
        QCOMPARE(deleted.first().result, 9);
        QCOMPARE(deleted.first().device, int64_t(104));
        QCOMPARE(deleted.first().type, 13);
        QCOMPARE(deleted.first().fromHost, true);
    }
};

// Two moc outputs follow: one for the collector, whose Q_OBJECT class lives in a header, and one
// for the test class, which is defined in this source.
QTEST_MAIN(tst_EventsDoors)
#include "moc_EventRowCollector.cpp"
#include "tst_events_doors.moc"
