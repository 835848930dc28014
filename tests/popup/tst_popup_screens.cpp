#include "CQuickDialPadDialog.h"
#include "HostServiceTable.h"
#include "QuickVIWidget.h"

#include <DeviceControl.h>
#include <GalleryShot.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <SkinRows.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

namespace {

// The host window as an operator sees it, with the dial pad (a window of its
// own) drawn where it stands on the screen.
QImage scene(QWidget *window, QWidget *pad)
{
    QImage image = window->grab().toImage();
    if (pad && pad->isVisible()) {
        QPainter painter(&image);
        painter.drawPixmap(window->mapFromGlobal(pad->geometry().topLeft()), pad->grab());
    }
    return image;
}

} // namespace

// Renders the popup and its dial pad in both skins, and checks that every
// image they draw is in the skin: a missing mask leaves a shapeless popup.
// Set KESTRAVA_GALLERY_DIR to a folder and the pictures land there
// (<skin>_popup_<state>.png) for a look.
class tst_PopupScreens : public QObject
{
    Q_OBJECT

private slots:
    void skins_data();
    void skins();
};

void tst_PopupScreens::skins_data()
{
    AddSkinRows();
}

void tst_PopupScreens::skins()
{
    QFETCH(QString, skin);
    HostSandbox sandbox;
    KestravaControl::setSkinVersion(skin);
    ResourceManagerList managers{KestravaControl::serviceDirectory()};
    FillHostServiceTable(managers, g_hostServiceTable);
    KestravaControl::SiteDevice caller;
    caller.id = 7;
    caller.name = "Gate station at the north entrance";
    caller.ip = "10.0.0.7";
    QVERIFY(KestravaControl::addDevice(caller));

    const bool light = skin.contains("White");
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, light ? QColor(0xf2, 0xf4, 0xf7) : QColor(0x1c, 0x25, 0x30));
    window.setPalette(palette);
    window.resize(1100, 700);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Video intercom"), 0, Qt::AlignTop);
    window.show();

    QuickVIWidget popup(&window);
    popup.show();
    CQuickDialPadDialog *pad = window.findChild<CQuickDialPadDialog *>();
    QVERIFY(pad);

    QTemporaryDir tmp;
    const QString folder = GalleryFolder(tmp);
    auto save = [&](const QString &name) {
        QCoreApplication::processEvents();
        SaveGalleryImage(scene(&window, pad),
                         QString("%1/%2_popup_%3.png").arg(folder, skin, name));
    };

    save("rest");
    popup.OnVIStateChanged(0, VideoIntercomState_Cancel);
    save("missed");
    popup.SetDevUniqueID(7);
    popup.OnVIStateChanged(7, VideoIntercomState_Invite);
    save("ringing");
    popup.OnVIStateChanged(7, VideoIntercomState_Cancel);

    popup.onQuickAcceptVIClicked(); // missed: opens the missed page
    pad->AddMissedItem("Gate station, north entrance", "27/01/01 06:12", 7);
    pad->AddMissedItem("Villa 12", "27/01/01 06:30", 8);
    save("dialpad_missed");
    popup.onQuickAcceptVIClicked(); // at rest: the dial page
    save("dialpad_dial");
    g_hostServiceTable = HostServiceTable();

    for (const char *name : {"call_normal", "call_missed", "call_ring", "call_normal_mask",
                             "call_missed_mask", "call_ring_mask"}) {
        const QString path = QString("./Skin/%1/Kestrava/%2.png").arg(skin, name);
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }
    const QString keys = QString("./Skin/%1/Kestrava/").arg(skin);
    for (int key = 1; key <= 38; ++key) {
        for (const char *state : {"n", "p"}) {
            const QString path = keys + QString("keyboard_%1_%2.png").arg(key).arg(state);
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
        }
    }
}

QTEST_MAIN(tst_PopupScreens)
#include "tst_popup_screens.moc"
