#include "TalkTestSite.h"

#include <GalleryShot.h>
#include <PluginHostControl.h>
#include <SkinRows.h>
#include <SystemControl.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "VIConfig.h"

using namespace KestravaControl;
using namespace TalkTest;

// Renders a talk window in an answered call, and once the station has hung up,
// in both skins, and checks what an operator would notice first: every text
// of the window and its clock fits its place. Set KESTRAVA_GALLERY_DIR to a
// folder and the pictures land there (<skin>_talk_<moment>.png) for a look.
class tst_TalkScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerMetaTypes(); }

    void inACall_data() { AddSkinRows(); }

    void inACall()
    {
        QFETCH(QString, skin);
        Site site;
        QVERIFY(site.isReady());
        setSkinVersion(skin);
        SetTalkConfig(true, true, false, true);
        auto window = site.makeWindow(2);
        QSignalSpy firstFrame(videoOf(*window), &QRealPlayCtrl::sgnFirstIFrameOccur);
        QVERIFY(site.stationCalls());
        QVERIFY(window->acceptVideoIntercom());
        QVERIFY(firstFrame.count() > 0 || firstFrame.wait(3000));
        // The talk clock's second, as one tick of its thread timer.
        QVERIFY(KestravaControl::tickThreadTimers() >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(clockOf(*window)->GetElapsedSeconds() >= 1, 3000);
        QCoreApplication::processEvents();

        const QList<QLabel *> labels = window->findChildren<QLabel *>();
        QVERIFY(!labels.isEmpty());
        for (QLabel *label : labels) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3 of %4")
                                    .arg(label->objectName(), label->text())
                                    .arg(needed)
                                    .arg(label->contentsRect().width())));
        }

        QTemporaryDir tmp;
        const QString folder = GalleryFolder(tmp);
        SaveGalleryShot(window.get(), QStringLiteral("%1/%2_talk_call.png").arg(folder, skin));
        QVERIFY(SdkControl::deviceHangsUp(QString::fromLatin1(kStationNumber)));
        QTRY_COMPARE_WITH_TIMEOUT(videoStateOf(*window).wndText,
                                  QStringLiteral("Will close after 1 second!"), 2000);
        SaveGalleryShot(window.get(), QStringLiteral("%1/%2_talk_hungup.png").arg(folder, skin));
        window->close();
    }
};

QTEST_MAIN(tst_TalkScreens)
#include "tst_talk_screens.moc"
