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
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Time for the page's own start-up passes before a screenshot.
constexpr int kSettleMs = 800;

// How often a simulated call looks whether the popup rings yet.
constexpr int kRingPollMs = 50;

QString pluginFile()
{
    const QString besideBinary = QDir(QCoreApplication::applicationDirPath())
                                     .absoluteFilePath(QStringLiteral("../lib/libKestrava.so"));
    if (QFileInfo::exists(besideBinary))
        return besideBinary;
    return QStringLiteral(KESTRAVA_PLUGIN_FILE);
}

// The page's incoming-call popup, once the page has built it.
QWidget *callPopup(QWidget *window)
{
    return window->findChild<QWidget *>(QStringLiteral("QuickVIWidget"));
}

// A ringing popup names the caller on its label; at rest the label is empty.
bool isRinging(QWidget *window)
{
    QWidget *popup = callPopup(window);
    if (!popup || !popup->isVisible())
        return false;
    const auto *label = popup->findChild<QLabel *>(QStringLiteral("label"));
    return label && !label->text().isEmpty();
}

// The page's talk window, while it is shown.
bool isTalking(QWidget *window)
{
    const QWidget *talk = window->findChild<QWidget *>(QStringLiteral("TalkDialog"));
    return talk && talk->isVisible();
}

// A left click on the widget, as the operator's mouse gives it.
void click(QWidget *widget)
{
    QPointer<QWidget> target(widget);
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    if (!target)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// What the operator sees of the host window: the window itself with every
// other visible window of the application (popups, talk windows, dialogs)
// drawn over it at its place, cut to the host window's area.
QPixmap composedGrab(QWidget *window)
{
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    QList<QWidget *> others;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != window && widget->isVisible() && !widget->isMinimized())
            others.append(widget);
    }
    // Windows that stay on top are drawn last, above the others.
    std::stable_sort(others.begin(), others.end(), [](const QWidget *a, const QWidget *b) {
        return !a->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
               b->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    for (QWidget *widget : qAsConst(others)) {
        const QPoint at = widget->mapToGlobal(QPoint(0, 0)) - origin;
        painter.save();
        if (!widget->mask().isEmpty())
            painter.setClipRegion(widget->mask().translated(at));
        painter.drawPixmap(at, widget->grab());
        painter.restore();
    }
    return shot;
}

// The toolkit's handler, which writes to the standard error stream.
QtMessageHandler g_toolkitHandler = nullptr;

// Warnings and errors show the file, line and function they were written at,
// when their message context carries them (the module's always do); the
// toolkit's own, built without a context, have none to show.
void showPlaceOfWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool bWarning = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (!bWarning || !context.file) {
        g_toolkitHandler(type, context, message);
        return;
    }
    g_toolkitHandler(
        type, context,
        QStringLiteral("%1:%2 %3: %4")
            .arg(QString::fromUtf8(context.file))
            .arg(context.line)
            .arg(QString::fromUtf8(context.function ? context.function : ""), message));
}

} // namespace

int main(int argc, char *argv[])
{
    // A pattern given in the environment is the operator's choice of format.
    if (qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN"))
        g_toolkitHandler = qInstallMessageHandler(&showPlaceOfWarnings);
    QCoreApplication::setApplicationName(QStringLiteral("kestrava-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRAVA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo host of the Kestrava module"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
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
    const QCommandLineOption callOption(
        QStringLiteral("call"),
        QStringLiteral("Once the page is up, the device with the SIP number NUMBER calls the PC."),
        QStringLiteral("NUMBER"));
    const QCommandLineOption answerOption(
        QStringLiteral("answer-after"),
        QStringLiteral("With --call, click the ringing popup MS milliseconds after it rings."),
        QStringLiteral("MS"));
    parser.addOption(screenshotOption);
    parser.addOption(quitOption);
    parser.addOption(siteOption);
    parser.addOption(callOption);
    parser.addOption(answerOption);

    // Help and version need no display: they are answered before the GUI
    // application, which cannot start without one. The full check of the
    // options follows once the toolkit has taken its own (-platform, ...).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (parser.isSet(helpOption)) {
        const QCoreApplication core(argc, argv); // the help text names the program from it
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCoreApplication core(argc, argv);
        parser.process(core); // writes the help with the toolkit's options and ends
    }
    if (parser.isSet(versionOption)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }

    QApplication app(argc, argv);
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
    const QString caller = parser.value(callOption);
    if (parser.isSet(callOption) && caller.isEmpty()) {
        std::fprintf(stderr, "kestrava-host: --call takes a SIP number\n");
        return 2;
    }
    int answerAfter = -1;
    if (parser.isSet(answerOption)) {
        bool ok = false;
        answerAfter = parser.value(answerOption).toInt(&ok);
        if (!ok || answerAfter < 0) {
            std::fprintf(stderr, "kestrava-host: --answer-after takes a number of milliseconds\n");
            return 2;
        }
        if (caller.isEmpty()) {
            std::fprintf(stderr, "kestrava-host: --answer-after needs --call\n");
            return 2;
        }
    }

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
        // The error names the file at fault: the site file or the host database.
        std::fprintf(stderr, "kestrava-host: %s\n", qPrintable(siteError));
        return 2;
    }
    if (!caller.isEmpty() && SimulateMenu::deviceOfNumber(caller).isEmpty()) {
        std::fprintf(stderr, "kestrava-host: --call: no device of %s has the SIP number %s\n",
                     qPrintable(site), qPrintable(caller));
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
        bool shot = false;
        auto takeScreenshot = [&] {
            if (shot || screenshot.isEmpty())
                return;
            shot = true;
            if (!composedGrab(&window).save(screenshot, "PNG")) {
                std::fprintf(stderr, "kestrava-host: cannot write %s\n", qPrintable(screenshot));
                exitCode = 1;
            }
        };

        // A simulated call: the device calls from the menu's worker, since it
        // waits for the page's answer; the GUI thread watches the popup ring
        // and, when asked to, answers it with a click as the operator does.
        // Without --quit-after the screenshot follows the ring or the answer.
        bool rang = false;
        QTimer ringWatch;
        ringWatch.setInterval(kRingPollMs);
        QObject::connect(&ringWatch, &QTimer::timeout, &window, [&] {
            if (!isRinging(&window))
                return;
            ringWatch.stop();
            rang = true;
            if (answerAfter < 0) {
                if (quitAfter < 0)
                    QTimer::singleShot(kSettleMs, &window, takeScreenshot);
                return;
            }
            QTimer::singleShot(answerAfter, &window, [&] {
                if (!isRinging(&window)) {
                    std::fprintf(stderr, "kestrava-host: the call stopped ringing unanswered\n");
                    return;
                }
                click(callPopup(&window));
                if (quitAfter < 0)
                    QTimer::singleShot(kSettleMs, &window, takeScreenshot);
            });
        });

        // The site's stations register with the PC's SIP server once it runs,
        // as real ones do; the page learns of each from its SIP state.
        QTimer::singleShot(0, &window, [&] {
            for (const Corvex::tagSIP_NUMADNDEV_INFO &entry :
                 KestravaControl::SdkControl::entries()) {
                const QString number = QString::fromStdString(entry.strSipNum);
                if (entry.emDevType != Corvex::EM_SIPDEV_FENN &&
                    KestravaControl::SdkControl::isDeviceRegistered(number))
                    KestravaControl::SdkControl::reportDeviceSipState(number, true, 1000);
            }
            if (!caller.isEmpty() && exitCode == 0) {
                simulate->deviceCalls(caller);
                ringWatch.start();
            }
        });

        if (!screenshot.isEmpty() && caller.isEmpty())
            QTimer::singleShot(quitAfter >= 0 ? qMin(kSettleMs, quitAfter) : kSettleMs, &window,
                               takeScreenshot);
        if (quitAfter >= 0)
            QTimer::singleShot(quitAfter, &app, [&] {
                takeScreenshot();
                // A demo call that did not come through fails the run.
                if (!caller.isEmpty() && !rang) {
                    std::fprintf(stderr, "kestrava-host: the call of %s did not ring\n",
                                 qPrintable(caller));
                    exitCode = 1;
                } else if (answerAfter >= 0 && !isTalking(&window)) {
                    std::fprintf(stderr, "kestrava-host: the call of %s was not answered\n",
                                 qPrintable(caller));
                    exitCode = 1;
                }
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
