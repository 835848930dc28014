// The GUI-thread end of the event rows: which rows are listed in which
// table, which are stored, the batch flush every 2000 ms and at shut-down,
// and the event panel's tabs and show button.
#include "EventsPageFixture.h"

#include <GalleryShot.h>
#include <PluginHostControl.h>
#include <SkinRows.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>

#include <thread>

using namespace EventsTest;

namespace {

EventListInfo_t row(int64_t device, int code, int listType, const char *detail = "Detail")
{
    EventListInfo_t r;
    r.iDeviceID = device;
    r.iChannelID = device * 100 + 3;
    r.iChannelNo = 1;
    r.iEventType = code;
    r.iListType = listType;
    r.strEventTime = "2027-01-01 06:30:00";
    r.strRecvTime = "2027-01-01 06:30:01";
    r.strName = "Name";
    r.strDetail = detail;
    r.iDirection = 1;
    r.iOpenMethod = 3;
    r.strChannelID = std::to_string(device) + "$1$0$1";
    return r;
}

// Emits the rows with the page's signal on a thread of its own, as the
// host's listener threads do.
void emitFromHostThread(KestravaCenterWidget *page, const QList<EventListInfo_t> &rows)
{
    std::thread host([page, rows] {
        for (EventListInfo_t r : rows)
            emit page->SignalLoadDoorEventInfo(r);
    });
    host.join();
}

// The last row of a batch of emitted rows: listed and stored.
EventListInfo_t markerRow()
{
    return row(101, 105, 2, "marker");
}

bool storedHas(int code)
{
    for (const auto &r : KestravaControl::storedEvents())
        if (r.iEventType == code)
            return true;
    return false;
}

} // namespace

class tst_EventsRouting : public QObject
{
    Q_OBJECT

    std::unique_ptr<PageFixture> m_site;

    // Emits the rows and the marker, waits until the marker is listed and
    // writes what waits for the database.
    bool emitAndSettle(const QList<EventListInfo_t> &rows)
    {
        const int before = m_site->acsTable()->eventModel()->rowCount();
        emitFromHostThread(m_site->page.data(), QList<EventListInfo_t>(rows) << markerRow());
        if (!KestravaControl::waitFor([&] {
                return m_site->acsTable()->eventModel()->rowCount() > before &&
                       m_site->acsTable()->eventModel()->item(0, 2)->text() == "marker";
            }))
            return false;
        return m_site->flushEventRows();
    }

    // One tick of the page's flush timer, which runs every 2000 ms.
    bool flushTimerTicks()
    {
        QTimer *flush = m_site->pageTimer("eventFlushTimer");
        return flush && flush->interval() == 2000 && FireTimer(flush) &&
               m_site->page->WaitForEventRowWrites(5000);
    }

private slots:
    void init() { m_site = std::make_unique<PageFixture>(); }
    void cleanup() { m_site.reset(); }

    // From the host's listener thread to the table and, after the flush, the
    // host database.
    void hostEventEndsInTableAndDatabase()
    {
        TarvelModel::_PERSON person;
        person.uPersonID = 5;
        person.strPersonNo = "P0005";
        person.strName = "Mara";
        person.strCardNo = "12345678";
        QVERIFY(KestravaControl::addPerson(person, QString()));
        KestravaControl::AlarmDetailSpec spec;
        spec.cardNo = "12345678";
        spec.readerNo = "1";
        spec.openMethod = 2;
        const QDateTime deviceTime(QDate(2026, 12, 31), QTime(23, 15, 5), Qt::UTC);
        const QString time = QDateTime::fromSecsSinceEpoch(deviceTime.toSecsSinceEpoch())
                                 .toString("yyyy-MM-dd hh:mm:ss");
        KestravaControl::deliverAcsEvent(KestravaControl::makeAcsEvent(
            108, 102, 1, 1, deviceTime, KestravaControl::makeAlarmDetail(spec)));

        QTRY_COMPARE_WITH_TIMEOUT(
            PageFixture::rows(m_site->acsTable()),
            QStringList{time + "|Garage/Door 1 In|Mara(P0005 Normal User) Card Open"}, 5000);
        QCOMPARE(m_site->alarmTable()->eventModel()->rowCount(), 0);

        // The flush timer writes it without being asked, every 2000 ms; its
        // tick is made here.
        QVERIFY(flushTimerTicks());
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(1));
        const TarvelLogic::_EventInfo stored = KestravaControl::storedEvents().front();
        QCOMPARE(stored.iChannelID, int64_t(10203));
        QCOMPARE(stored.iDeviceID, int64_t(102));
        QCOMPARE(stored.iChannelNo, 1);
        QCOMPARE(stored.iEventType, 108);
        QCOMPARE(stored.strCardNumber, std::string("12345678"));
        QCOMPARE(stored.strChannelID, std::string("102$1$0$1"));
        QCOMPARE(stored.strPersonText, std::string("P0005"));
        QCOMPARE(stored.strPersonName, std::string("Mara"));
        QCOMPARE(stored.iPersonType, 0);
        QCOMPARE(stored.iOpenMethod, 2);
        QCOMPARE(stored.iDirection, 1);
        QCOMPARE(stored.strEventTime, time.toStdString());
        QCOMPARE(KestravaControl::eventBatches(), 1);
    }

    // The person of the stored row is looked up on the host's listener
    // thread, where the row is built: the GUI thread only lists and stores.
    void storedPersonIsLookedUpOnTheHostThread_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("personCode");
        QTest::addColumn<QString>("storedCard");
        QTest::addColumn<QString>("personText");
        QTest::addColumn<QString>("personName");
        QTest::addColumn<int>("personType");
        QTest::newRow("card of a known person") << "12345678"
                                                << ""
                                                << "12345678"
                                                << "P0005"
                                                << "Mara" << 2;
        QTest::newRow("person code, card from the person") << ""
                                                           << "PC-5"
                                                           << "12345678"
                                                           << "P0005"
                                                           << "Mara" << 2;
        QTest::newRow("card of nobody") << "87654321"
                                        << ""
                                        << "87654321"
                                        << ""
                                        << "" << 0;
    }

    void storedPersonIsLookedUpOnTheHostThread()
    {
        QFETCH(QString, card);
        QFETCH(QString, personCode);
        QFETCH(QString, storedCard);
        QFETCH(QString, personText);
        QFETCH(QString, personName);
        QFETCH(int, personType);
        TarvelModel::_PERSON person;
        person.uPersonID = 5;
        person.strPersonNo = "P0005";
        person.strName = "Mara";
        person.strCardNo = "12345678";
        person.iPersonType = 2;
        QVERIFY(KestravaControl::addPerson(person, QStringLiteral("PC-5")));
        KestravaControl::AlarmDetailSpec spec;
        spec.cardNo = card.toStdString();
        spec.personCode = personCode.toStdString();
        spec.readerNo = "1";
        KestravaControl::deliverAcsEvent(
            KestravaControl::makeAcsEvent(108, 102, 1, 1, QDateTime::currentDateTimeUtc(),
                                          KestravaControl::makeAlarmDetail(spec)));
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 1, 5000);
        QVERIFY(KestravaControl::personLookups() > 0);
        const int hostLookups = KestravaControl::personLookups();

        QVERIFY(m_site->flushEventRows());
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(1));
        const TarvelLogic::_EventInfo stored = KestravaControl::storedEvents().front();
        QCOMPARE(QString::fromStdString(stored.strCardNumber), storedCard);
        QCOMPARE(QString::fromStdString(stored.strPersonText), personText);
        QCOMPARE(QString::fromStdString(stored.strPersonName), personName);
        QCOMPARE(stored.iPersonType, personType);
        QCOMPARE(KestravaControl::personLookupsOnThisThread(), 0);
        QCOMPARE(KestravaControl::personLookups(), hostLookups);
    }

    // Events that come together are written together.
    void rowsAreWrittenInBatches()
    {
        for (int i = 0; i < 6; ++i)
            KestravaControl::deliverAcsEvent(KestravaControl::makeAcsEvent(104, 102, 1), i % 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 6, 5000);
        QVERIFY(flushTimerTicks());
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(6));
        QVERIFY(KestravaControl::eventBatches() <= 2);
        QVERIFY(m_site->flushEventRows());
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(6));
    }

    void routing_data()
    {
        QTest::addColumn<EventListInfo_t>("event");
        QTest::addColumn<int>("alarmRows");
        QTest::addColumn<int>("acsRows");
        QTest::addColumn<bool>("stored");

        QTest::newRow("alarm class") << row(102, 103, 0) << 1 << 0 << true;
        QTest::newRow("access class") << row(102, 104, 2) << 0 << 1 << true;
        QTest::newRow("hidden class") << row(102, 120, 1) << 0 << 0 << false;
        QTest::newRow("other class is stored, not listed") << row(102, 111, 7) << 0 << 0 << true;
        QTest::newRow("device the page does not list") << row(300, 104, 2) << 0 << 0 << false;
        QTest::newRow("door command summary") << row(0, 20001, 0) << 1 << 0 << false;
        QTest::newRow("door command of a device") << row(102, 20002, 0) << 0 << 0 << true;
        QTest::newRow("row without device") << row(0, 104, 2) << 0 << 1 << false;
    }

    void routing()
    {
        QFETCH(EventListInfo_t, event);
        QFETCH(int, alarmRows);
        QFETCH(int, acsRows);
        QFETCH(bool, stored);
        QVERIFY(emitAndSettle({event}));
        QCOMPARE(m_site->alarmTable()->eventModel()->rowCount(), alarmRows);
        QCOMPARE(m_site->acsTable()->eventModel()->rowCount(), acsRows + 1);
        QCOMPARE(storedHas(event.iEventType), stored);
        if (alarmRows)
            QCOMPARE(PageFixture::rows(m_site->alarmTable()).first(),
                     QStringLiteral("2027-01-01 06:30:00|Name|Detail"));
    }

    // The stored row's fields that differ from the shown row's.
    void storedFields()
    {
        EventListInfo_t offline = row(102, 10000, 2);
        EventListInfo_t remoteOpen = row(102, 106, 2);
        EventListInfo_t blockName = row(102, 148, 2);
        blockName.strBlockName = "Visitor Lee";
        blockName.strBlockText = "text";
        blockName.strTemperature = "36.5";
        blockName.bAlarmScheme = true;
        QVERIFY(emitAndSettle({offline, remoteOpen, blockName}));
        const auto rows = KestravaControl::storedEvents();
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(rows[0].iChannelID, int64_t(102)); // the device for an offline report
        QCOMPARE(rows[1].iChannelID, int64_t(10203));
        QCOMPARE(rows[1].iDirection, 0); // 106 is stored without direction
        QCOMPARE(rows[2].iDirection, 1);
        QCOMPARE(rows[2].strPersonName, std::string("Visitor Lee"));
        QCOMPARE(rows[2].iPersonType, -1);
        QCOMPARE(rows[2].strBlockText, std::string("text"));
        QCOMPARE(rows[2].strTemperature, std::string("36.5"));
        QCOMPARE(rows[2].iAlarmScheme, 1);
        QCOMPARE(rows[2].iOpenMethod, 3);
    }

    // Code 106 reads "Manage Open All Doors" until the page has taken a row;
    // a hidden row does not count, a row of a device it does not list does.
    void remoteOpenTextAfterTheFirstRow_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("first");
        QTest::newRow("nothing before") << -1 << "Manage Open All Doors";
        QTest::newRow("a hidden row before") << 1 << "Manage Open All Doors";
        QTest::newRow("an unlisted device's row before") << 300 << "Remote Open";
    }

    void remoteOpenTextAfterTheFirstRow()
    {
        QFETCH(int, before);
        QFETCH(QString, first);
        if (before == 1)
            emitFromHostThread(m_site->page.data(), {row(102, 120, 1)});
        else if (before == 300)
            emitFromHostThread(m_site->page.data(), {row(300, 104, 2)});
        QTest::qWait(0); // let the page take it, as it would before the next host event
        QCoreApplication::processEvents();

        KestravaControl::deliverAcsEvent(KestravaControl::makeAcsEvent(106, 102, 1));
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 1, 5000);
        KestravaControl::deliverAcsEvent(KestravaControl::makeAcsEvent(106, 102, 1));
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 2, 5000);
        const QStandardItemModel *model = m_site->acsTable()->eventModel();
        QCOMPARE(model->item(1, 2)->text(), first);
        QCOMPARE(model->item(0, 2)->text(), QStringLiteral("Remote Open"));
    }

    void flushWritesEachRowOnce()
    {
        QVERIFY(m_site->flushEventRows());
        QCOMPARE(KestravaControl::eventBatches(), 0); // nothing waits: no host call
        QVERIFY(emitAndSettle({row(102, 104, 2)}));
        const int batches = KestravaControl::eventBatches();
        QVERIFY(m_site->flushEventRows());
        QCOMPARE(KestravaControl::eventBatches(), batches);
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(2));
    }

    // A batch the host refuses is not lost: the next flush writes it.
    void refusedBatchIsWrittenLater()
    {
        KestravaControl::setEventBatchFailAtRow(0);
        QVERIFY(emitAndSettle({row(102, 104, 2)}));
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(0));
        QVERIFY(KestravaControl::eventBatches() >= 1);
        KestravaControl::setEventBatchFailAtRow(-1);
        QVERIFY(flushTimerTicks());
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(2));
        QVERIFY(m_site->flushEventRows());
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(2));
    }

    // Rows the host refuses flush after flush (a full disk) are kept, in
    // order, with the rows that come meanwhile, and stored once each when it
    // takes them again. The operator is told once per run of refusals, and
    // the print log says once that the writes fail and once that they work
    // again.
    void refusedRowsAreKeptUntilTheHostTakesThem()
    {
        KestravaControl::clearNotifications();
        KestravaControl::setEventBatchFailAtRow(0);
        const int kRefusedFlushes = 5;
        std::vector<int> expected;
        for (int flush = 0; flush < kRefusedFlushes; ++flush) {
            QVERIFY(emitAndSettle({row(102, 110 + flush, 2)}));
            expected.push_back(110 + flush);
            expected.push_back(markerRow().iEventType);
        }
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(0));
        QVERIFY(KestravaControl::eventBatches() >= kRefusedFlushes);

        KestravaControl::setEventBatchFailAtRow(-1);
        QVERIFY(flushTimerTicks());
        std::vector<int> stored;
        for (const auto &r : KestravaControl::storedEvents())
            stored.push_back(r.iEventType);
        QCOMPARE(stored, expected);
        QVERIFY(m_site->flushEventRows());
        QCOMPARE(KestravaControl::storedEvents().size(), expected.size());

        QTRY_COMPARE_WITH_TIMEOUT(KestravaControl::notifications().size(), 1, 5000);
        const KestravaControl::Notification notice = KestravaControl::notifications().first();
        QCOMPARE(notice.kind, KestravaControl::NotificationKind::Text);
        QVERIFY2(notice.text.startsWith(QLatin1String("Access events cannot be saved")),
                 qPrintable(notice.text));
        const auto linesWith = [](const char *text) {
            int count = 0;
            for (const auto &line : KestravaControl::printLogLines())
                count += line.text.contains(QLatin1String(text)) ? 1 : 0;
            return count;
        };
        QCOMPARE(linesWith("the database refuses event rows"), 1);
        QCOMPARE(linesWith("the database takes event rows again"), 1);

        // The next run of refusals is told again.
        KestravaControl::setEventBatchFailAtRow(0);
        QVERIFY(emitAndSettle({row(102, 120, 2)}));
        QTRY_COMPARE_WITH_TIMEOUT(KestravaControl::notifications().size(), 2, 5000);
        QCOMPARE(linesWith("the database refuses event rows"), 2);
        KestravaControl::setEventBatchFailAtRow(-1);
    }

    // Shut-down writes what waits; a second shut-down (the destructor's)
    // writes nothing, not even rows the last write was refused: the page has
    // released the host's data manager by then.
    void unInitWritesWhatWaits_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<size_t>("stored");
        QTest::newRow("written") << false << size_t(1);
        QTest::newRow("refused") << true << size_t(0);
    }

    void unInitWritesWhatWaits()
    {
        QFETCH(bool, refused);
        QFETCH(size_t, stored);
        QVERIFY(m_site->flushEventRows());
        KestravaControl::setEventBatchFailAtRow(refused ? 0 : -1);
        emitFromHostThread(m_site->page.data(), {row(102, 104, 2)});
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 1, 5000);
        m_site->page->UnInit();
        QCOMPARE(KestravaControl::storedEvents().size(), stored);
        if (refused) {
            // No flush follows the last: the log says the rows are dropped.
            KestravaControl::PrintLogLine last;
            for (const auto &line : KestravaControl::printLogLines())
                if (line.text.contains(QLatin1String(" rows ")))
                    last = line;
            QCOMPARE(last.level, int(trel::LOG_ERROR));
            QVERIFY2(last.text.endsWith(QLatin1String("1 rows dropped")), qPrintable(last.text));
        }
        KestravaControl::setEventBatchFailAtRow(-1);
        const int batches = KestravaControl::eventBatches();
        m_site->page->UnInit();
        QCOMPARE(KestravaControl::eventBatches(), batches);
        QCOMPARE(KestravaControl::storedEvents().size(), stored);
    }

    // The host may call the listener as soon as it is registered: the row of
    // that first event reaches the table and the database as well.
    void rowOfTheFirstEventIsTaken()
    {
        m_site.reset();
        m_site = std::make_unique<PageFixture>(QString(), [] {
            KestravaControl::deliverAcsEventOnRegistration(
                KestravaControl::makeAcsEvent(104, 102, 1));
        });
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 1, 5000);
        QVERIFY(m_site->flushEventRows());
        QCOMPARE(KestravaControl::storedEvents().size(), size_t(1));
        QCOMPARE(KestravaControl::storedEvents().front().iEventType, 104);
    }

    // Each tab shows its own list; clicking the checked tab keeps it.
    void tabs_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("view");
        QTest::newRow("call records") << "pushButtonCallEvent"
                                      << "realtimeVIRecView";
        QTest::newRow("access events") << "pushButtonACSEvent"
                                       << "treeViewACSEvent";
        QTest::newRow("alarm events") << "pushButtonAlarmEvent"
                                      << "treeViewAlarmEvent";
    }

    void tabs()
    {
        QFETCH(QString, tab);
        QFETCH(QString, view);
        KestravaCenterWidget *page = m_site->page.data();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        const QStringList tabs{"pushButtonCallEvent", "pushButtonACSEvent", "pushButtonAlarmEvent"};
        const QStringList views{"realtimeVIRecView", "treeViewACSEvent", "treeViewAlarmEvent"};
        for (int round = 0; round < 2; ++round) {
            page->findChild<QPushButton *>(tab)->click();
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(page->findChild<QPushButton *>(tabs[i])->isChecked(), tabs[i] == tab);
                QCOMPARE(page->findChild<QWidget *>(views[i])->isVisible(), views[i] == view);
            }
        }
    }

    void showButtonFoldsThePanel()
    {
        KestravaCenterWidget *page = m_site->page.data();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        auto *button = page->findChild<QAbstractButton *>(QStringLiteral("btnShow"));
        auto *panel = page->findChild<QWidget *>(QStringLiteral("wgtEventList"));
        QCOMPARE(button->toolTip(), QStringLiteral("Hide"));
        QVERIFY(panel->isVisible());
        button->click();
        QCOMPARE(button->toolTip(), QStringLiteral("Show"));
        QVERIFY(!panel->isVisible());
        button->click();
        QCOMPARE(button->toolTip(), QStringLiteral("Hide"));
        QVERIFY(panel->isVisible());
    }

    // The page's event panel with rows in both tables, in both skins
    // (KESTRAVA_GALLERY_DIR keeps the pictures).
    void render_data() { AddSkinRows(); }

    void render()
    {
        QFETCH(QString, skin);
        m_site.reset();
        m_site = std::make_unique<PageFixture>(skin);
        KestravaCenterWidget *page = m_site->page.data();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));

        EventListInfo_t alarm = row(0, 20001, 0, "Always Open");
        alarm.strName = "Selected ACS Control";
        EventListInfo_t external = row(104, 2, 0, "External Alarm(Occur)");
        external.strName = "Tower/Tower Reader";
        EventListInfo_t open = row(102, 108, 2, "Mara(P0005 Normal User) Card Open36.5\u00b0C");
        open.strName = "Garage/Door 1 In";
        emitFromHostThread(page, {alarm, external, open});
        QTRY_COMPARE_WITH_TIMEOUT(m_site->alarmTable()->eventModel()->rowCount(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_site->acsTable()->eventModel()->rowCount(), 1, 5000);

        QTemporaryDir tmp;
        const QString out = GalleryFolder(tmp);
        for (const char *tab : {"pushButtonACSEvent", "pushButtonAlarmEvent"}) {
            page->findChild<QPushButton *>(tab)->click();
            SaveGalleryShot(page, QStringLiteral("%1/%2_page_%3.png").arg(out, skin, tab));
        }
    }
};

QTEST_MAIN(tst_EventsRouting)
#include "tst_events_routing.moc"
