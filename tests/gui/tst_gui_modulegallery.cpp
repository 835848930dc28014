// Renders the module's own windows over the host toolkit and the skins, so
// that a reviewer sees the skin where it is used: set KESTRAVA_GALLERY_DIR to
// a folder and the PNGs land there (<skin>_module_<window>.png).
#include <DeviceControl.h>
#include <GalleryShot.h>
#include <HostSandbox.h>
#include <MediaControl.h>
#include <PluginHostControl.h>
#include <SkinRows.h>

#include "CQuickDialPadDialog.h"
#include "Calculagraph.h"
#include "QuickVIWidget.h"
#include "TalkDialog.h"
#include "VIRecResourceView.h"

#include <KvGUI/KvSkin.h>
#include <media/QMiniLocalRecordPlayer.h>
#include <media/QRealPlayCtrl.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

class tst_GuiModuleGallery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_out;
    std::unique_ptr<HostSandbox> m_host;

    void shoot(QWidget *widget, const QString &name)
    {
        SaveGalleryShot(
            widget,
            QStringLiteral("%1/%2_module_%3.png").arg(m_out, KvGUI::GetSkinVersion(), name));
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

    void windows_data() { AddSkinRows(); }

    void windows()
    {
        QFETCH(QString, skin);
        KestravaControl::setSkinVersion(skin);
        KestravaControl::SiteDevice gate;
        gate.id = 11;
        gate.name = "Main Gate";
        gate.hostType = 10;
        QVERIFY(KestravaControl::addDevice(gate));

        QWidget host;
        host.resize(1280, 760);
        host.setStyleSheet(skin == QLatin1String("White") ? "background:#eef1f5;"
                                                          : "background:#1c2027;");
        host.show();

        {
            TalkDialog talk(&host);
            talk.setDevName(QStringLiteral("Main Gate"));
            talk.setDevUniqueID(11);
            int doors = 2;
            talk.setDoorCount(doors);
            talk.show();
            auto *video = talk.findChild<QRealPlayCtrl *>(QStringLiteral("realPlayWidget"));
            QVERIFY(video);
            QSignalSpy first(video, &QRealPlayCtrl::sgnFirstIFrameOccur);
            QCOMPARE(video->OpenVideo(1, "11$1$0$0", 1, -1, true, false, true, -1, -1, true), 0);
            QVERIFY(first.wait(3000));
            if (auto *clock = talk.findChild<Calculagraph *>())
                clock->show();
            QTRY_VERIFY_WITH_TIMEOUT(KestravaControl::realPlayState(video).framesShown >= 2, 3000);
            shoot(&talk, QStringLiteral("talk"));

            // A picture and a recording of the call for the record viewer.
            QPixmap picture;
            QVERIFY(video->Capture(-1, 1, picture));
            QVERIFY(picture.save(m_tmp.path() + QStringLiteral("/VI_Capture_1.jpg")));
            const QString record = m_tmp.path() + QStringLiteral("/VI_Record_1.brx");
            const int shownAtStart = KestravaControl::realPlayState(video).framesShown;
            QCOMPARE(video->StartRecordVideo(-1, record.toLocal8Bit().constData()), 0);
            QTRY_VERIFY_WITH_TIMEOUT(
                KestravaControl::realPlayState(video).framesShown >= shownAtStart + 4, 3000);
            QCOMPARE(video->StopRecordVideo(-1), 0);
            VIRecResourceView viewer(&host);
            QVERIFY(viewer.setResourcePath(m_tmp.path() + QStringLiteral("/VI_Capture_1.jpg"),
                                           record, QStringLiteral("11$0$0$0")));
            viewer.show();
            shoot(&viewer, QStringLiteral("recordviewer_picture"));
            if (auto *tabs = viewer.findChild<QTabWidget *>(QStringLiteral("tabWidget"))) {
                tabs->setCurrentIndex(1);
                auto *player = viewer.findChild<QMiniLocalRecordPlayer *>();
                QVERIFY(player);
                QVERIFY(KestravaControl::recordPlayerState(player).framesShown >= 1);
                shoot(&viewer, QStringLiteral("recordviewer_record"));
            }
            viewer.close();
            video->CloseAllWnd();
            talk.setClosedByOwner();
        }

        {
            auto *popup = new QuickVIWidget(&host);
            popup->show();
            shoot(&host, QStringLiteral("popup_normal"));
            popup->SetState(QuickVIState(2));
            shoot(&host, QStringLiteral("popup_missed"));
            popup->SetDevUniqueID(11);
            popup->SetState(QuickVIState(3));
            shoot(&host, QStringLiteral("popup_ring"));
            delete popup;
        }

        {
            CQuickDialPadDialog pad(&host);
            pad.AddMissedItem(QStringLiteral("Main Gate"), QStringLiteral("27/01/01 06:12"), 11);
            pad.AddMissedItem(QStringLiteral("Villa 3 Front"), QStringLiteral("27/01/01 05:58"),
                              12);
            pad.show();
            pad.ShowMissedPage(false);
            shoot(&pad, QStringLiteral("dialpad"));
            pad.ShowMissedPage(true);
            shoot(&pad, QStringLiteral("dialpad_missed"));
        }
    }
};

QTEST_MAIN(tst_GuiModuleGallery)
#include "tst_gui_modulegallery.moc"
