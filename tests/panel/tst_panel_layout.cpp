#include "PanelTestSupport.h"

#include <DeviceControl.h>
#include <HostSandbox.h>
#include <WarningRecorder.h>

#include "HostServiceTable.h"
#include "KestravaPannelView.h"
#include "VIGraphicsScene.h"

#include <QGraphicsView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Kestrava::g_hostServiceTable;

using namespace PanelTest;
using Doors = QVector<QPair<int, bool>>;
using Points = QVector<QPointF>;

// The panel as the page drives it: the grid follows the view's size, the
// cell set follows the page's device list, and per-device updates find the
// device's own cell.
class tst_PanelLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;

    static QVector<PannelDeviceInfo> records(int count, int64_t firstId = 1)
    {
        QVector<PannelDeviceInfo> result;
        for (int i = 0; i < count; ++i)
            result << record(firstId + i, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK);
        return result;
    }

    static Points positions(const KestravaPannelView &view)
    {
        Points result;
        for (const VIPannelWidget *cell : view.GetScene()->Pannels())
            result << cell->pos();
        return result;
    }

    static VIPannelWidget *cell(const KestravaPannelView &view, int index)
    {
        return view.GetScene()->Pannels().value(index);
    }

    // A view gets its resize events once shown, as the page's panel does.
    static void show(KestravaPannelView &view, int width, int height)
    {
        view.resize(width, height);
        view.show();
    }

    static QString name(const VIPannelWidget *cell) { return texts(cell).first()->toPlainText(); }

    // Everything a cell shows and reports: id, selection, kind icon, texts
    // with their tooltips, and each button's image, label, place, state,
    // tooltip and door data.
    static QString look(const VIPannelWidget *cell)
    {
        QStringList parts{QString::number(cell->GetDevUniqueID()),
                          cell->isSelected() ? QStringLiteral("selected") : QString(),
                          kindIcon(cell)};
        for (const QGraphicsTextItem *text : texts(cell))
            parts << text->toPlainText() << text->toolTip();
        for (const GraphicsButtonItem *button : buttons(cell)) {
            const auto door = button->data(0x10000).value<QPair<int, bool>>();
            parts << QStringLiteral("%1 %2 %3 @%4,%5 %6 %7 %8/%9")
                         .arg(button->isVisible() ? QStringLiteral("shown")
                                                  : QStringLiteral("hidden"),
                              imageName(button->pixmap()), button->GetText())
                         .arg(button->pos().x())
                         .arg(button->pos().y())
                         .arg(button->isEnabled())
                         .arg(button->toolTip())
                         .arg(door.first)
                         .arg(door.second);
        }
        return parts.join(QLatin1Char('|'));
    }

    static QStringList looks(const KestravaPannelView &view)
    {
        QStringList result;
        for (const VIPannelWidget *c : view.GetScene()->Pannels())
            result << look(c) + QStringLiteral(" in ") + QString::number(c->geometry().x()) +
                          QLatin1Char(',') + QString::number(c->geometry().y());
        return result;
    }

    void addHostDevice(int64_t id, const std::string &deviceName)
    {
        KestravaControl::SiteDevice device;
        device.id = id;
        device.name = deviceName;
        device.hostType = 10;
        QVERIFY(KestravaControl::addDevice(device));
    }

private slots:
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        g_hostServiceTable.m_pDeviceManager = KestravaControl::deviceManager();
    }

    void cleanup()
    {
        g_hostServiceTable.m_pDeviceManager = nullptr;
        m_host.reset();
    }

    // The engine registers "int64_t" for its own 64-bit type before the page
    // builds cells; building them then adds no meta-type warning per cell.
    // (First test function: the name is still free in this process.)
    void int64NameTakenFirst()
    {
        qRegisterMetaType<qlonglong>("int64_t");
        QStringList warnings;
        {
            WarningRecorder recorder(WarningRecorder::Kinds::Every);
            KestravaPannelView view;
            show(view, 1000, 600);
            view.SetDevices(records(3));
            view.SetDevices(records(2));
            warnings = recorder.warnings();
        }
        QCOMPARE(warnings.filter(QStringLiteral("int64_t")), QStringList());
        QCOMPARE(QMetaType::sizeOf(QMetaType::type("int64_t")), 8);
    }

    // The view's pieces and their names, as the page and its style sheet see them.
    void structure()
    {
        QWidget page;
        auto *view = new KestravaPannelView(&page);
        QCOMPARE(view->objectName(), QStringLiteral("KestravaPannelView"));
        QCOMPARE(view->GetGraphicsView()->objectName(), QStringLiteral("m_pVIGraphicsView"));
        QCOMPARE(view->GetGraphicsView()->parentWidget(), view);
        QCOMPARE(view->GetGraphicsView()->scene(), view->GetScene());
        QCOMPARE(view->GetScene()->parent(), view);
    }

    void grid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<Points>("expected");

        QTest::newRow("1000: four columns, no gap")
            << 1000 << 5 << Points{{10, 10}, {250, 10}, {490, 10}, {730, 10}, {10, 178}};
        QTest::newRow("1100: gap of 33")
            << 1100 << 5 << Points{{10, 10}, {283, 10}, {556, 10}, {829, 10}, {10, 178}};
        QTest::newRow("520: two columns") << 520 << 3 << Points{{10, 10}, {250, 10}, {10, 178}};
        QTest::newRow("519: one column")
            << 519 << 4 << Points{{10, 10}, {10, 178}, {10, 346}, {10, 514}};
        QTest::newRow("280: one column") << 280 << 2 << Points{{10, 10}, {10, 178}};
        QTest::newRow("759: two columns, gap 239")
            << 759 << 3 << Points{{10, 10}, {489, 10}, {10, 178}};
        QTest::newRow("760: three columns") << 760 << 3 << Points{{10, 10}, {250, 10}, {490, 10}};
    }

    // Columns follow the view's width; the first starts at 10 and the last
    // ends 10 before the scene's edge.
    void grid()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(Points, expected);

        KestravaPannelView view;
        show(view, width, 700);
        view.SetDevices(records(count));
        QCOMPARE(view.GetScene()->sceneRect().width(), qreal(width - 20));
        QCOMPARE(positions(view), expected);
        for (const VIPannelWidget *c : view.GetScene()->Pannels()) {
            QCOMPARE(c->size(), QSizeF(240, 144));
            QVERIFY(c->isVisible());
            QVERIFY(c->pos().x() + 240 <= width - 20 - 10);
        }
    }

    // Below 280 nothing is laid out: cells stay where they were (new ones at
    // the origin); widening to 280 places every cell.
    void tooNarrow()
    {
        KestravaPannelView view;
        show(view, 1000, 600);
        view.SetDevices(records(2));
        view.resize(279, 600);
        QCOMPARE(positions(view), (Points{{10, 10}, {250, 10}}));

        view.SetDevices(records(3, 50));
        QCOMPARE(positions(view), (Points{{0, 0}, {0, 0}, {0, 0}}));

        view.resize(280, 600);
        QCOMPARE(positions(view), (Points{{10, 10}, {10, 178}, {10, 346}}));
    }

    void height_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("viewHeight");
        QTest::addColumn<qreal>("sceneHeight");

        QTest::newRow("nine cells, tall view") << 9 << 600 << qreal(590);
        QTest::newRow("nine cells, short view") << 9 << 400 << qreal(500);
        QTest::newRow("one row") << 4 << 100 << qreal(164);
        QTest::newRow("empty, tall") << 0 << 600 << qreal(590);
        QTest::newRow("empty, tiny") << 0 << 15 << qreal(10);
    }

    // The scene is as tall as its rows and never shorter than the view less 10;
    // a taller scene scrolls.
    void height()
    {
        QFETCH(int, count);
        QFETCH(int, viewHeight);
        QFETCH(qreal, sceneHeight);

        KestravaPannelView view;
        show(view, 1000, viewHeight);
        view.SetDevices(records(7));
        view.SetDevices(records(count));
        QCOMPARE(view.GetScene()->Pannels().size(), count);
        const QRectF rect = view.GetScene()->sceneRect();
        QCOMPARE(rect.height(), sceneHeight);
        QCOMPARE(rect.width(), qreal(980));
        QCOMPARE(rect.topLeft(), QPointF(0, 0));
    }

    void scrolls()
    {
        KestravaPannelView view;
        show(view, 1000, 400);
        view.SetDevices(records(9));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar *bar = view.GetGraphicsView()->verticalScrollBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, 2000);
        QCOMPARE(view.GetGraphicsView()->horizontalScrollBar()->maximum(), 0);
    }

    // Each new list replaces the cells, and its first cell is the one selected.
    void replaceAndSelect()
    {
        KestravaPannelView view;
        show(view, 1000, 600);
        view.SetDevices(records(3, 1));
        view.SetDevices(records(4, 10));
        QCOMPARE(view.GetScene()->Pannels().size(), 4);
        QList<int64_t> selected;
        for (QGraphicsItem *item : view.GetScene()->selectedItems())
            selected << static_cast<VIPannelWidget *>(item)->GetDevUniqueID();
        QCOMPARE(selected, (QList<int64_t>{10}));
        // Only the cells' own items remain in the scene.
        int cellItems = 0;
        for (const VIPannelWidget *c : view.GetScene()->Pannels())
            cellItems += 1 + c->childItems().size();
        QCOMPARE(view.GetScene()->items().size(), cellItems);

        view.SetDevices({});
        QVERIFY(view.GetScene()->Pannels().isEmpty());
        QVERIFY(view.GetScene()->items().isEmpty());
    }

    // Records in every state: missed, unregistered, offline, doors open and
    // closed, more doors than drawn, a status out of range, kinds with and
    // without doors.
    static QVector<PannelDeviceInfo> variedRecords()
    {
        return {record(61, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, true}, {2, false}},
                       "Missed "),
                record(62, VICallStatus_Unregistered, Corvex::EM_SIPDEV_VILLA, Doors{{3, false}}),
                record(63, VICallStatus_Offline, Corvex::EM_SIPDEV_FENCE, Doors{{1, false}}),
                record(64, VICallStatus_Ready, Corvex::EM_SIPDEV_BROM)};
    }

    static QVector<PannelDeviceInfo> otherRecords()
    {
        return {record(71, VICallStatus_Offline, Corvex::EM_SIPDEV_QELT),
                record(72, VICallStatus_Ready, Corvex::EM_SIPDEV_APARTMENT_ZELK, Doors{{5, false}}),
                record(73, VICallStatus_e(0), Corvex::EM_SIPDEV_SECOND_CONFIRM,
                       Doors{{1, false}, {2, true}, {3, true}}),
                record(74, VICallStatus_Unregistered, Corvex::EM_SIPDEV_FENN, Doors{}, "Missed ")};
    }

    void reusedCellsLookNew_data()
    {
        QTest::addColumn<int>("before"); // cells of the varied records shown first
        QTest::addColumn<int>("after");  // cells of the other records shown then
        QTest::addColumn<bool>("again"); // the varied records once more instead
        QTest::newRow("as many") << 4 << 4 << false;
        QTest::newRow("more") << 2 << 4 << false;
        QTest::newRow("fewer") << 4 << 2 << false;
        QTest::newRow("none") << 4 << 0 << false;
        QTest::newRow("the same again") << 4 << 4 << true;
    }

    // The cells of the panel are reused from one list to the next, and a
    // reused cell shows and does exactly what a new one for its record would.
    void reusedCellsLookNew()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, again);
        addHostDevice(61, "North Gate");
        addHostDevice(72, "Flat 12");
        const QVector<PannelDeviceInfo> first = variedRecords().mid(0, before);
        const QVector<PannelDeviceInfo> second =
            (again ? variedRecords() : otherRecords()).mid(0, after);

        KestravaPannelView view;
        show(view, 1000, 600);
        view.SetDevices(first);
        // Guarded: a cell deleted and another made at its address must not pass.
        QVector<QPointer<VIPannelWidget>> cellsBefore;
        for (VIPannelWidget *c : view.GetScene()->Pannels())
            cellsBefore << c;
        view.SetDevices(second);

        KestravaPannelView fresh;
        show(fresh, 1000, 600);
        fresh.SetDevices(second);
        QCOMPARE(looks(view), looks(fresh));

        const int kept = qMin(before, after);
        for (int i = 0; i < kept; ++i)
            QCOMPARE(view.GetScene()->Pannels().at(i), cellsBefore.at(i).data());
        int cellItems = 0;
        for (const VIPannelWidget *c : view.GetScene()->Pannels())
            cellItems += 1 + c->childItems().size();
        QCOMPARE(view.GetScene()->items().size(), cellItems);
    }

    // A cell's name is the host's current name, or "Unknown"; the record's own
    // name is not shown. Every device object goes back to the host.
    void namesFromHost()
    {
        addHostDevice(7, "Gate \xc3\x85sa \xe5\x8c\x97");
        KestravaPannelView view;
        show(view, 1000, 600);
        view.SetDevices({record(7, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK),
                         record(8, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK)});
        QCOMPARE(name(cell(view, 0)), QString::fromUtf8("Gate \xc3\x85sa \xe5\x8c\x97"));
        QCOMPARE(name(cell(view, 1)), QStringLiteral("Unknown"));
        QCOMPARE(texts(cell(view, 0)).last()->toPlainText(), QStringLiteral("80007"));
        QCOMPARE(KestravaControl::deviceObjectsAcquired(),
                 KestravaControl::deviceObjectsReleased());
        QVERIFY(KestravaControl::deviceObjectsAcquired() >= 1);

        // Without a device manager every cell is "Unknown".
        g_hostServiceTable.m_pDeviceManager = nullptr;
        view.SetDevices({record(7, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK)});
        QCOMPARE(name(cell(view, 0)), QStringLiteral("Unknown"));
    }

    void updates_data()
    {
        QTest::addColumn<int64_t>("first");
        QTest::addColumn<int64_t>("second");
        QTest::newRow("small ids") << int64_t(1) << int64_t(2);
        QTest::newRow("differ above bit 31") << int64_t(5) << (int64_t(1) << 32) + 5;
        QTest::newRow("negative and large") << int64_t(-1) << int64_t(0x7fffffffffffffff);
    }

    // Per-device updates reach that device's cell and no other, and move nothing.
    void updates()
    {
        QFETCH(int64_t, first);
        QFETCH(int64_t, second);

        KestravaPannelView view;
        show(view, 1000, 600);
        view.SetDevices(
            {record(first, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}}),
             record(second, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}})});
        const Points before = positions(view);
        VIPannelWidget *a = cell(view, 0);
        VIPannelWidget *b = cell(view, 1);

        view.SetDeviceName(second, QStringLiteral("Renamed"));
        QCOMPARE(name(b), QStringLiteral("Renamed"));
        QCOMPARE(name(a), QStringLiteral("Unknown"));

        view.onDeviceStateChanage(second, VICallStatus_Offline);
        QCOMPARE(kindIcon(b), QStringLiteral("zelk_offline.png"));
        QCOMPARE(kindIcon(a), QStringLiteral("zelk_n.png"));

        view.onVIDoorStateChanage(second, Doors{{1, true}, {2, false}});
        QCOMPARE(shownDoors(b), (QStringList{"1:open@90,114", "2:close@125,114"}));
        QCOMPARE(shownDoors(a), (QStringList{"1:close@115,114"}));

        view.SetMissed(second, QStringLiteral("Missed "));
        QVERIFY(visibleButton(b, QStringLiteral("call_back")));
        QVERIFY(!visibleButton(a, QStringLiteral("call_back")));
        view.SetMissed(first, QStringLiteral("Missed "));
        QVERIFY(visibleButton(a, QStringLiteral("call_back")));
        view.ClearAllMissed();
        QVERIFY(!visibleButton(a, QStringLiteral("call_back")));
        QVERIFY(!visibleButton(b, QStringLiteral("call_back")));
        QVERIFY(visibleButton(a, QStringLiteral("intercom_cell")));
        QVERIFY(visibleButton(b, QStringLiteral("intercom_cell")));

        QCOMPARE(positions(view), before);
        QCOMPARE(a->GetDevUniqueID(), first);
        QCOMPARE(b->GetDevUniqueID(), second);

        // Updates for a device without a cell change nothing.
        view.SetDeviceName(12345, QStringLiteral("Nobody"));
        view.onDeviceStateChanage(12345, VICallStatus_Offline);
        QCOMPARE(name(a), QStringLiteral("Unknown"));
        QCOMPARE(kindIcon(a), QStringLiteral("zelk_n.png"));

        view.RemoveDevice(first);
        QCOMPARE(view.GetScene()->Pannels(), (QVector<VIPannelWidget *>{b}));
        QCOMPARE(b->pos(), QPointF(10, 10));
    }

    // Two cells of one device: updates and removal take the first only.
    void duplicateDevice()
    {
        KestravaPannelView view;
        show(view, 1000, 600);
        view.SetDevices({record(3, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK),
                         record(4, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK),
                         record(3, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK)});
        VIPannelWidget *first = cell(view, 0);
        VIPannelWidget *other = cell(view, 1);
        VIPannelWidget *second = cell(view, 2);
        view.SetDeviceName(3, QStringLiteral("Renamed"));
        QCOMPARE(name(first), QStringLiteral("Renamed"));
        QCOMPARE(name(second), QStringLiteral("Unknown"));

        view.RemoveDevice(3);
        QCOMPARE(view.GetScene()->Pannels(), (QVector<VIPannelWidget *>{other, second}));
        QCOMPARE(positions(view), (Points{{10, 10}, {250, 10}}));
        view.SetDeviceName(3, QStringLiteral("Now this one"));
        QCOMPARE(name(second), QStringLiteral("Now this one"));
    }

    // Removing a device without a cell keeps the cells but lays them out again.
    void removeUnknown()
    {
        KestravaPannelView view;
        show(view, 1000, 600);
        view.SetDevices(records(2));
        cell(view, 1)->setPos(400, 400);
        QSignalSpy refresh(view.GetScene(), &VIGraphicsScene::sgnRefreshScene);
        view.RemoveDevice(99);
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(view.GetScene()->Pannels().size(), 2);
        QCOMPARE(positions(view), (Points{{10, 10}, {250, 10}}));
    }

    // The cells' clicks reach the view's signals through the scene.
    void relay()
    {
        KestravaPannelView view;
        show(view, 1000, 600);
        const int64_t id = (int64_t(1) << 40) + 3;
        view.SetDevices({record(id, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{7, true}})});
        QSignalSpy calls(&view, &KestravaPannelView::sgnVIClicked);
        QSignalSpy doors(&view, &KestravaPannelView::sgnOpenDoorClicked);
        emit cell(view, 0)->sgnVIClicked(id);
        emit cell(view, 0)->sgnOpenDoorClicked(id, 7);
        QCOMPARE(calls.count(), 1);
        QCOMPARE(calls.at(0).at(0).value<int64_t>(), id);
        QCOMPARE(doors.count(), 1);
        QCOMPARE(doors.at(0).at(1).value<int64_t>(), int64_t(7));
    }
};

QTEST_MAIN(tst_PanelLayout)
#include "tst_panel_layout.moc"
