/*
 * Tests the panel's device cells by building them, driving them through their setters or through
 * mouse events sent to the view's viewport, and reading back images, texts, tool tips, pixels and
 * signals. Some tests use a cell or a button on its own; those that depend on layout, hovering or
 * signals show a whole panel and look its cells up by index. A fresh host sandbox is set up around
 * each test function and data row, and the shared service table points at the device manager only
 * in between. Images are compared by name, and the names belong to the skin set at that moment, so
 * a test that picks a skin does so before it builds its panel.
 */
#include "PanelTestSupport.h"

#include <DeviceControl.h>
#include <GalleryShot.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <ShownText.h>
#include <SkinRows.h>
#include <TimerTicks.h>

#include "HostServiceTable.h"
#include "KestravaPannelView.h"
#include "VIGraphicsScene.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <memory>

using Kestrava::g_hostServiceTable;

using namespace PanelTest;
using Doors = QVector<QPair<int, bool>>;

Q_DECLARE_METATYPE(VICallStatus_e)

// A paint device that keeps the texts drawn on it and their fonts, so that a
// test reads what the operator would read rather than pixels.
class TextRecorder : public QPaintDevice
{
    // The engine claims all features so that QPainter hands it the drawing calls as they are
    // instead of emulating some of them. Shapes and pixmaps are dropped; text is the one thing
    // kept.
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            // Both lists grow together, so a text and its font share an index. fontOf depends on
            // that.
            texts.append(item.text());
            fonts.append(item.font());
        }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
        QList<QFont> fonts;
    };
    QSize m_size;
    // paintEngine() is const in QPaintDevice yet returns a pointer to a non-const engine, hence
    // mutable.
    mutable Engine m_engine;

public:
    explicit TextRecorder(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QStringList &texts() const { return m_engine.texts; }
    // Gives the font of the first drawing of exactly this text. A text that was not drawn has
    // index -1, for which value() returns a default font instead of failing, so check texts()
    // first when the difference matters.
    QFont fontOf(const QString &text) const
    {
        return m_engine.fonts.value(m_engine.texts.indexOf(text));
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // The screen's, so that texts measure as they do on screen.
            return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by devicePixelRatioFScale() to get the fractional ratio, so
            // returning the scale itself means a ratio of exactly 1. Left to the default case it
            // would be 0.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// Device cells as the operator sees and uses them: states, doors, the missed
// mark, the images of each state and the clicks that reach the page.
class tst_PanelCell : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;
    // Held as a member so that a folder made in it lasts until the test object goes, after the
    // last test has written its pictures.
    QTemporaryDir m_tmp;
    QString m_shots;

    // QVERIFY in a helper returns from the helper alone. If adding fails the test is marked as
    // failed, but the calling test function still runs on to its next line.
    void addHostDevice(int64_t id, const std::string &name)
    {
        KestravaControl::SiteDevice device;
        device.id = id;
        device.name = name;
        device.hostType = 10;
        QVERIFY(KestravaControl::addDevice(device));
    }

    // A shown panel of the given size with the records as its cells.
    std::unique_ptr<KestravaPannelView> panel(const QVector<PannelDeviceInfo> &records,
                                              const QSize &size = QSize(1000, 500))
    {
        auto view = std::make_unique<KestravaPannelView>();
        view->resize(size);
        view->SetDevices(records);
        view->show();
        // This function returns a value, so it cannot use QVERIFY, which expands to a plain
        // return. It reports a window that was not exposed in time as null, and each caller has to
        // verify the pointer before using it.
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    // An index past the end gives a null pointer, because value() returns a default element where
    // at() would assert. The pointer belongs to the scene and may be stale after the next
    // SetDevices.
    static VIPannelWidget *cell(const KestravaPannelView &view, int index)
    {
        return view.GetScene()->Pannels().value(index);
    }

    // Where a button's centre is in the graphics view's viewport.
    static QPoint viewportPoint(const KestravaPannelView &view, const QGraphicsItem *item)
    {
        return view.GetGraphicsView()->mapFromScene(item->sceneBoundingRect().center());
    }

    // The click goes to the viewport, where a graphics view receives its mouse input, and not
    // straight to the item. The scene then decides which item is hit and whether it is enabled, as
    // it does for the operator.
    static void click(const KestravaPannelView &view, const QGraphicsItem *item)
    {
        QTest::mouseClick(view.GetGraphicsView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          viewportPoint(view, item));
    }

    // The event is built by hand and sent synchronously, so it has been delivered when this
    // returns and the real cursor stays where it is. No button is held, which makes it a hover and
    // not a drag.
    static void moveMouse(const KestravaPannelView &view, const QPoint &pos)
    {
        QWidget *viewport = view.GetGraphicsView()->viewport();
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

private slots:
    void initTestCase() { m_shots = GalleryFolder(m_tmp); }

    // Qt Test calls this before every test function and before each of its data rows, so devices
    // added to the host in one row have to be added again in the next.
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        g_hostServiceTable.m_pDeviceManager = KestravaControl::deviceManager();
    }

    // Undoes init in reverse order: the table lets go of the manager first, so that it does not
    // hold the pointer while the sandbox is being torn down.
    void cleanup()
    {
        g_hostServiceTable.m_pDeviceManager = nullptr;
        m_host.reset();
    }

    // A cell registers the id type under its name, so that ids can cross
    // threads in queued signals. (First test function: no cell was built yet.)
    void registersInt64Name()
    {
        VIPannelWidget cell(QStringLiteral("x"), QStringLiteral("1"), Corvex::EM_SIPDEV_ZELK,
                            Doors{});
        // Looks the type up by its name, as a queued connection does with the argument types of a
        // signal. A name nobody registered gives UnknownType. The size check makes sure the name
        // stands for a full 8-byte integer, so that no id is shortened on its way.
        const int type = QMetaType::type("int64_t");
        QVERIFY(type != QMetaType::UnknownType);
        QCOMPARE(QMetaType::sizeOf(type), 8);
    }

    // The statuses travel as plain numbers and are cast to VICallStatus_e in the test. The middle
    // row is the one that separates the two kinds of button: an unregistered device still has
    // working doors while its call button is off.
    void callStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("doorsEnabled");
        QTest::addColumn<bool>("callEnabled");
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<QString>("icon");

        QTest::newRow("offline") << 1 << false << false << "Device Offline"
                                 << "villa_offline.png";
        QTest::newRow("unregistered") << 2 << true << false << "Unregistered"
                                      << "villa_n.png";
        QTest::newRow("ready") << 3 << true << true << "Call Ready"
                               << "villa_n.png";
    }

    // Buttons, indicator and icon follow the call status, from any earlier one.
    void callStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, doorsEnabled);
        QFETCH(bool, callEnabled);
        QFETCH(QString, indicator);
        QFETCH(QString, icon);

        // With the three data rows this covers all nine pairs of earlier and new status. For
        // example, the offline row with before = 3 starts from a cell with everything enabled, so
        // a button that is not switched off again is caught.
        for (int before : {1, 2, 3}) {
            VIPannelWidget cell(QStringLiteral("Villa"), QStringLiteral("8001"),
                                Corvex::EM_SIPDEV_VILLA, Doors{{1, false}, {2, true}});
            cell.SetCallStatus(VICallStatus_e(before));
            // Clears the missed mark, because with a mark set the call-back button is shown in
            // place of the intercom_cell button looked up below.
            cell.SetMissed(QString());
            cell.SetCallStatus(VICallStatus_e(status));

            const QStringList doors = shownDoors(&cell);
            QCOMPARE(doors.size(), 2);
            int doorButtons = 0;
            for (GraphicsButtonItem *button : buttons(&cell)) {
                const QString image = imageName(button->pixmap());
                if (image.startsWith(QLatin1String("door_"))) {
                    // Hidden buttons are checked like shown ones because they come into view later
                    // without a new call status: a closed door that opens swaps one button for
                    // another. A stale enabled state or image would then appear on the cell.
                    ++doorButtons; // hidden ones too
                    QCOMPARE(button->isEnabled(), doorsEnabled);
                    QCOMPARE(image.endsWith(QLatin1String("_d.png")), !doorsEnabled);
                }
            }
            // Two doors are shown, yet four buttons exist: each of the two places has one button
            // for the open and one for the closed door, and one of them is hidden at a time.
            QCOMPARE(doorButtons, 4);

            GraphicsButtonItem *call = visibleButton(&cell, QStringLiteral("intercom_cell"));
            QVERIFY(call);
            QCOMPARE(call->isEnabled(), callEnabled);
            QCOMPARE(imageName(call->pixmap()), callEnabled
                                                    ? QStringLiteral("intercom_cell_n.png")
                                                    : QStringLiteral("intercom_cell_d.png"));

            QList<GraphicsButtonItem *> indicators;
            for (GraphicsButtonItem *button : buttons(&cell)) {
                // The indicator is a button as well and is told apart by its image name, which
                // starts with list_. Exactly one may be visible; two would mean that the one for
                // the earlier status was left showing.
                if (button->isVisible() && imageName(button->pixmap()).startsWith("list_"))
                    indicators << button;
            }
            QCOMPARE(indicators.size(), 1);
            QCOMPARE(indicators.first()->GetText(), indicator);
            QCOMPARE(indicators.first()->toolTip(), indicator);
            QCOMPARE(imageName(indicators.first()->pixmap()),
                     status == 3 ? QStringLiteral("list_on.png") : QStringLiteral("list_off.png"));
            // The kind icon turns to its offline image for the offline status alone. An
            // unregistered device keeps the normal one, although its indicator is list_off.png.
            QCOMPARE(kindIcon(&cell), icon);
        }
    }

    // A status outside 1 to 3 leaves the cell as it was.
    void unknownStatusChangesNothing()
    {
        VIPannelWidget cell(QStringLiteral("Gate"), QStringLiteral("8001"), Corvex::EM_SIPDEV_ZELK,
                            Doors{{1, false}});
        // Unregistered is the mixed state, with doors enabled and the call disabled. A stray reset
        // that turned everything on or everything off would therefore show up in the comparison,
        // which it might not from one of the other two.
        cell.SetCallStatus(VICallStatus_Unregistered);
        cell.SetMissed(QString());
        // Writes down the image, text, enabled and visible state of every button, hidden ones
        // included, and the kind icon. The first two values go in through one arg() call, which
        // fills both in a single pass, so a percent sign in a button's text cannot be taken for a
        // place marker.
        auto look = [&cell]() {
            QStringList state;
            for (GraphicsButtonItem *button : buttons(&cell))
                state << QStringLiteral("%1 %2 %3 %4")
                             .arg(imageName(button->pixmap()), button->GetText())
                             .arg(button->isEnabled())
                             .arg(button->isVisible());
            return state << kindIcon(&cell);
        };
        const QStringList before = look();
        cell.SetCallStatus(VICallStatus_e(0));
        QCOMPARE(look(), before);
    }

    // Each door is a pair of its channel and whether it is open. An expected entry reads
    // number:state@x,y, where the number is the door's place in the list, counted from 1, and not
    // its channel: the single door with channel 3 is expected as 1:close@115,114.
    void doors_data()
    {
        QTest::addColumn<Doors>("first");
        QTest::addColumn<Doors>("then");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("none") << Doors{} << Doors{} << QStringList{};
        QTest::newRow("one closed")
            << Doors{} << Doors{{3, false}} << QStringList{"1:close@115,114"};
        QTest::newRow("one opens")
            << Doors{{3, false}} << Doors{{3, true}} << QStringList{"1:open@115,114"};
        QTest::newRow("two") << Doors{} << Doors{{1, true}, {2, false}}
                             << QStringList{"1:open@90,114", "2:close@125,114"};
        // Doors after the second are left out, even when they are the only open ones, as door 3 is
        // here.
        QTest::newRow("three draw two") << Doors{} << Doors{{1, false}, {2, false}, {3, true}}
                                        << QStringList{"1:close@90,114", "2:close@125,114"};
        // Going from two doors to one also moves the button that stays: the first door sits at x
        // 90 beside a second one and at x 115 when it is alone.
        QTest::newRow("two become one")
            << Doors{{1, true}, {2, true}} << Doors{{1, true}} << QStringList{"1:open@115,114"};
        QTest::newRow("two become none") << Doors{{1, true}, {2, true}} << Doors{} << QStringList{};
        QTest::newRow("one becomes two closed") << Doors{{1, true}} << Doors{{1, false}, {2, false}}
                                                << QStringList{"1:close@90,114", "2:close@125,114"};
    }

    // At most one button per door, placed for the number of doors.
    void doors()
    {
        QFETCH(Doors, first);
        QFETCH(Doors, then);
        QFETCH(QStringList, shown);

        VIPannelWidget cell(QStringLiteral("Gate"), QStringLiteral("8001"), Corvex::EM_SIPDEV_ZELK,
                            first);
        cell.SetCallStatus(VICallStatus_Ready);
        // The new list replaces the one given to the constructor and is not merged into it, so a
        // door missing from it has to disappear. The rows that start with doors check this.
        cell.SetDoorStatus(then);
        QCOMPARE(shownDoors(&cell), shown);
    }

    // Numbers without an icon of their own fall back to the zelk images. That covers the fence,
    // the unknown kind 8 and values outside the range such as -1 and 99, which must not be used to
    // index anything unchecked.
    void kindIcons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stem");
        QTest::newRow("zelk") << 0 << "zelk";
        QTest::newRow("brom") << 1 << "brom";
        QTest::newRow("fence") << 2 << "zelk";
        QTest::newRow("qelt") << 3 << "qelt";
        QTest::newRow("villa") << 4 << "villa";
        QTest::newRow("second confirmation") << 5 << "zelk_2nd";
        QTest::newRow("apartment") << 6 << "zelk_apartment";
        QTest::newRow("pc") << 7 << "fenn";
        QTest::newRow("unknown") << 8 << "zelk";
        QTest::newRow("negative") << -1 << "zelk";
        QTest::newRow("large") << 99 << "zelk";
    }

    void kindIcons()
    {
        QFETCH(int, kind);
        QFETCH(QString, stem);
        QCOMPARE(imageName(VIPannelWidget::GetDeviceIcon(kind, true)), stem + "_n.png");
        QCOMPARE(imageName(VIPannelWidget::GetDeviceIcon(kind, false)), stem + "_offline.png");

        // The same pair of images is checked again through a cell, which picks between them by its
        // call status: offline takes the _offline image and ready the _n image of its kind.
        VIPannelWidget cell(QStringLiteral("x"), QStringLiteral("1"), Corvex::EM_SIPDEV_TYPE(kind),
                            Doors{});
        cell.SetCallStatus(VICallStatus_Offline);
        QCOMPARE(kindIcon(&cell), stem + "_offline.png");
        cell.SetCallStatus(VICallStatus_Ready);
        QCOMPARE(kindIcon(&cell), stem + "_n.png");
    }

    // Each skin's images are read once and kept: a cell made after the skin
    // changed shows the new skin's images, a cell made before keeps its own.
    void imagesFollowTheSkin()
    {
        // Lists the kind icon first and then the visible buttons in the order the cell holds them,
        // so the expected list below depends on that order too.
        const auto cellImages = [](const VIPannelWidget *c) {
            QStringList names{kindIcon(c)};
            for (const GraphicsButtonItem *button : buttons(c)) {
                if (button->isVisible())
                    names << imageName(button->pixmap());
            }
            return names;
        };
        const QStringList expected{"zelk_n.png", "door_close_n.png", "intercom_cell_n.png",
                                   "list_on.png"};
        // The skin has to be set before the panel is built, because a cell takes its images when
        // it is made or given a new device.
        KestravaControl::setSkinVersion(QStringLiteral("DustyBlue"));
        auto dark =
            panel({record(81, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}})});
        QVERIFY(dark);
        QCOMPARE(cellImages(cell(*dark, 0)), expected);

        KestravaControl::setSkinVersion(QStringLiteral("White"));
        auto light =
            panel({record(82, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}})});
        QVERIFY(light);
        QCOMPARE(cellImages(cell(*light, 0)), expected);
        // The images differ between the skins.
        QCOMPARE(kindIcon(cell(*dark, 0)), QStringLiteral("?"));

        // The next page of the panel made before is drawn in the new skin,
        // colours included.
        dark->SetDevices(
            {record(83, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}})});
        QCOMPARE(cellImages(cell(*dark, 0)), expected);
        // This is the text colour of the White skin, the same as in the White row of looks. It
        // shows that a cell taking a new device picks up the colours along with the images.
        QCOMPARE(texts(cell(*dark, 0)).first()->defaultTextColor(), QColor(35, 38, 41));
    }

    // The mark swaps the call button for the call-back button and back.
    void missedMark()
    {
        VIPannelWidget cell(QStringLiteral("Gate"), QStringLiteral("8001"), Corvex::EM_SIPDEV_ZELK,
                            Doors{{1, false}});
        cell.SetCallStatus(VICallStatus_Ready);
        cell.SetMissed(QStringLiteral("Missed "));
        GraphicsButtonItem *callBack = visibleButton(&cell, QStringLiteral("call_back"));
        QVERIFY(callBack);
        QCOMPARE(callBack->pos(), QPointF(158, 114));
        // The mark is passed in with a trailing space and shown without it.
        QCOMPARE(callBack->GetText(), QStringLiteral("Missed"));
        QCOMPARE(callBack->toolTip(), QStringLiteral("Video Intercom"));
        QVERIFY(!visibleButton(&cell, QStringLiteral("intercom_cell")));

        // An empty string means that there is no mark. The call button then returns to its own
        // place, 32 pixels to the right of where the call-back button stood (190 against 158).
        cell.SetMissed(QString());
        GraphicsButtonItem *call = visibleButton(&cell, QStringLiteral("intercom_cell"));
        QVERIFY(call);
        QCOMPARE(call->pos(), QPointF(190, 114));
        QCOMPARE(call->toolTip(), QStringLiteral("Video Intercom"));
        QVERIFY(!visibleButton(&cell, QStringLiteral("call_back")));
    }

    // The two flags are independent of each other. A name can be wide enough to need a second line
    // and still fit the 280 pixels, in which case it wraps without being cut.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "Gate" << false << false;
        QTest::newRow("wraps") << "Building Seven North Entrance" << true << false;
        QTest::newRow("cut") << "Building Seven North Entrance Gate Station Number Twelve West"
                             << true << true;
        QTest::newRow("markup stays text") << "<b>Gate</b>" << false << false;
    }

    // A name wraps within 150 pixels after being cut at 280; the tooltip keeps it whole.
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, wraps);
        QFETCH(bool, elided);

        VIPannelWidget cell(name, QStringLiteral("8001"), Corvex::EM_SIPDEV_ZELK, Doors{});
        const QList<QGraphicsTextItem *> items = texts(&cell);
        QCOMPARE(items.size(), 2);
        QGraphicsTextItem *nameItem = items.first();
        QCOMPARE(nameItem->pos(), QPointF(77, 10));
        QCOMPARE(items.last()->pos(), QPointF(77, 50));
        QCOMPARE(items.last()->toPlainText(), QStringLiteral("8001"));
        // The tool tip is compared as the text a reader would see, because a name with markup
        // characters may be stored in an escaped form. A name such as Renamed, further down, has
        // nothing to escape and is compared directly.
        QCOMPARE(shownText(nameItem->toolTip()), name);
        const QString shown = nameItem->toPlainText();
        QCOMPARE(shown.endsWith(QChar(0x2026)), elided);
        QCOMPARE(shown == name, !elided);
        QVERIFY(QFontMetrics(nameItem->font()).horizontalAdvance(shown) <= 280);
        const qreal lineHeight = QFontMetricsF(nameItem->font()).lineSpacing();
        // The 8 stands for the default margin of a text document, 4 pixels above and 4 below. With
        // lines of 16 pixels one line makes 24, two make 40 and the limit is 32, so the test tells
        // one line from two without depending on the exact font.
        QCOMPARE(nameItem->document()->size().height() > 1.5 * lineHeight + 8, wraps);

        cell.SetDeviceName(QStringLiteral("Renamed"));
        QCOMPARE(nameItem->toPlainText(), QStringLiteral("Renamed"));
        QCOMPARE(nameItem->toolTip(), QStringLiteral("Renamed"));
    }

    void toolTipsShowOutsideTextAsWritten_data()
    {
        // Qt shows a tool tip that looks like markup as rich text, so each row has characters that
        // would vanish or change if passed on unescaped. In the escaped row the reader must see
        // the entities themselves, Gate &lt;7&gt;, and not Gate <7>.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::newRow("bold") << "<b>Exit</b>"
                              << "8001";
        QTest::newRow("image") << "<img src=\"/etc/hostname\">"
                               << "<img src=\"/etc/hostname\">";
        QTest::newRow("escaped") << "Gate &lt;7&gt;"
                                 << "&lt;b&gt;";
        QTest::newRow("plain") << "Gate & Co"
                               << "8001";
    }

    // Hovering a cell's name or second line shows it in a tool tip as written.
    void toolTipsShowOutsideTextAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        addHostDevice(301, name.toStdString()); // the cell shows the host's name
        PannelDeviceInfo info = record(301, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK);
        info.qstrDevName = name;
        info.qstrDevNum = number;
        auto view = panel({info});
        QVERIFY(view);
        const QList<QGraphicsTextItem *> items = texts(cell(*view, 0));
        QCOMPARE(items.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The tip of the previous item has to be gone before the next hover. Otherwise
            // isVisible() below could be true because of the old tip, and the second pass would
            // prove nothing.
            HideToolTipNow();
            QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
            QWidget *viewport = view->GetGraphicsView()->viewport();
            // A point 4 pixels in from the item's top left corner lies inside it however short the
            // text is. The centre of a wide item could fall on empty space beside a short one.
            const QPoint at =
                view->GetGraphicsView()->mapFromScene(items.at(i)->mapToScene(QPointF(4, 4)));
            // Sending the help event directly skips the delay Qt waits before showing a tip, so
            // the tip can be checked straight after the call.
            QHelpEvent hover(QEvent::ToolTip, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &hover);
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(shownText(QToolTip::text()), i == 0 ? name : number);
        }
        // Takes the last tip down so that it is not still on the screen when the next row or test
        // begins.
        QToolTip::hideText();
    }

    // A label wider than 60 pixels is cut with an ellipsis, not drawn at length.
    void longLabelElided()
    {
        // These pixmaps are not filled, so their contents are undefined. That does no harm here,
        // as the scan below ignores the first 16 columns, where the image is drawn.
        const QPixmap blank(16, 16);
        GraphicsButtonItem button(blank, blank, blank, blank, QStringLiteral("Device Offline"));
        QImage canvas(200, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        QFont large = painter.font();
        // At 24 pixels the label is far wider than its 60, and the canvas of 200 leaves room for
        // the excess to show. With a small font the label might fit, and the test would pass
        // without any cutting.
        large.setPixelSize(24);
        painter.setFont(large);
        QStyleOptionGraphicsItem option;
        button.paint(&painter, &option);
        painter.end();

        int rightmost = -1;
        for (int x = 0; x < canvas.width(); ++x)
            for (int y = 0; y < canvas.height(); ++y)
                if (x >= 16 && qAlpha(canvas.pixel(x, y)) > 0)
                    rightmost = qMax(rightmost, x);
        // Without this lower limit a label that was not drawn at all would pass, since rightmost
        // would still be -1 and so below the upper limit.
        QVERIFY2(rightmost > 20, "the label is drawn");
        // The image takes 16 pixels and the label may take 60, which makes 76; the limit of 81
        // leaves 5 more for the space around the label.
        QVERIFY2(rightmost <= 81, qPrintable(QString::number(rightmost)));
    }

    // The missed mark changes which button places the call, not whether it may: each status has
    // the same two results with the mark and without it.
    void clicks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("missed");
        QTest::addColumn<bool>("doorWorks");
        QTest::addColumn<bool>("callWorks");
        QTest::newRow("ready") << 3 << QString() << true << true;
        QTest::newRow("ready, missed") << 3 << "Missed " << true << true;
        QTest::newRow("unregistered") << 2 << QString() << true << false;
        QTest::newRow("offline") << 1 << QString() << false << false;
        QTest::newRow("offline, missed") << 1 << "Missed " << false << false;
    }

    // Mouse clicks in the panel reach the page's signals with the device's
    // whole 64-bit id and the door's channel, and only from enabled buttons.
    // The status of a cell is drawn at the font the panel paints with and
    // cut to its 60 pixels beside the indicator with an ellipsis, in both
    // skins; a label that fits is drawn whole.
    void statusLabelsCutToTheirRoom_data() { AddSkinRows(); }

    void statusLabelsCutToTheirRoom()
    {
        QFETCH(QString, skin);
        KestravaControl::setSkinVersion(skin);
        auto view = panel(
            {record(201, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}, {2, true}}),
             record(202, VICallStatus_Unregistered, Corvex::EM_SIPDEV_ZELK,
                    Doors{{1, false}, {2, true}}),
             record(203, VICallStatus_Offline, Corvex::EM_SIPDEV_ZELK,
                    Doors{{1, false}, {2, true}})});
        QVERIFY(view);
        QWidget *viewport = view->GetGraphicsView()->viewport();
        TextRecorder recorder(viewport->size());
        // Renders the viewport, scene included, into the recorder, so the strings arrive after the
        // buttons have cut them and in the font actually used.
        viewport->render(&recorder);

        // The metrics are made for the recorder, so the widths are worked out at the same
        // resolution as the recorded drawing.
        const QFontMetrics metrics(viewport->font(), &recorder);
        for (const char *status : {"Call Ready", "Unregistered", "Device Offline"}) {
            const QString text = QCoreApplication::translate("VIPannelWidget", status);
            // The expected text comes from the same kind of cut the label should get: ellipsis on
            // the right, 60 pixels, mnemonics considered. No shortened string is written down
            // here, so the test holds for whatever font the platform supplies.
            const QString shown =
                metrics.elidedText(text, Qt::ElideRight, 60, Qt::TextShowMnemonic);
            QVERIFY2(recorder.texts().contains(shown),
                     qPrintable(shown + " in " + recorder.texts().join('|')));
            // A QFont has either a pixel size or a point size, and the one that was not set reads
            // -1. Comparing both works whichever way the viewport's font was given.
            QCOMPARE(recorder.fontOf(shown).pixelSize(), viewport->font().pixelSize());
            QCOMPARE(recorder.fontOf(shown).pointSizeF(), viewport->font().pointSizeF());
            QVERIFY(metrics.horizontalAdvance(shown) <= 60);
        }
        // The panel's font leaves "Device Offline" too wide: it is cut.
        const QString offline = QCoreApplication::translate("VIPannelWidget", "Device Offline");
        // Makes sure that at least one label really needs cutting. If all three fitted, the loop
        // above would pass without an ellipsis ever being drawn.
        QVERIFY(metrics.horizontalAdvance(offline) > 60);
        QVERIFY(!recorder.texts().contains(offline));
        QCOMPARE(recorder.fontOf(QStringLiteral("1")).pixelSize(), viewport->font().pixelSize());
    }

    void clicks()
    {
        QFETCH(int, status);
        QFETCH(QString, missed);
        QFETCH(bool, doorWorks);
        QFETCH(bool, callWorks);

        // The id is 8589934599, which needs more than 32 bits. Squeezed through a 32-bit integer
        // anywhere between the cell and the signal it would come out as 7.
        const int64_t id = (int64_t(1) << 33) + 7;
        // The cell under test comes second, so a click that reported the first device instead of
        // the one clicked would give id 5 and fail.
        auto view = panel({record(5, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK),
                           record(id, VICallStatus_e(status), Corvex::EM_SIPDEV_ZELK,
                                  Doors{{4, false}, {9, true}}, missed)});
        QVERIFY(view);
        QSignalSpy doors(view.get(), &KestravaPannelView::sgnOpenDoorClicked);
        QSignalSpy calls(view.get(), &KestravaPannelView::sgnVIClicked);
        VIPannelWidget *target = cell(*view, 1);
        QCOMPARE(target->GetDevUniqueID(), id);

        // Buttons are found by the number drawn on them, which is the door's place in the list.
        // Number 2 belongs to channel 9 and number 1 to channel 4, and the signal has to carry the
        // channel.
        GraphicsButtonItem *door2 = visibleButton(target, QStringLiteral("door_open"), "2");
        QVERIFY(door2);
        click(*view, door2);
        GraphicsButtonItem *door1 = visibleButton(target, QStringLiteral("door_close"), "1");
        QVERIFY(door1);
        click(*view, door1);
        GraphicsButtonItem *call =
            visibleButton(target, missed.isEmpty() ? QStringLiteral("intercom_cell")
                                                   : QStringLiteral("call_back"));
        QVERIFY(call);
        click(*view, call);

        if (doorWorks) {
            // Door 2 was clicked first, so the first signal holds channel 9 and the second channel
            // 4. A fixed order of doors, independent of the clicks, would be noticed.
            QCOMPARE(doors.count(), 2);
            QCOMPARE(doors.at(0).at(0).value<int64_t>(), id);
            QCOMPARE(doors.at(0).at(1).value<int64_t>(), int64_t(9));
            QCOMPARE(doors.at(1).at(0).value<int64_t>(), id);
            QCOMPARE(doors.at(1).at(1).value<int64_t>(), int64_t(4));
        } else {
            // The clicks were sent all the same. A disabled button has to swallow them without any
            // signal reaching the page.
            QCOMPARE(doors.count(), 0);
        }
        if (callWorks) {
            QCOMPARE(calls.count(), 1);
            QCOMPARE(calls.at(0).at(0).value<int64_t>(), id);
        } else {
            QCOMPARE(calls.count(), 0);
        }
    }

    // Door data that is not a door pair reports channel 0.
    void unreadableDoorData()
    {
        auto view =
            panel({record(12, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{6, true}})});
        QVERIFY(view);
        QSignalSpy doors(view.get(), &KestravaPannelView::sgnOpenDoorClicked);
        GraphicsButtonItem *door = visibleButton(cell(*view, 0), QStringLiteral("door_open"));
        QVERIFY(door);
        // Replaces the door pair the button keeps under this key with a string, which cannot be
        // converted to a pair. The click is still reported for device 12, but its channel becomes
        // 0 instead of 6.
        door->setData(0x10000, QStringLiteral("not a door"));
        click(*view, door);
        QCOMPARE(doors.count(), 1);
        QCOMPARE(doors.at(0).at(0).value<int64_t>(), int64_t(12));
        QCOMPARE(doors.at(0).at(1).value<int64_t>(), int64_t(0));
    }

    void rebuildInsideClick_data()
    {
        QTest::addColumn<bool>("door");
        QTest::newRow("call") << false;
        QTest::newRow("door") << true;
    }

    // The page may replace the cells while it handles a click (a nested
    // event loop of the call set-up, a message box); the clicked button is
    // then gone and the panel carries on.
    void rebuildInsideClick()
    {
        QFETCH(bool, door);
        auto view = panel({record(21, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, true}}),
                           record(22, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK)});
        QVERIFY(view);
        KestravaPannelView *pannel = view.get();
        // SetDevices runs while the click is still being handled, since all objects live in one
        // thread and the connection is therefore direct. Once the click returns, the code in the
        // cell and button has to do without anything the rebuild took away.
        auto rebuild = [pannel]() {
            pannel->SetDevices({record(23, VICallStatus_Ready, Corvex::EM_SIPDEV_VILLA)});
        };
        connect(pannel, &KestravaPannelView::sgnVIClicked, pannel, rebuild);
        connect(pannel, &KestravaPannelView::sgnOpenDoorClicked, pannel, rebuild);
        // The spies are connected after the rebuild, and direct connections run in the order they
        // were made. Their counts thus also show that the signal went on to its remaining
        // receivers after the cells had been replaced.
        QSignalSpy calls(pannel, &KestravaPannelView::sgnVIClicked);
        QSignalSpy doors(pannel, &KestravaPannelView::sgnOpenDoorClicked);

        GraphicsButtonItem *button = visibleButton(
            cell(*view, 0), door ? QStringLiteral("door_open") : QStringLiteral("intercom_cell"));
        QVERIFY(button);
        // The button pointer must not be used after this line. Everything below looks the cell and
        // its button up again.
        click(*view, button);
        QCOMPARE(calls.count() + doors.count(), 1);
        QCOMPARE(view->GetScene()->Pannels().size(), 1);
        QCOMPARE(cell(*view, 0)->GetDevUniqueID(), int64_t(23));

        // The new cell works as any other.
        GraphicsButtonItem *call = visibleButton(cell(*view, 0), QStringLiteral("intercom_cell"));
        QVERIFY(call);
        click(*view, call);
        // This second click is a call in both rows. In the call row the first click was a call
        // too, which makes 2; in the door row it went to the other signal, which leaves 1.
        QCOMPARE(calls.count(), door ? 1 : 2);
    }

    // Hovering an enabled button shows its hover image; a disabled one keeps
    // its disabled image; the cell's border lights up under the mouse.
    void hover()
    {
        auto view =
            panel({record(31, VICallStatus_Unregistered, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}}),
                   record(32, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK)});
        QVERIFY(view);
        VIPannelWidget *target = cell(*view, 0);
        GraphicsButtonItem *door = visibleButton(target, QStringLiteral("door_close"));
        GraphicsButtonItem *call = visibleButton(target, QStringLiteral("intercom_cell"));
        // The device is unregistered, so this one cell offers both cases: an enabled door button
        // and a disabled call button.
        QVERIFY(door && call);

        moveMouse(*view, viewportPoint(*view, door));
        QTRY_COMPARE_WITH_TIMEOUT(imageName(door->pixmap()), QStringLiteral("door_close_h.png"),
                                  2000);
        moveMouse(*view, viewportPoint(*view, call));
        QTRY_COMPARE_WITH_TIMEOUT(imageName(door->pixmap()), QStringLiteral("door_close_n.png"),
                                  2000);
        QCOMPARE(imageName(call->pixmap()), QStringLiteral("intercom_cell_d.png"));

        // The second cell is not selected; its border lights up while hovered.
        VIPannelWidget *other = cell(*view, 1);
        // A selected cell already has the lit border colour, as the looks test shows for the first
        // cell. The hover could not be told from the selection there, so an unselected cell is
        // used.
        QVERIFY(!other->isSelected());
        const QPoint inside =
            view->GetGraphicsView()->mapFromScene(other->mapToScene(QPointF(120, 80)));
        // Cells are 240 by 144, so this point is on the left border at half height, away from the
        // corners. The point the mouse goes to is well inside the cell and away from the border
        // being read.
        const QPoint edge =
            view->GetGraphicsView()->mapFromScene(other->mapToScene(QPointF(0, 72)));
        // These two are the border and selection colours of the DustyBlue row in looks. The test
        // sets no skin and so expects that one to be in force when it starts.
        const QColor border = QColor(24, 26, 28);
        const QColor lit = QColor(78, 121, 165);
        auto edgeColour = [&view, edge]() {
            return view->GetGraphicsView()->viewport()->grab().toImage().pixelColor(edge);
        };
        QCOMPARE(edgeColour(), border);
        moveMouse(*view, inside);
        QTRY_COMPARE_WITH_TIMEOUT(edgeColour(), lit, 2000);
    }

    void hiddenWhileHovered_data()
    {
        QTest::addColumn<bool>("door");
        QTest::newRow("door opens and closes") << true;
        QTest::newRow("missed mark cleared and set") << false;
    }

    // A button hidden under the mouse (the door it opened is now open, the
    // call-back it placed cleared the mark) comes back without its hover look.
    void hiddenWhileHovered()
    {
        QFETCH(bool, door);
        auto view = panel(
            {record(41, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}}, "Missed ")});
        QVERIFY(view);
        VIPannelWidget *target = cell(*view, 0);
        const QString stem = door ? QStringLiteral("door_close") : QStringLiteral("call_back");
        GraphicsButtonItem *button = visibleButton(target, stem);
        QVERIFY(button);
        moveMouse(*view, viewportPoint(*view, button));
        QTRY_COMPARE_WITH_TIMEOUT(imageName(button->pixmap()), stem + "_h.png", 2000);

        if (door)
            view->onVIDoorStateChanage(41, Doors{{1, true}});
        else
            view->ClearAllMissed();
        // The button is hidden while the mouse still rests on it, which is the case that matters:
        // it had its hover image at the moment it went.
        QVERIFY(!button->isVisible());
        // The mouse moves away while the button is hidden, so nothing hovers it when it returns
        // and the normal image is the only right one.
        moveMouse(*view, QPoint(5, 5));
        if (door)
            view->onVIDoorStateChanage(41, Doors{{1, false}});
        else
            view->SetMissed(41, QStringLiteral("Missed "));
        // The same button object has to come back, not a new one. A new button would have no hover
        // look to lose, and the check after this would prove nothing.
        QCOMPARE(visibleButton(target, stem), button);
        QCOMPARE(imageName(button->pixmap()), stem + "_n.png");
    }

    // What the scene shows in the rectangle, in scene coordinates, over a
    // plain background.
    static QImage sceneShot(const KestravaPannelView &view, const QRectF &rect)
    {
        QImage image(rect.size().toSize(), QImage::Format_ARGB32);
        // Magenta fills whatever the scene leaves unpainted, so a part missing from one of two
        // compared pictures shows up as a difference and does not pass as random memory.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        view.GetScene()->render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
        return image;
    }

    void reusedCellHoversAsANewOne_data() { AddSkinRows(); }

    // The page changes under a resting mouse: the reused cell under it
    // answers the next mouse move as a new cell does, its button lit.
    void reusedCellHoversAsANewOne()
    {
        QFETCH(QString, skin);
        KestravaControl::setSkinVersion(skin);
        // The two lists differ in kind and door in the first cell, so leftovers of the old device
        // in a reused cell would be visible in the picture comparison at the end.
        const QVector<PannelDeviceInfo> first = {
            record(51, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}}),
            record(52, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK)};
        const QVector<PannelDeviceInfo> second = {
            record(61, VICallStatus_Ready, Corvex::EM_SIPDEV_VILLA, Doors{{2, false}}),
            record(62, VICallStatus_Ready, Corvex::EM_SIPDEV_BROM)};
        auto view = panel(first);
        QVERIFY(view);
        VIPannelWidget *target = cell(*view, 0);
        GraphicsButtonItem *call = visibleButton(target, QStringLiteral("intercom_cell"));
        QVERIFY(call);
        const QPoint at = viewportPoint(*view, call);
        moveMouse(*view, at);
        QTRY_COMPARE_WITH_TIMEOUT(imageName(call->pixmap()), QStringLiteral("intercom_cell_h.png"),
                                  2000);

        view->SetDevices(second);
        // Confirms that the cell really was reused. If the panel built a new one, the call pointer
        // taken earlier would be stale and the comparison with a new cell would say nothing.
        QCOMPARE(cell(*view, 0), target);
        // One pixel further is still on the button but is a different position, so this is a real
        // move. It is the first mouse event the cell gets after taking its new device.
        moveMouse(*view, at + QPoint(1, 0));

        // The reference panel goes through the same steps from an empty start: the mouse rests at
        // the same point, the list is set, and the mouse moves by one pixel. The cell there is
        // certain to be new.
        auto fresh = panel({});
        QVERIFY(fresh);
        moveMouse(*fresh, at);
        fresh->SetDevices(second);
        moveMouse(*fresh, at + QPoint(1, 0));
        GraphicsButtonItem *newCall =
            visibleButton(cell(*fresh, 0), QStringLiteral("intercom_cell"));
        QVERIFY(newCall);
        QTRY_COMPARE_WITH_TIMEOUT(imageName(newCall->pixmap()),
                                  QStringLiteral("intercom_cell_h.png"), 2000);
        QCOMPARE(imageName(call->pixmap()), imageName(newCall->pixmap()));
        const QRectF area = target->sceneBoundingRect();
        // Both cells must lie at the same place in their scenes, because the pictures below are
        // taken from one shared rectangle.
        QCOMPARE(cell(*fresh, 0)->sceneBoundingRect(), area);
        QCOMPARE(sceneShot(*view, area), sceneShot(*fresh, area));

        // And it lets go as a new one does.
        moveMouse(*view, QPoint(5, 5));
        QTRY_COMPARE_WITH_TIMEOUT(imageName(call->pixmap()), QStringLiteral("intercom_cell_n.png"),
                                  2000);
    }

    void reusedCellInANarrowViewStartsAsANewOne_data() { AddSkinRows(); }

    // A view narrower than 280 lays nothing out: the cells of a new list
    // stay where the scene put them, reused ones as new ones.
    void reusedCellInANarrowViewStartsAsANewOne()
    {
        QFETCH(QString, skin);
        KestravaControl::setSkinVersion(skin);
        const QVector<PannelDeviceInfo> second = {
            record(71, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, true}}),
            record(72, VICallStatus_Offline, Corvex::EM_SIPDEV_QELT)};
        auto view = panel({record(81, VICallStatus_Unregistered, Corvex::EM_SIPDEV_VILLA),
                           record(82, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK)});
        QVERIFY(view);
        const QVector<VIPannelWidget *> before = view->GetScene()->Pannels();
        // 279 is the widest view that still lays nothing out, one pixel below the limit. The
        // resize comes before the new list, so the cells take their new devices without a layout
        // following.
        view->resize(279, 500);
        view->SetDevices(second);
        // The same pointers in the same order show that both cells were reused, which makes the
        // comparison with the new cells below meaningful.
        QCOMPARE(view->GetScene()->Pannels(), before);

        auto fresh = panel({}, QSize(279, 500));
        QVERIFY(fresh);
        fresh->SetDevices(second);
        // A new cell takes its size once the scene has polished it.
        QTRY_VERIFY_WITH_TIMEOUT(!cell(*fresh, 0)->geometry().isEmpty(), 2000);
        for (int i = 0; i < second.size(); ++i)
            QCOMPARE(cell(*view, i)->geometry(), cell(*fresh, i)->geometry());
        QVERIFY(!cell(*view, 0)->geometry().isEmpty());
        // The size of one cell at the scene's origin. A reused cell left at its place from the
        // earlier, wider layout would give a different picture here.
        const QRectF area(0, 0, 240, 144);
        QCOMPARE(sceneShot(*view, area), sceneShot(*fresh, area));
    }

    void looks_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("selected");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("label");
        QTest::newRow("DustyBlue")
            << "DustyBlue" << QColor(42, 46, 51) << QColor(24, 26, 28) << QColor(78, 121, 165)
            << QColor(238, 238, 238) << QColor(238, 238, 238);
        QTest::newRow("White") << "White" << QColor(255, 255, 255) << QColor(197, 197, 197)
                               << QColor(53, 152, 219) << QColor(35, 38, 41) << QColor(0, 0, 0);
    }

    // Every state side by side in both skins; the PNGs land in
    // KESTRAVA_GALLERY_DIR when it is set.
    void looks()
    {
        QFETCH(QString, skin);
        QFETCH(QColor, background);
        QFETCH(QColor, border);
        QFETCH(QColor, selected);
        QFETCH(QColor, text);
        QFETCH(QColor, label);
        KestravaControl::setSkinVersion(skin);
        // Devices 101 to 107 are known to the host and their cells show the host's names. 108 and
        // -1 are not added, which is how the cell for 108 comes to show Unknown at the end of the
        // test.
        addHostDevice(101, "Main Gate");
        addHostDevice(102, "Garden Villa 3");
        addHostDevice(103, "Building 7 North Entrance Station");
        addHostDevice(104, "Lobby Second Confirmation");
        addHostDevice(105, "Guard Room");
        addHostDevice(106, "Apartment 12-0304");
        addHostDevice(107, "Fence East");

        auto view = panel(
            {record(101, VICallStatus_Ready, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}, {2, true}}),
             record(102, VICallStatus_Ready, Corvex::EM_SIPDEV_VILLA, Doors{{1, true}}),
             record(103, VICallStatus_Offline, Corvex::EM_SIPDEV_ZELK, Doors{{1, false}}),
             record(104, VICallStatus_Unregistered, Corvex::EM_SIPDEV_SECOND_CONFIRM,
                    Doors{{1, false}}),
             record(105, VICallStatus_Ready, Corvex::EM_SIPDEV_BROM, Doors{}, "Missed "),
             record(106, VICallStatus_Ready, Corvex::EM_SIPDEV_APARTMENT_ZELK,
                    Doors{{1, false}, {2, false}}, "Missed "),
             record(107, VICallStatus_Offline, Corvex::EM_SIPDEV_FENCE, Doors{{1, false}}),
             record(108, VICallStatus_Ready, Corvex::EM_SIPDEV_QELT),
             record(-1, VICallStatus_Ready, Corvex::EM_SIPDEV_FENN)},
            QSize(1040, 540));
        QVERIFY(view);
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        const QImage shot = view->grab().toImage();
        QVERIFY(shot.save(QStringLiteral("%1/%2_panel.png").arg(m_shots, skin)));

        const QImage scene = view->GetGraphicsView()->viewport()->grab().toImage();
        // Reads the colour at a point given in a cell's own coordinates. The result is used
        // directly as a pixel position in the grabbed image, which needs a device pixel ratio of
        // 1.
        auto at = [&view, &scene](int index, const QPointF &p) {
            const QPoint v =
                view->GetGraphicsView()->mapFromScene(cell(*view, index)->mapToScene(p));
            return scene.pixelColor(v);
        };
        QCOMPARE(at(1, QPointF(230, 90)), background);
        QCOMPARE(at(1, QPointF(0, 72)), border);
        // No cell was clicked, so this also shows that the first cell of a new list starts out
        // selected while the second has the plain border.
        QCOMPARE(at(0, QPointF(0, 72)), selected);
        // This point lies below the two texts and above the button row, which begins at y 114, and
        // has a colour of its own in each skin.
        QCOMPARE(at(0, QPointF(120, 102)),
                 skin == "White" ? QColor(204, 204, 204) : QColor(69, 69, 69));
        QCOMPARE(texts(cell(*view, 0)).first()->defaultTextColor(), text);
        // The indicator's label, right of its image, in the label colour.
        // Its strokes reach the colour up to the smoothing of a small font.
        int nearest = 255;
        for (int x = 32; x < 88; ++x)
            for (int y = 114; y < 132; ++y) {
                const QColor c = at(0, QPointF(x, y));
                // For each pixel the largest difference over the three channels counts, and the
                // smallest such value is kept. Against a label of 238, 238, 238 a pixel of 220,
                // 225, 230 differs by 18, 13 and 8, so it scores 18 and is within the limit of 24.
                nearest = qMin(nearest, qMax(qAbs(c.red() - label.red()),
                                             qMax(qAbs(c.green() - label.green()),
                                                  qAbs(c.blue() - label.blue()))));
            }
        QVERIFY2(nearest <= 24, qPrintable(QString::number(nearest)));
        QCOMPARE(texts(cell(*view, 1)).first()->toPlainText(), QStringLiteral("Garden Villa 3"));
        QCOMPARE(texts(cell(*view, 7)).first()->toPlainText(), QStringLiteral("Unknown"));
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs the private slots in the order
// they are declared. The moc output is included at the end because the Q_OBJECT class is defined
// in a source file and has to be complete by then.
QTEST_MAIN(tst_PanelCell)
#include "tst_panel_cell.moc"
