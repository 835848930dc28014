// The record viewer: only the tabs whose file exists, the recording playing
// with sound when its tab is shown, a notice for every file it cannot show,
// and the playback stopped when the dialog closes.
#include <HostSandbox.h>
#include <MediaControl.h>
#include <PluginHostControl.h>

#include <VIRecResourceView.h>

#include <media/QMiniLocalRecordPlayer.h>
#include <media/QRealPlayCtrl.h>
#include <media/QVizoPicWidget.h>

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const char *kPlayParam = "4711$0$0$0";

QStringList tabTexts(const QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

} // namespace

class tst_RecordsViewer : public QObject
{
    Q_OBJECT

    // A capture picture and a recording as the talk window leaves them, made
    // once (the recording takes its frames in real time) and copied into each
    // case's folder.
    void makeFiles()
    {
        m_picture = m_made->path() + QStringLiteral("/VI_Capture_4711.jpg");
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        QVERIFY(image.save(m_picture));

        m_record = m_made->path() + QStringLiteral("/VI_Record_4711.brx");
        QRealPlayCtrl video(nullptr, false, false);
        video.resize(320, 180);
        video.show();
        QSignalSpy first(&video, &QRealPlayCtrl::sgnFirstIFrameOccur);
        QCOMPARE(video.OpenVideo(1, "4711$1$0$0", 1, -1, true, false, true, -1, -1, true), 0);
        QVERIFY(first.wait(3000));
        QCOMPARE(video.StartRecordVideo(-1, m_record.toLocal8Bit().constData()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(KestravaControl::realPlayState(&video).framesShown > 3, 3000);
        QCOMPARE(video.StopRecordVideo(-1), 0);
        video.CloseAllWnd();
    }

    KestravaControl::RecordPlayerState player(VIRecResourceView &view)
    {
        return KestravaControl::recordPlayerState(view.findChild<QMiniLocalRecordPlayer *>());
    }

    void copyFiles()
    {
        const QString picture = m_dir->path() + QStringLiteral("/VI_Capture_4711.jpg");
        const QString record = m_dir->path() + QStringLiteral("/VI_Record_4711.brx");
        QVERIFY(QFile::copy(m_picture, picture));
        QVERIFY(QFile::copy(m_record, record));
        m_picture = picture;
        m_record = record;
    }

private slots:
    void initTestCase()
    {
        HostSandbox host;
        m_made = std::make_unique<QTemporaryDir>();
        QVERIFY(m_made->isValid());
        makeFiles();
        m_madePicture = m_picture;
        m_madeRecord = m_record;
    }
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_picture = m_madePicture;
        m_record = m_madeRecord;
        copyFiles();
        KestravaControl::clearNotifications();
    }
    void cleanup()
    {
        m_dir.reset();
        m_host.reset();
    }

    void showsTheFilesThatExist_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("playing");

        QTest::newRow("both") << true << true << true << QStringList{"Picture", "Record"} << false;
        QTest::newRow("picture only") << true << false << true << QStringList{"Picture"} << false;
        QTest::newRow("record only") << false << true << true << QStringList{"Record"} << true;
        QTest::newRow("neither") << false << false << false << QStringList{"Picture", "Record"}
                                 << false;
    }

    void showsTheFilesThatExist()
    {
        QFETCH(bool, picture);
        QFETCH(bool, record);
        QFETCH(bool, shown);
        QFETCH(QStringList, tabs);
        QFETCH(bool, playing);

        VIRecResourceView view;
        if (!shown)
            QTest::ignoreMessage(QtWarningMsg, "Capture picture and record not exists!");
        // A missing file is given by its path or not at all.
        const QString picturePath =
            picture ? m_picture : m_dir->path() + QStringLiteral("/gone.jpg");
        const QString recordPath = record ? m_record : QString();
        QCOMPARE(view.setResourcePath(picturePath, recordPath, QLatin1String(kPlayParam)), shown);

        auto *pTabs = view.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(pTabs);
        QCOMPARE(tabTexts(pTabs), tabs);
        QCOMPARE(pTabs->currentIndex(), 0);
        QCOMPARE(KestravaControl::notifications().size(), shown ? 0 : 1);
        if (!shown)
            QCOMPARE(KestravaControl::notifications().at(0).text,
                     QStringLiteral("Capture picture and record not exists!"));
        if (picture && shown)
            QCOMPARE(view.findChild<QVizoPicWidget *>()->GetImage().size(), QSize(320, 180));

        const KestravaControl::RecordPlayerState state = player(view);
        QCOMPARE(state.playing, playing);
        QCOMPARE(state.sound, playing);
        if (playing) {
            QCOMPARE(state.volume, 62u);
            QCOMPARE(state.path, m_record);
            QCOMPARE(state.param, QLatin1String(kPlayParam));
        }
    }

    void theRecordTabStartsAndRestartsThePlayback()
    {
        VIRecResourceView view;
        QVERIFY(view.setResourcePath(m_picture, m_record, QLatin1String(kPlayParam)));
        auto *pTabs = view.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(!player(view).playing);

        pTabs->setCurrentIndex(1);
        QVERIFY(player(view).playing);
        QVERIFY(player(view).sound);
        QCOMPARE(player(view).volume, 62u);

        pTabs->setCurrentIndex(0); // back to the picture: it plays on
        QVERIFY(player(view).playing);

        // Opening the tab again restarts from a closed player: a refusal now
        // leaves it closed, with a notice, and the next opening tries again.
        KestravaControl::setMediaFailure(QStringLiteral("PlayRecord"), 7);
        QTest::ignoreMessage(QtWarningMsg, "Open local record failed!");
        pTabs->setCurrentIndex(1);
        QVERIFY(!player(view).playing);
        QVERIFY(!player(view).sound);
        QCOMPARE(KestravaControl::notifications().size(), 1);
        QCOMPARE(KestravaControl::notifications().at(0).text,
                 QStringLiteral("Open local record failed!"));

        KestravaControl::setMediaFailure(QStringLiteral("PlayRecord"), 0);
        pTabs->setCurrentIndex(0);
        pTabs->setCurrentIndex(1);
        QVERIFY(player(view).playing);
    }

    // With the recording alone its tab is the only one from the start: the
    // viewer opens the recording once, and a refusal brings one notice.
    void aRecordingAloneIsOpenedOnce()
    {
        KestravaControl::setMediaFailure(QStringLiteral("PlayRecord"), 7);
        VIRecResourceView view;
        QTest::ignoreMessage(QtWarningMsg, "Open local record failed!");
        QVERIFY(view.setResourcePath(QString(), m_record, QLatin1String(kPlayParam)));
        KestravaControl::setMediaFailure(QStringLiteral("PlayRecord"), 0);
        QVERIFY(!player(view).playing);
        QCOMPARE(KestravaControl::notifications().size(), 1);
        QCOMPARE(KestravaControl::notifications().at(0).text,
                 QStringLiteral("Open local record failed!"));
    }

    void aPictureThatIsNoImageLeavesAnEmptyTab()
    {
        const QString broken = m_dir->path() + QStringLiteral("/broken.jpg");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        VIRecResourceView view;
        QTest::ignoreMessage(QtWarningMsg, "Open capture picture failed!");
        QVERIFY(view.setResourcePath(broken, m_record, QLatin1String(kPlayParam)));
        auto *pTabs = view.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabTexts(pTabs), (QStringList{"Picture", "Record"}));
        QVERIFY(view.findChild<QVizoPicWidget *>()->GetImage().isNull());
        QCOMPARE(KestravaControl::notifications().size(), 1);
        QCOMPARE(KestravaControl::notifications().at(0).text,
                 QStringLiteral("Open capture picture failed!"));
    }

    void closingStopsThePlayback()
    {
        auto view = std::make_unique<VIRecResourceView>();
        QVERIFY(view->setResourcePath(QString(), m_record, QLatin1String(kPlayParam)));
        QMiniLocalRecordPlayer *pPlayer = view->findChild<QMiniLocalRecordPlayer *>();
        QVERIFY(KestravaControl::recordPlayerState(pPlayer).playing);
        view->show();
        QSignalSpy finished(view.get(), &QDialog::finished);
        view->close();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!KestravaControl::recordPlayerState(pPlayer).playing);
        QVERIFY(!KestravaControl::recordPlayerState(pPlayer).sound);
        view.reset();
        QVERIFY(KestravaControl::recordPlayers().isEmpty());
    }

    void titleTipsAndFrameColourFollowTheSkin_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QColor>("frame");
        QTest::newRow("DustyBlue") << "DustyBlue" << QColor(69, 69, 69);
        QTest::newRow("White") << "White" << QColor(212, 212, 212);
        QTest::newRow("White in another case") << "myWHITEskin" << QColor(212, 212, 212);
    }

    void titleTipsAndFrameColourFollowTheSkin()
    {
        QFETCH(QString, skin);
        QFETCH(QColor, frame);
        KestravaControl::setSkinVersion(skin);
        VIRecResourceView view;
        QCOMPARE(view.GetTitle(), QStringLiteral("View"));
        QCOMPARE(view.objectName(), QStringLiteral("VIRecResourceView"));
        auto *pTabs = view.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(pTabs->tabToolTip(0), QStringLiteral("Picture"));
        QCOMPARE(pTabs->tabToolTip(1), QStringLiteral("Record"));
        QCOMPARE(player(view).frameColor, frame);
    }

private:
    std::unique_ptr<HostSandbox> m_host;
    std::unique_ptr<QTemporaryDir> m_made; // the files as made, for every case
    QString m_madePicture;
    QString m_madeRecord;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_picture;
    QString m_record;
};

QTEST_MAIN(tst_RecordsViewer)
#include "tst_records_viewer.moc"
