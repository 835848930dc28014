// Renders the call-record list, the record viewer and the two call dialogs in
// both skins, so that a reviewer sees them as the operator would: set
// KESTRAVA_GALLERY_DIR to a folder and the PNGs land there
// (<skin>_records_<window>.png).
#include <GalleryShot.h>
#include <HostSandbox.h>
#include <MediaControl.h>
#include <PluginHostControl.h>
#include <SkinRows.h>

#include <CVIRecordModel.h>
#include <CVIRecordTableView.h>
#include <DataControl.h>
#include <DeviceControl.h>
#include <HostServiceTable.h>
#include <QuickVIDialog.h>
#include <VIMissedDialog.h>
#include <VIMissedRecordModel.h>
#include <VIRecResourceView.h>

#include <KvGUI/KvSkin.h>
#include <TarvelComponent/VideoIntercomTreeCtrl.h>
#include <UICommonMdl/CommonFun.h>
#include <media/QMiniLocalRecordPlayer.h>
#include <media/QRealPlayCtrl.h>

#include <QApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

// One test slot does the work, run once per row of windows_data. The sandbox is rebuilt around
// each row, while the output folder is settled once in initTestCase.
class tst_RecordsGallery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Set by initTestCase before any scene runs; shoot puts it in front of each picture name.
    QString m_out;
    std::unique_ptr<HostSandbox> m_host;

    // The three-argument arg() replaces its markers in one pass, so a percent sign in the folder
    // path is not taken for a marker. With the skin White and the name list, the file is
    // White_records_list.png inside m_out.
    void shoot(QWidget *widget, const QString &name)
    {
        SaveGalleryShot(
            widget,
            QStringLiteral("%1/%2_records_%3.png").arg(m_out, KvGUI::GetSkinVersion(), name));
    }

    // Plays live video in a small window and records it until three more pictures have been shown.
    // Returns the given path on success and an empty string when opening, the first picture, the
    // recording start or the picture count fails; the caller checks for that.
    QString makeRecording(const QString &path)
    {
        QRealPlayCtrl video(nullptr, false, false);
        video.resize(320, 180);
        video.show();
        // The spy is connected before the video opens. Its wait() counts emissions from the moment
        // it is called, so the first picture has to arrive through the event loop after OpenVideo
        // has returned.
        QSignalSpy first(&video, &QRealPlayCtrl::sgnFirstIFrameOccur);
        if (video.OpenVideo(1, "4711$1$0$0", 1, -1, true, false, true, -1, -1, true) != 0 ||
            !first.wait(3000))
            return QString();
        // A recording of a few pictures.
        const int shownAtStart = KestravaControl::realPlayState(&video).framesShown;
        // The target is relative to the pictures already shown: with 2 at the start, the wait ends
        // once 5 have been shown. qWaitFor keeps the event loop running, which lets the pictures
        // arrive meanwhile.
        if (video.StartRecordVideo(-1, path.toLocal8Bit().constData()) != 0 ||
            !QTest::qWaitFor(
                [&video, shownAtStart] {
                    return KestravaControl::realPlayState(&video).framesShown >= shownAtStart + 3;
                },
                3000))
            return QString();
        // The recording is stopped before the windows close, and the path goes back to the caller
        // after both steps.
        video.StopRecordVideo(-1);
        video.CloseAllWnd();
        return path;
    }

private slots:
    void initTestCase() { m_out = GalleryFolder(m_tmp); }

    // Runs before each skin row, so devices and buildings added for one skin start again from a
    // new sandbox for the next.
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        // Pictures at a fast pace: the scenes wait on picture counts, not on time.
        KestravaControl::setFirstFrameDelay(1);
        KestravaControl::setFrameInterval(10);
    }
    void cleanup() { m_host.reset(); }

    void windows_data() { AddSkinRows(); }

    // Builds the scenes in order: list, viewer, missed calls, quick call. The page is declared
    // first because both dialogs are its children on the stack; they are destroyed before it, so
    // it never tries to delete them itself.
    void windows()
    {
        QFETCH(QString, skin);
        // The skin is chosen before any widget exists, and shoot reads the same setting for the
        // file name.
        KestravaControl::setSkinVersion(skin);

        // The record list as the page shows it, under the module's style.
        QWidget page;
        page.setObjectName(QStringLiteral("KestravaCenterWidget"));
        UICommonMdl::CommonFun::SetStyleSheet(&page, QString(), QString(),
                                              QStringLiteral("Kestrava"));
        auto *pLayout = new QVBoxLayout(&page);
        auto *pTable = new CVIRecordTableView(&page);
        pTable->setObjectName(QStringLiteral("realtimeVIRecView"));
        pLayout->addWidget(pTable);
        CVIRecordModel model;
        QSortFilterProxyModel proxy;
        // The status column gives no display text, so the proxy has to sort by the model's
        // separate sort role.
        proxy.setSortRole(CVIRecordModel::SortRole);
        proxy.setSourceModel(&model);
        pTable->SetProxyModel(&proxy);
        pTable->SetHideCallButton(0);
        pTable->setAlternatingRowColors(true);
        page.resize(1000, 260);
        page.show();
        QSignalSpy counted(&model, &CVIRecordModel::sgnRowCountChanged);
        const char *names[] = {"Gate North", "Villa 3", "Fence East", "Lobby 2nd", "Unit 7-1201"};
        // Gives devices 100 to 104, status values 1 to 5 and begin times from 18:00:07 to 18:08:07
        // in steps of two minutes. Only the first record has talk time, 125 seconds or 2 minutes 5
        // seconds.
        for (int i = 0; i < 5; ++i) {
            TarvelModel::VIRecordInfo record;
            record.nDevUniqueID = 100 + i;
            record.nBeginTime =
                QDateTime(QDate(2026, 12, 31), QTime(18, 2 * i, 7)).toSecsSinceEpoch();
            record.strDevName = names[i];
            record.emStatus = TarvelModel::VIStatus(i + 1);
            record.nTalkTime = i == 0 ? 125 : 0;
            model.AddRecord(record);
        }
        // Makes the refresh step at once instead of waiting for the model's timer. The single
        // count signal shows that the five records arrived in one step.
        model.FlushPending();
        QCOMPARE(counted.count(), 1);
        shoot(&page, QStringLiteral("list"));

        const QString picture = m_tmp.path() + QStringLiteral("/capture.jpg");
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(QColor(70, 110, 150));
        QVERIFY(image.save(picture));
        // The recording must be complete before the viewer is given its path; an empty result ends
        // the row here.
        const QString record = makeRecording(m_tmp.path() + QStringLiteral("/record.brx"));
        QVERIFY(!record.isEmpty());

        VIRecResourceView viewer;
        QVERIFY(viewer.setResourcePath(picture, record, QStringLiteral("100$0$0$0")));
        viewer.show();
        shoot(&viewer, QStringLiteral("viewer_picture"));
        // Tab 0 was the picture scene and tab 1 is the recording. The check below does not wait,
        // so the player must have shown a picture by the time the tab switch returns.
        viewer.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        auto *player = viewer.findChild<QMiniLocalRecordPlayer *>();
        QVERIFY(player);
        QVERIFY(KestravaControl::recordPlayerState(player).framesShown >= 1);
        shoot(&viewer, QStringLiteral("viewer_record"));

        // The two call dialogs over a site of two devices.
        ResourceManagerList services{KestravaControl::serviceDirectory()};
        // The table is a process-wide global, filled here before the dialogs are built and emptied
        // again at the end of the scene.
        FillHostServiceTable(services, g_hostServiceTable);
        // Each device is entered twice under one id, as a site device and as a SIP row. The loop
        // gives 300 with number 8300 and 301 with number 8301.
        for (int i = 0; i < 2; ++i) {
            KestravaControl::SiteDevice device;
            device.id = 300 + i;
            device.name = i == 0 ? "Gate North" : "Unit 7-1201";
            device.ip = "10.0.0.9";
            device.hostType = i == 0 ? 10 : 12;
            KestravaControl::addDevice(device);
            TarvelModel::VIDevNumInfo row;
            row.nDevUniqueID = device.id;
            row.strSipNum = std::to_string(8300 + i);
            row.strDevName = device.name;
            row.emDevType = Corvex::EM_SIPDEV_TYPE(i == 0 ? 0 : 1);
            KestravaControl::addSipDeviceRow(row);
        }
        TarvelModel::VIBuildingInfo building;
        building.nBuildingID = 9100;
        building.nParentID = 0;
        building.level = 0;
        building.strName = "Park";
        // The building refers to its devices by unique id, so these must match the ids given in
        // the loop above.
        building.vecDevUniqueIDs = {300, 301};
        KestravaControl::addBuilding(building);
        VIMissedDialog missed(&page); // styled as the page's child
        auto *pMissedModel = missed.findChild<VIMissedRecordModel *>();
        QSignalSpy missedShown(pMissedModel, &VIMissedRecordModel::sgnRowCountChanged);
        for (int i = 0; i < 3; ++i) {
            TarvelModel::VIRecordInfo call;
            // The remainder alternates the devices: 300, 301, 300, at 19:00, 19:01 and 19:02. The
            // last call succeeded, so the shot has a row without a call-back button beside rows
            // that have one.
            call.nDevUniqueID = 300 + i % 2;
            call.nBeginTime = QDateTime(QDate(2026, 12, 31), QTime(19, i, 0)).toSecsSinceEpoch();
            call.strDevName = i % 2 == 0 ? "Gate North" : "Unit 7-1201";
            call.emStatus = i == 2 ? TarvelModel::VIStatus_Success : TarvelModel::VIStatus_Missed;
            missed.AddRecord(call);
        }
        pMissedModel->FlushPending();
        QCOMPARE(missedShown.count(), 1);
        missed.show();
        shoot(&missed, QStringLiteral("missed"));

        // Created after the devices, SIP rows and building are in place. The tree is expanded
        // before the shot so that the devices under the building can be seen.
        QuickVIDialog quick(&page);
        quick.findChild<TarvelComponent::VideoIntercomTreeCtrl *>()->ExpandAllItem();
        quick.show();
        shoot(&quick, QStringLiteral("quickcall"));
        // Leaves no entries of this row's host in the global before cleanup destroys the sandbox.
        g_hostServiceTable = HostServiceTable();
    }
};

QTEST_MAIN(tst_RecordsGallery)
#include "tst_records_gallery.moc"
