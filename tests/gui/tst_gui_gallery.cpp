// Renders the host toolkit's widgets offscreen, in both skins, so that a
// reviewer can look at them: set KESTRAVA_GALLERY_DIR to a folder and the
// PNGs land there (<skin>_<widget>.png); without it they go to a temporary
// folder and only their rendering is checked.
#include <DataControl.h>
#include <DeviceControl.h>
#include <GalleryShot.h>
#include <GuiControl.h>
#include <HostSandbox.h>
#include <MediaControl.h>
#include <PluginHostControl.h>
#include <SkinRows.h>

#include <KvGUI/KvComboBox.h>
#include <KvGUI/KvDialog.h>
#include <KvGUI/KvMessageBox.h>
#include <KvGUI/KvSkin.h>
#include <KvGUI/KvTableView.h>
#include <KvPluginAPI/IOrvanManager.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VideoIntercomTreeModelEx.h>
#include <UICommonMdl/CCheckComboBox.h>
#include <UICommonMdl/CommonFun.h>
#include <media/QMiniLocalRecordPlayer.h>
#include <media/QRealPlayCtrl.h>
#include <media/QVizoPicWidget.h>
#include <system/PixmapButtonEx.h>
#include <system/QPageComponent.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// Each skin is one data row that runs gallery() from top to bottom, scene after scene. A scene
// sits in a block of its own, so its widgets are gone before the next one starts. A failed check
// in gallery() ends the row, and the scenes after it are not shot for that skin.
class tst_GuiGallery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Set once in initTestCase(). The temporary folder is a member as well, so it outlasts both
    // skin rows and goes with the test object.
    QString m_out;
    std::unique_ptr<HostSandbox> m_host;

    // Asks the toolkit and not the data row, so the file names carry the skin that is in force.
    // Inside gallery() a local of the same name hides this function.
    QString skin() const { return KvGUI::GetSkinVersion(); }

    // The name has to be unique within a skin, or a later picture would replace an earlier one:
    // "tree" becomes <skin>_tree.png.
    void shoot(QWidget *widget, const QString &name)
    {
        SaveGalleryShot(widget, QStringLiteral("%1/%2_%3.png").arg(m_out, skin(), name));
    }

    // A page-like container styled with the module's sheet, as the page is.
    std::unique_ptr<QWidget> page(const QSize &size)
    {
        auto widget = std::make_unique<QWidget>();
        widget->setObjectName(QStringLiteral("wgtContainer"));
        UICommonMdl::CommonFun::SetStyleSheet(widget.get(), QString(), QString(),
                                              QStringLiteral("Kestrava"));
        widget->resize(size);
        return widget;
    }

    // Fills the sandbox with six devices and the buildings they belong to, which the tree scene
    // shows later. A failed QVERIFY here, or in the lambda below, leaves only that function, so
    // gallery() would go on with a partial site and the failure recorded.
    void buildSite()
    {
        const struct
        {
            int64_t id;
            const char *name;
            int kind;
            bool online;
        } devices[] = {{11, "Main Gate", 0, true},        {12, "Villa 3 Front", 4, true},
                       {13, "Flat 101 Monitor", 1, true}, {14, "North Fence", 2, false},
                       {15, "Guard Room", 3, true},       {16, "Lobby 2nd Door", 5, true}};
        for (const auto &d : devices) {
            KestravaControl::SiteDevice device;
            device.id = d.id;
            device.name = d.name;
            // Kinds 1 and 3, the devices 13 and 15, get host type 0; the other four get 10.
            device.hostType = d.kind == 1 || d.kind == 3 ? 0 : 10;
            device.online = d.online;
            QVERIFY(KestravaControl::addDevice(device));
            TarvelModel::VIDevNumInfo row;
            // The same id goes into the host device and into its row here, which ties the two
            // together. The number is derived from it: device 11 gets "8011" and device 14 gets
            // "8014", the same numbers the device cells are drawn with further down.
            row.nDevUniqueID = d.id;
            row.strSipNum = std::to_string(8000 + d.id);
            row.strDevName = d.name;
            row.emDevType = static_cast<Corvex::EM_SIPDEV_TYPE>(d.kind);
            QVERIFY(KestravaControl::addSipDeviceRow(row));
        }
        // The parents are added before their children, and the level is one more than the
        // parent's. The root has parent 0 and level 0.
        auto building = [](int64_t id, int64_t parent, int level, const char *name,
                           std::vector<int64_t> ids) {
            TarvelModel::VIBuildingInfo b;
            b.nBuildingID = id;
            b.nParentID = parent;
            b.level = level;
            b.strName = name;
            b.vecDevUniqueIDs = std::move(ids);
            QVERIFY(KestravaControl::addBuilding(b));
        };
        // The result is Riverside Park with Building 1 and Villas below it, and Unit 1 below
        // Building 1. Each of the six devices is listed in exactly one of them.
        building(1, 0, 0, "Riverside Park", {11, 15});
        building(2, 1, 1, "Building 1", {16});
        building(3, 2, 2, "Unit 1", {13});
        building(4, 1, 1, "Villas", {12, 14});
    }

private slots:
    void initTestCase() { m_out = GalleryFolder(m_tmp); }

    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        // Pictures at a fast pace: the scenes wait on picture counts, not on time.
        KestravaControl::setFirstFrameDelay(1);
        KestravaControl::setFrameInterval(10);
    }
    void cleanup() { m_host.reset(); }

    void gallery_data() { AddSkinRows(); }

    void gallery()
    {
        QFETCH(QString, skin);
        // Set before anything is built, since widgets, image paths and file names below all go by
        // the skin. The site has to be there before the tree scene reads it.
        KestravaControl::setSkinVersion(skin);
        buildSite();

        // Live video in a host dialog.
        {
            // On the stack of this block; the video control and the layout belong to its central
            // widget and are deleted with it.
            KvGUI::KvDialog dialog(nullptr, 1);
            dialog.SetTitle(QStringLiteral("Talking to: Main Gate"));
            auto *video = new QRealPlayCtrl(dialog.GetCentralWidget());
            auto *layout = new QVBoxLayout(dialog.GetCentralWidget());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(video);
            dialog.GetCentralWidget()->setFixedSize(640, 360);
            dialog.show();
            video->setWndText(-1, QStringLiteral("Call waiting..."));
            shoot(&dialog, QStringLiteral("realplay_waiting"));
            // Made before the video opens, so that the first picture cannot come before anyone
            // listens. The same spy serves all three openings: wait() returns for a signal that
            // arrives while it runs, not for one counted earlier.
            QSignalSpy first(video, &QRealPlayCtrl::sgnFirstIFrameOccur);
            QCOMPARE(video->OpenVideo(1, "11$1$0$0", 1, -1, true, false, true, -1, -1, true), 0);
            QVERIFY(first.wait(3000));
            QTRY_VERIFY_WITH_TIMEOUT(KestravaControl::realPlayState(video).framesShown >= 2, 3000);
            shoot(&dialog, QStringLiteral("realplay_live"));
            // A talk: the microphone runs and received audio plays. The speaker
            // mark shows audio received since the last picture, so the talk is
            // shot at a slow pace, right after the first picture that saw it.
            QCOMPARE(video->CloseAllWnd(), 0);
            KestravaControl::setFrameInterval(1000);
            // The callback drops whatever the microphone delivers; for the picture the talk only
            // has to be running.
            QCOMPARE(video->StartAudioCodec(
                         -1, [](char *, unsigned long, void *) {}, nullptr),
                     0);
            // Silence, fed in before the video opens, so that the first picture already has
            // received audio behind it and draws the speaker mark. Fed after that picture, the
            // mark would have to wait a whole second for the next one.
            char audio[320] = {};
            for (int i = 0; i < 5; ++i)
                video->DecodeAudioData(-1, audio, sizeof audio);
            QCOMPARE(video->OpenVideo(1, "11$1$0$0", 1, -1, true, false, true, -1, -1, true), 0);
            QVERIFY(first.wait(3000));
            shoot(&dialog, QStringLiteral("realplay_talk"));
            QCOMPARE(video->StopAudioCodec(-1), 0);
            // A recording of a few pictures, at the fast pace again.
            QCOMPARE(video->CloseAllWnd(), 0);
            // The recording below waits for five more pictures. At 1000 ms each that would take
            // about five seconds and run into the 3000 ms limit; at 10 ms it takes about 50 ms.
            KestravaControl::setFrameInterval(10);
            QCOMPARE(video->OpenVideo(1, "11$1$0$0", 1, -1, true, false, true, -1, -1, true), 0);
            QVERIFY(first.wait(3000));
            // Declared before the player that reads from it, so the player is destroyed first and
            // the record is not removed under it.
            QTemporaryDir dir;
            const QString record = dir.path() + QStringLiteral("/VI_Record_1.brx");
            // The wait goes by the difference to this count, so pictures shown before the
            // recording began are not taken for recorded ones.
            const int shownAtStart = KestravaControl::realPlayState(video).framesShown;
            // The bytes live in a temporary that lasts until the call returns.
            QCOMPARE(video->StartRecordVideo(-1, record.toLocal8Bit().constData()), 0);
            QTRY_VERIFY_WITH_TIMEOUT(
                KestravaControl::realPlayState(video).framesShown >= shownAtStart + 5, 3000);
            // The recording is ended before the player opens the same file below.
            QCOMPARE(video->StopRecordVideo(-1), 0);
            QPixmap picture;
            // Taken while the video is still open; the picture widget shows this copy after the
            // windows are closed.
            QVERIFY(video->Capture(-1, 1, picture));
            video->CloseAllWnd();
            video->setWndText(-1, QStringLiteral("Will close after 1 second!"));
            shoot(&dialog, QStringLiteral("realplay_closing"));

            // The record viewer's two widgets.
            QVizoPicWidget pic;
            pic.resize(400, 260);
            pic.SetImage(picture.toImage(), 1, false);
            pic.show();
            shoot(&pic, QStringLiteral("picture"));
            QMiniLocalRecordPlayer player;
            player.resize(400, 290);
            player.show();
            QCOMPARE(player.PlayRecord(record, QStringLiteral("11$0$0$0")), 0);
            player.OpenSound();
            player.SetVolume(62);
            // Checked without waiting: the first recorded picture has to be up by the time the
            // calls above return.
            QVERIFY(KestravaControl::recordPlayerState(&player).framesShown >= 1);
            shoot(&player, QStringLiteral("recordplayer"));
        }

        // Message box, as the demo shows it.
        {
            KestravaControl::setMessageBoxInteractive(true);
            bool shot = false;
            // Has to be set before the box opens, because ShowInformation() does not return until
            // the box is closed. The timer fires 300 ms later inside the box's own event loop,
            // takes the picture and closes the box, which lets the call below return. Capturing
            // the local flag by reference works because this block is still waiting in that call.
            QTimer::singleShot(300, this, [this, &shot] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    shoot(box, QStringLiteral("messagebox"));
                    shot = true;
                    box->close();
                }
            });
            const int answer = KvGUI::KvMessageBox::ShowInformation(
                nullptr, QStringLiteral("Prompt"),
                QStringLiteral("Set the selected doors to always open?"), 0x2400);
            // Switched back before the checks, as a failed one returns at once and would skip
            // this.
            KestravaControl::setMessageBoxInteractive(false);
            QVERIFY(shot);
            // Closing the box without pressing a button counts as Cancel.
            QCOMPARE(answer, int(KvGUI::KvMessageBox::Cancel));
        }

        // Filters, pager and the event-area button on a page-like container.
        {
            auto bar = page(QSize(760, 120));
            auto *status = new KvGUI::KvComboBox(bar.get());
            status->setObjectName(QStringLiteral("cmDevStatus"));
            status->addItem(QStringLiteral("All"), 0);
            status->addItem(QStringLiteral("Online"), 3);
            status->setFixedSize(150, 24);
            status->setFrame(false);
            auto *type = new UICommonMdl::CCheckComboBox(bar.get());
            type->setObjectName(QStringLiteral("cmDevType"));
            type->AppendItem(QStringLiteral("All"), -1, 1);
            // Counts up with the list, so "Zelk" gets 0 and "Apartment Zelk" gets 6.
            int data = 0;
            for (const char *kind :
                 {"Zelk", "Brom", "Qelt", "FENCE", "VILLA", "2nd Confirm", "Apartment Zelk"})
                type->AppendItem(QLatin1String(kind), data++, 0);
            type->SetPopupViewMinimumHeight(200);
            type->SetAllCheckState(true);
            // Clears the box's display list only; the checked kinds stay, and the single "All" is
            // what the closed box shows.
            type->clear();
            type->addItem(QStringLiteral("All"));
            type->setFixedSize(150, 24);
            type->setFrame(false);
            auto *pager = new QPageComponent(bar.get());
            pager->SetCount(137);
            pager->SetCurPage(3);
            auto *show = new PixmapButtonEx(bar.get());
            // The path is relative, so the test has to run from the folder that holds Skin.
            const QPixmap strip(QStringLiteral("./Skin/%1/Kestrava/DetailHide.png").arg(skin));
            QVERIFY(!strip.isNull());
            // The strip holds four pictures of 94 x 14 stacked on top of each other, at y = 0, 14,
            // 28 and 42. A strip that failed to load would give four empty pieces, hence the check
            // above.
            show->load(strip.copy(0, 0, 94, 14), strip.copy(0, 14, 94, 14),
                       strip.copy(0, 28, 94, 14), strip.copy(0, 42, 94, 14), QPixmap());
            show->setFixedSize(94, 14);
            auto *top = new QWidget(bar.get());
            top->setObjectName(QStringLiteral("wgtTopContainer"));
            // Adding the two boxes to this row also moves them from the bar into the top
            // container, because a layout makes the widgets it manages children of its own widget.
            auto *row = new QHBoxLayout(top);
            row->addStretch(1);
            auto *label = new QLabel(QStringLiteral("Device Status:"), top);
            label->setObjectName(QStringLiteral("label_3"));
            row->addWidget(label);
            row->addWidget(status);
            auto *label2 = new QLabel(QStringLiteral("Device Type:"), top);
            label2->setObjectName(QStringLiteral("label_4"));
            row->addWidget(label2);
            row->addWidget(type);
            auto *layout = new QVBoxLayout(bar.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(top);
            layout->addWidget(pager);
            layout->addWidget(show, 0, Qt::AlignHCenter);
            bar->show();
            shoot(bar.get(), QStringLiteral("filters_pager"));
            // The bar has been shot with everything checked. Now one kind is unchecked in the open
            // popup, the popup is shot, and then the bar once more to show how the closed box
            // looks with a partial choice.
            type->showPopup();
            QAbstractItemView *view = KestravaControl::checkComboPopupView(type);
            QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 2000);
            // Row 0 is "All", so row 2 is "Brom". The rectangle is in viewport coordinates, which
            // is why the click goes to the viewport and not to the view.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(2, 0)).center());
            // The popup is a window of its own and would not appear in a picture of the bar.
            shoot(view->window(), QStringLiteral("checkcombo_popup"));
            type->hidePopup();
            shoot(bar.get(), QStringLiteral("filters_partial"));
        }

        // The device tree as the page sets it up.
        {
            auto column = page(QSize(200, 360));
            column->setObjectName(QStringLiteral("wgtDevTreeCtrl"));
            // The directory comes as another interface type; the cast gives null if the object
            // does not offer this one, and the check below stops the row before it is used.
            auto *directory =
                dynamic_cast<KvPluginAPI::IOrvanManager *>(KestravaControl::serviceDirectory());
            QVERIFY(directory);
            auto *tree = new TarvelComponent::VideoIntercomTreeCtrl(column.get());
            tree->setGeometry(1, 1, 198, 358);
            tree->SetDeviceManager(directory->GetDeviceManager());
            tree->SetDragDropMode(3);
            tree->EnableCheckBox(true);
            tree->EnableOnlyZelkCheck(true);
            auto *model = new TarvelModel::VideoIntercomTreeModelEx(
                directory->GetDeviceManager(), TarvelModel::VIParkDataManagerEx::GetInstance(0), 0,
                column.get());
            // The limit is set on the model as well as on the tree above, and before the two are
            // joined.
            model->EnableOnlyZelkCheck(true);
            tree->SetModel(model);
            // After SetModel(), since there is nothing to expand before. Fully open, the tree has
            // ten entries, four buildings and six devices.
            tree->ExpandAllItem();
            const QList<QStandardItem *> items = tree->GetAllVisibleItem();
            // Guards the fixed positions 1 and 3 used next.
            QVERIFY(items.size() > 5);
            tree->UpdateSelectedState(items.at(1), true);
            tree->SelectItem(items.at(3));
            column->show();
            shoot(column.get(), QStringLiteral("tree"));
        }

        // A host table with the module's look.
        {
            auto area = page(QSize(760, 200));
            auto *table = new KvGUI::KvTableView(area.get());
            // Belongs to the table and is deleted with it.
            auto *model = new QStandardItemModel(0, 4, table);
            model->setHorizontalHeaderLabels({QStringLiteral("Occur Time"),
                                              QStringLiteral("Device Name"),
                                              QStringLiteral("VideoIntercom Status"),
                                              QStringLiteral("VideoIntercom Elapsed Time")});
            const char *rows[][4] = {
                {"2027-01-01 06:12:40", "Main Gate", "success", "000:01:12"},
                {"2027-01-01 06:02:11", "Villa 3 Front", "Missed", "000:00:00"},
                {"2027-01-01 05:48:03", "Guard Room", "Failed!", "000:00:00"},
                {"2027-01-01 05:30:59", "Lobby 2nd Door", "success", "000:03:41"}};
            for (const auto &r : rows) {
                QList<QStandardItem *> items;
                for (const char *text : r) {
                    auto *cell = new QStandardItem(QLatin1String(text));
                    cell->setTextAlignment(Qt::AlignCenter);
                    items << cell;
                }
                // The model takes over the items of the row, so nothing here deletes them.
                model->appendRow(items);
            }
            table->setModel(model);
            table->setAlternatingRowColors(true);
            // The column widths come after setModel(): without a model the header has no columns
            // to size. The first three take 200 + 200 + 180 = 580 of the 760 pixels.
            table->setColumnWidth(0, 200);
            table->setColumnWidth(1, 200);
            table->setColumnWidth(2, 180);
            auto *layout = new QVBoxLayout(area.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(table);
            area->show();
            shoot(area.get(), QStringLiteral("table"));
        }

        // Device cells drawn from the skin's images where the panel puts them
        // (icon, name, divider, indicator, doors, call button), online and offline.
        {
            // Decides each colour below between two sets; a skin without "White" in its name gets
            // the dark one.
            const bool light = skin.contains(QLatin1String("White"));
            QPixmap board(500, 160);
            // A new pixmap has undefined contents, so it is filled before anything is drawn on it.
            board.fill(light ? QColor(0xf4, 0xf6, 0xf9) : QColor(0x26, 0x2b, 0x33));
            QPainter p(&board);
            const QString dir = QStringLiteral("./Skin/%1/Kestrava/").arg(skin);
            // Draws one cell with its top left corner at (x0, 8). With its one-pixel border it
            // covers 240 x 144, so the cells at 8 and 256 end at 248 and 496, inside the 500
            // pixels of the board and with 8 between them.
            auto cell = [&](int x0, bool online, bool missed) {
                p.save();
                p.translate(x0, 8);
                p.setPen(light ? QColor(197, 197, 197) : QColor(24, 26, 28));
                p.setBrush(light ? QColor(255, 255, 255) : QColor(42, 46, 51));
                p.drawRect(0, 0, 239, 143);
                p.drawPixmap(15, 22, QPixmap(dir + (online ? "zelk_n.png" : "zelk_offline.png")));
                QFont font = p.font();
                font.setPointSize(10);
                p.setFont(font);
                p.setPen(light ? QColor(35, 38, 41) : QColor(238, 238, 238));
                p.drawText(QRect(77, 14, 150, 30), Qt::AlignLeft,
                           online ? "Main Gate" : "North Fence");
                p.drawText(QRect(77, 54, 150, 30), Qt::AlignLeft, online ? "8011" : "8014");
                p.setPen(light ? QColor(204, 204, 204) : QColor(69, 69, 69));
                p.drawLine(1, 102, 239, 102);
                const QColor label = light ? QColor(0, 0, 0) : QColor(238, 238, 238);
                // The picture's top is at y = 114; the text starts 20 pixels to its right with its
                // baseline at 129. An empty text leaves the picture alone.
                auto button = [&](int x, const QString &file, const QString &text) {
                    p.drawPixmap(x, 114, QPixmap(dir + file));
                    p.setPen(label);
                    p.drawText(x + 20, 114 + 15, text);
                };
                // Offline, both door buttons use the same disabled picture; online, door 1 is
                // drawn closed and door 2 open.
                button(10, online ? "list_on.png" : "list_off.png",
                       online ? "Call Ready" : "Device Offline");
                button(90, online ? "door_close_n.png" : "door_close_d.png", "1");
                button(125, online ? "door_open_n.png" : "door_close_d.png", "2");
                // The missed call button carries a text, so it starts further left, at 158 instead
                // of 190, to stay within the cell.
                if (missed)
                    button(158, "call_back_n.png", "Missed");
                else
                    button(190, online ? "intercom_cell_n.png" : "intercom_cell_d.png", QString());
                // Takes back the shift as well as pen, brush and font. Without it the second cell
                // would start at 8 + 256 = 264 and run past the board's edge.
                p.restore();
            };
            cell(8, true, false);
            cell(256, false, true);
            // The painter has to let go of the pixmap before the label takes it over.
            p.end();
            QLabel view;
            view.setPixmap(board);
            view.resize(board.size());
            view.show();
            shoot(&view, QStringLiteral("skin_cells"));
        }

        // The skin's popup shapes and dial-pad keys, put together as the
        // popup and the dial pad use them.
        {
            auto board = page(QSize(420, 330));
            const QString dir = QStringLiteral("./Skin/%1/Kestrava/").arg(skin);
            // The three popups stand at y = 10, 68 and 126, each 48 high with a gap of 10. The
            // last ends at 174, above the keys, which start at 190.
            int y = 10;
            for (const char *name : {"call_normal", "call_missed", "call_ring"}) {
                auto *popup = new QLabel(board.get());
                const QPixmap image(dir + QLatin1String(name) + QStringLiteral(".png"));
                // Pixels of the mask picture that are opaque black are cut out of the popup, and
                // the others stay visible. The comparison is exact, so a nearly black pixel stays.
                const QBitmap mask = QBitmap::fromImage(
                    QImage(dir + QLatin1String(name) + QStringLiteral("_mask.png"))
                        .createMaskFromColor(qRgba(0, 0, 0, 255), Qt::MaskOutColor));
                QVERIFY(!image.isNull() && !mask.isNull());
                popup->setPixmap(image);
                // Placed by the picture's own width, so popups of different widths all end at the
                // board's right edge.
                popup->setGeometry(420 - image.width(), y, image.width(), 48);
                popup->setMask(mask);
                auto *close = new QPushButton(popup);
                close->setObjectName(QStringLiteral("btnClose"));
                close->setGeometry(0, 0, 16, 16);
                close->setStyleSheet(
                    QStringLiteral("border:none;image:url(%1popup_close_n.png);").arg(dir));
                y += 58;
            }
            auto *keys = new QWidget(board.get());
            // With a spacing of 1, ten columns share 298 - 9 = 289 pixels, so a key is 28 or 29
            // wide; two rows share 111 - 1 = 110, so it is 55 high.
            keys->setGeometry(10, 190, 298, 111);
            auto *grid = new QGridLayout(keys);
            grid->setSpacing(1);
            grid->setContentsMargins(0, 0, 0, 0);
            // The key pictures come from one of these two folders, whichever skin is running,
            // unlike the popup pictures above, which use the skin's own folder.
            const QString folder =
                skin.contains(QLatin1String("white"), Qt::CaseInsensitive) ? "White" : "DustyBlue";
            for (int i = 0; i < 20; ++i) {
                auto *key = new QPushButton(keys);
                // A push button keeps its own height by default and would not fill the 55 pixels
                // of its row.
                key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                // The first arg() fills %1, the picture number, although %2 stands before it in
                // the text. Numbers run one ahead of i, except that the fourth key uses 21: i = 2
                // gives 3, i = 3 gives 21, i = 4 gives 5.
                key->setStyleSheet(
                    QStringLiteral(
                        "QPushButton{background:transparent;border:none;background-image: "
                        "url(./Skin/%2/Kestrava/keyboard_%1_n.png) ;}")
                        .arg(i == 3 ? 21 : i + 1)
                        .arg(folder));
                // Ten keys to a row: i = 13 lands in the second row, fourth column.
                grid->addWidget(key, i / 10, i % 10);
            }
            board->show();
            shoot(board.get(), QStringLiteral("skin_popup_keys"));
        }
    }
};

QTEST_MAIN(tst_GuiGallery)
#include "tst_gui_gallery.moc"
