// The demo host's unload of the built plug-in library: the shell releases
// the module, deletes its page and unloads the library. Nothing of the module
// may outlive that: no popup, dial pad, talk window or any other object of
// the module's classes under the host window or among the top-level windows.
#include "HostShell.h"

#include <DataControl.h>
#include <DeviceControl.h>
#include <HostReset.h>
#include <SdkControl.h>

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <memory>

namespace Sdk = KestravaControl::SdkControl;

namespace {

const int64_t kGate = 11;
const char *const kGateNumber = "1001";

// A QObject made by the plug-in: its class's meta-object lies in the
// plug-in's library. Only asked while the library is loaded.
bool isModuleObject(const QObject *object)
{
    Dl_info info = {};
    return dladdr(object->metaObject(), &info) != 0 && info.dli_fname &&
           QByteArray(info.dli_fname).contains("libKestrava");
}

// Every object of the module under the window and among the top-level
// windows, watched, with its class name.
QList<QPair<QPointer<QObject>, QString>> moduleObjects(QWidget &window)
{
    QList<QObject *> all{&window};
    all += window.findChildren<QObject *>();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top == &window || window.isAncestorOf(top))
            continue;
        all << top;
        all += top->findChildren<QObject *>();
    }
    QList<QPair<QPointer<QObject>, QString>> found;
    for (QObject *object : qAsConst(all)) {
        if (isModuleObject(object))
            found.append({object, QString::fromLatin1(object->metaObject()->className())});
    }
    return found;
}

QWidget *popupOf(QWidget &window)
{
    return window.findChild<QWidget *>(QStringLiteral("QuickVIWidget"));
}

bool popupRings(QWidget &window)
{
    QWidget *popup = popupOf(window);
    const auto *label = popup ? popup->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
    return label && !label->text().isEmpty();
}

QWidget *talkWindowOf(QWidget &window)
{
    return window.findChild<QWidget *>(QStringLiteral("TalkDialog"));
}

bool addGate()
{
    KestravaControl::SiteDevice device;
    device.id = kGate;
    device.name = "Gate A";
    device.ip = "10.0.0.11";
    device.hostType = 1;
    KestravaControl::SiteChannel door;
    door.number = 1;
    door.name = "Door 1";
    device.channels.push_back(door);
    TarvelModel::VIDevNumInfo row;
    row.nDevUniqueID = kGate;
    row.strSipNum = kGateNumber;
    row.strDevName = device.name;
    row.strDevIP = device.ip;
    row.emDevType = Corvex::EM_SIPDEV_ZELK;
    row.strSipPassword = "123456";
    Sdk::setDeviceRegistered(QString::fromLatin1(kGateNumber), true);
    return KestravaControl::addDevice(device) && KestravaControl::addSipDeviceRow(row);
}

} // namespace

class tst_PluginUnload : public QObject
{
    Q_OBJECT

private slots:
    // A host folder of its own for each case: its database holds the site.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        KestravaControl::resetHost(m_root->path());
    }
    void cleanup()
    {
        KestravaControl::resetHost(m_root->path());
        m_root.reset();
    }

    void nothingOfTheModuleOutlivesTheUnload_data();
    void nothingOfTheModuleOutlivesTheUnload();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

void tst_PluginUnload::nothingOfTheModuleOutlivesTheUnload_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("idle") << "idle";
    QTest::newRow("ringing") << "ringing";
    QTest::newRow("talking") << "talking";
    QTest::newRow("a talk just ended") << "ended";
}

void tst_PluginUnload::nothingOfTheModuleOutlivesTheUnload()
{
    QFETCH(QString, state);
    QVERIFY(addGate());
    Sdk::setRegisterAnswer(Sdk::RegisterAnswer::Online, 0);

    QMainWindow window;
    window.resize(1280, 800);
    HostShell shell;
    HostShell::Page page;
    QVERIFY2(shell.start(QStringLiteral(KESTRAVA_PLUGIN_FILE), page),
             qPrintable(shell.errorString()));
    window.setCentralWidget(page.widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(popupOf(window), 5000);

    if (state != QLatin1String("idle")) {
        QVERIFY(Sdk::deviceInvites(QString::fromLatin1(kGateNumber)));
        QTRY_VERIFY_WITH_TIMEOUT(popupRings(window), 5000);
    }
    if (state == QLatin1String("talking") || state == QLatin1String("ended")) {
        QTest::mouseClick(popupOf(window), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTRY_VERIFY_WITH_TIMEOUT(talkWindowOf(window) && talkWindowOf(window)->isVisible(), 5000);
    }
    if (state == QLatin1String("ended")) {
        // Released by the page; its deferred delete has not run yet.
        talkWindowOf(window)->close();
        QVERIFY(talkWindowOf(window));
    }

    const auto module = moduleObjects(window);
    QVERIFY(!module.isEmpty());
    shell.shutDown();

    QStringList left;
    for (const auto &object : module) {
        if (object.first)
            left << object.second;
    }
    QCOMPARE(left, QStringList());
}

QTEST_MAIN(tst_PluginUnload)
#include "tst_plugin_unload.moc"
