// kestrava-host: loads the Kestrava plug-in as the host does and shows its
// page in a host window over the stand-in.
#include "HostMainWindow.h"
#include "HostShell.h"

#include <GuiControl.h>
#include <HostReset.h>
#include <PluginHostControl.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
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
    parser.addOption(screenshotOption);
    parser.addOption(quitOption);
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

    // A fresh stand-in over the host's folders, with the host settings read.
    KestravaControl::resetHost(KestravaControl::hostRoot());
    KestravaControl::setMessageBoxInteractive(true);

    int exitCode = 0;
    {
        HostMainWindow window;
        window.resize(1280, 800);
        KestravaControl::setMainFrame(&window);
        KestravaControl::setNotificationListener([&window](const KestravaControl::Notification &n) {
            window.showNotification(n.title, n.text);
        });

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
        shell.shutDown();
        KestravaControl::setMainFrame(nullptr);
    }
    return exitCode;
}
