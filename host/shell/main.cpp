// kestrava-host: loads the Kestrava plug-in as the host does and shows its
// page in a host window over the stand-in.
#include "HostMainWindow.h"
#include "HostShell.h"
#include "SimulateMenu.h"

#include <GuiControl.h>
#include <HostReset.h>
#include <PluginHostControl.h>
#include <SdkControl.h>
#include <SiteControl.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Time for the page's own start-up passes before a screenshot.
constexpr int kSettleMs = 800;

QString pluginFile()
{
    const QString besideBinary = QDir(QCoreApplication::applicationDirPath())
                                     .absoluteFilePath(QStringLiteral("../lib/libKestrava.so"));
    if (QFileInfo::exists(besideBinary))
        return besideBinary;
    return QStringLiteral(KESTRAVA_PLUGIN_FILE);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrava-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo host of the Kestrava module"));
    parser.addHelpOption();
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"),
        QStringLiteral("Write a PNG of the host window once it has settled."),
        QStringLiteral("FILE"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                        QStringLiteral("Quit after MS milliseconds."),
                                        QStringLiteral("MS"));
    const QCommandLineOption siteOption(
        QStringLiteral("site"),
        QStringLiteral("Load the site FILE instead of the bundled demo site."),
        QStringLiteral("FILE"));
    parser.addOption(screenshotOption);
    parser.addOption(quitOption);
    parser.addOption(siteOption);
    parser.process(app);

    int quitAfter = -1;
    if (parser.isSet(quitOption)) {
        bool ok = false;
        quitAfter = parser.value(quitOption).toInt(&ok);
        if (!ok || quitAfter < 0) {
            std::fprintf(stderr, "kestrava-host: --quit-after takes a number of milliseconds\n");
            return 2;
        }
    }
    const QString screenshot = parser.value(screenshotOption);

    // A fresh stand-in with the host settings read, and the site the page
    // starts over. The site gives the devices, numbers and rules anew each
    // run, so the host's folders are new for each run too, unless
    // KESTRAVA_HOST_DIR names the host folder to keep.
    QTemporaryDir runRoot;
    if (qEnvironmentVariableIsEmpty("KESTRAVA_HOST_DIR")) {
        if (!runRoot.isValid()) {
            std::fprintf(stderr, "kestrava-host: no temporary folder for the host\n");
            return 2;
        }
        KestravaControl::resetHost(runRoot.path());
    } else {
        KestravaControl::resetHost(KestravaControl::hostRoot());
    }
    KestravaControl::setMessageBoxInteractive(true);
    // A device's call that ends unanswered comes back from the server core as
    // a handled call, which is where the page's missed calls come from.
    KestravaControl::SdkControl::setReportHandledCalls(true);
    const QString site =
        parser.isSet(siteOption) ? parser.value(siteOption) : KestravaControl::demoSitePath();
    QString siteError;
    if (!KestravaControl::loadSite(site, &siteError)) {
        std::fprintf(stderr, "kestrava-host: %s: %s\n", qPrintable(site), qPrintable(siteError));
        return 2;
    }

    int exitCode = 0;
    {
        HostMainWindow window;
        window.resize(1280, 800);
        KestravaControl::setMainFrame(&window);
        KestravaControl::setNotificationListener([&window](const KestravaControl::Notification &n) {
            window.showNotification(n.title, n.text);
        });

        auto *simulate = new SimulateMenu(
            [&window](const QString &text) { window.showSimulation(text); }, &window);
        window.menuBar()->addMenu(simulate);

        HostShell shell;
        HostShell::Page page;
        if (shell.start(pluginFile(), page)) {
            // Parented before the next event-loop pass: the page builds its
            // popup on that pass only when it has a parent.
            window.addPage(page.title, page.description, page.iconPath, page.widget);
        } else {
            std::fprintf(stderr, "kestrava-host: %s\n", qPrintable(shell.errorString()));
            window.showError(shell.errorString());
            exitCode = 1;
        }
        window.show();
        // The site's stations register with the PC's SIP server once it runs,
        // as real ones do; the page learns of each from its SIP state.
        QTimer::singleShot(0, &window, [] {
            for (const Corvex::tagSIP_NUMADNDEV_INFO &entry :
                 KestravaControl::SdkControl::entries()) {
                const QString number = QString::fromStdString(entry.strSipNum);
                if (entry.emDevType != Corvex::EM_SIPDEV_FENN &&
                    KestravaControl::SdkControl::isDeviceRegistered(number))
                    KestravaControl::SdkControl::reportDeviceSipState(number, true, 1000);
            }
        });

        bool shot = false;
        auto takeScreenshot = [&] {
            if (shot || screenshot.isEmpty())
                return;
            shot = true;
            if (!window.grab().save(screenshot, "PNG")) {
                std::fprintf(stderr, "kestrava-host: cannot write %s\n", qPrintable(screenshot));
                exitCode = 1;
            }
        };
        if (!screenshot.isEmpty())
            QTimer::singleShot(quitAfter >= 0 ? qMin(kSettleMs, quitAfter) : kSettleMs, &window,
                               takeScreenshot);
        if (quitAfter >= 0)
            QTimer::singleShot(quitAfter, &app, [&] {
                takeScreenshot();
                QCoreApplication::quit();
            });

        const int result = app.exec();
        if (exitCode == 0)
            exitCode = result;
        KestravaControl::setNotificationListener({});
        simulate->finish();
        shell.shutDown();
        KestravaControl::setMainFrame(nullptr);
    }
    // Stops the stand-in's threads while everything they use still exists.
    KestravaControl::resetHost(KestravaControl::hostRoot());
    return exitCode;
}
