// The plug-in root, UI object and page descriptor through the module's own
// classes: entry points, metadata, casts, start-up and unload.
#include "CKestrava.h"
#include "CKestravaPlugin.h"
#include "CKestravaWidget.h"
#include "HostServiceTable.h"
#include "KestravaCenterWidget.h"

#include <DeviceControl.h>
#include <DoorControl.h>
#include <HostSandbox.h>
#include <KvPluginAPI/KvPluginAPI.h>
#include <PluginHostControl.h>
#include <SdkControl.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QPointer>
#include <QtTest>
#include <memory>

using Kestrava::g_hostServiceTable;

extern "C" QObject *qt_plugin_instance();
extern "C" const char *qt_plugin_query_metadata();

namespace {

int initCount(QWidget *page)
{
    return page->property("kestravaInitCount").toInt();
}

// The CBOR map after the header: decoded from the shortest prefix that makes
// a whole value, so nothing past the block is read.
QCborMap metadataMap(const char *block)
{
    for (int length = 1; length < 4096; ++length) {
        QCborParserError error;
        const QCborValue value =
            QCborValue::fromCbor(QByteArray::fromRawData(block + 16, length), &error);
        if (error.error == QCborError::NoError)
            return value.toMap();
    }
    return QCborMap();
}

// Translates every text, marking it with the context it was asked in.
class ContextTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return QStringLiteral("%1|%2").arg(QLatin1String(context), QLatin1String(sourceText));
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class tst_PluginShell : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void metadataBlock();
    void instanceIsOneRootUntilDeleted();
    void rootCasts_data();
    void rootCasts();
    void descriptorCasts_data();
    void descriptorCasts();
    void rootAnswers();
    void addResourceManager();
    void initMakesOneUiObject();
    void initAfterUnInitIsRefused();
    void unInitWithoutInitFreesOnlyTheList();
    void uiMakesOneDescriptor();
    void findWidget_data();
    void findWidget();
    void descriptorTexts();
    void textsAreTranslatedInTheirContexts();
    void iconPathFollowsSkin_data();
    void iconPathFollowsSkin();
    void descriptorFillsTableWhenMadeAndBeforeEachPage();
    void pageMadeOnceAndAnewAfterHostDeletedIt();
    void unloadReleasesPageResourcesButNotThePage();
    void unInitTwiceAndWithoutPage();
    void rootDestroyedWithoutUnInitReleasesDescriptor();

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

void tst_PluginShell::metadataBlock()
{
    const char *block = qt_plugin_query_metadata();
    QVERIFY(block);
    QCOMPARE(QByteArray(block, 12), QByteArray("QTMETADATA !"));
    QCOMPARE(int(block[12]), 0);
    QCOMPARE(int(block[13]), QT_VERSION_MAJOR);
    QCOMPARE(int(block[14]), QT_VERSION_MINOR);
    QCOMPARE(int(uchar(block[15])), int(qPluginArchRequirements()));
    QCOMPARE(uchar(block[16]), uchar(0xbf)); // an indefinite-length map

    const QCborMap map = metadataMap(block);
    QCOMPARE(map.size(), 3);
    QCOMPARE(map.value(2).toString(), QStringLiteral("org.qt-project.Qt.QStyleFactoryInterface"));
    QCOMPARE(map.value(3).toString(), QStringLiteral("CKestravaPlugin"));
    const QCborMap meta = map.value(4).toMap();
    QCOMPARE(meta.size(), 1);
    const QCborArray keys = meta.value(QStringLiteral("Keys")).toArray();
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.at(0).toString(), QStringLiteral("Kestrava"));
}

void tst_PluginShell::instanceIsOneRootUntilDeleted()
{
    QPointer<QObject> first = qt_plugin_instance();
    QVERIFY(first);
    QCOMPARE(qt_plugin_instance(), first.data());
    QVERIFY(qobject_cast<Kestrava::CKestravaPlugin *>(first));
    QVERIFY(!first->parent());
    delete first.data();
    QObject *second = qt_plugin_instance();
    QVERIFY(second);
    QVERIFY(!first);
    QCOMPARE(qt_plugin_instance(), second);
    delete second;
}

void tst_PluginShell::rootCasts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("answer"); // 0 none, 1 the object, 2 its interface, 3 QObject
    QTest::newRow("class") << QByteArray("Kestrava::CKestravaPlugin") << 1;
    QTest::newRow("interface name") << QByteArray("KvPluginAPI::IClientUIPluginAPI") << 2;
    QTest::newRow("interface id") << QByteArray("com.KvPluginAPI.IClientUIPluginAPI(1.0)") << 2;
    QTest::newRow("QObject") << QByteArray("QObject") << 3;
    QTest::newRow("older id") << QByteArray("com.KvPluginAPI.IClientUIPluginAPI(0.9)") << 0;
    QTest::newRow("unqualified class") << QByteArray("CKestravaPlugin") << 0;
    QTest::newRow("descriptor") << QByteArray("KvPluginAPI::IAbstractWidget") << 0;
}

void tst_PluginShell::rootCasts()
{
    QFETCH(QByteArray, name);
    QFETCH(int, answer);
    Kestrava::CKestravaPlugin root;
    void *expected[] = {nullptr, &root, static_cast<KvPluginAPI::IClientUIPluginAPI *>(&root),
                        static_cast<QObject *>(&root)};
    QCOMPARE(root.qt_metacast(name.constData()), expected[answer]);
}

void tst_PluginShell::descriptorCasts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("answer");
    QTest::newRow("class") << QByteArray("Kestrava::CKestravaWidget") << 1;
    QTest::newRow("interface") << QByteArray("KvPluginAPI::IAbstractWidget") << 2;
    QTest::newRow("QObject") << QByteArray("QObject") << 3;
    QTest::newRow("root interface") << QByteArray("KvPluginAPI::IClientUIPluginAPI") << 0;
}

void tst_PluginShell::descriptorCasts()
{
    QFETCH(QByteArray, name);
    QFETCH(int, answer);
    ResourceManagerList list;
    Kestrava::CKestravaWidget descriptor(&list, nullptr);
    void *expected[] = {nullptr, &descriptor,
                        static_cast<KvPluginAPI::IAbstractWidget *>(&descriptor),
                        static_cast<QObject *>(&descriptor)};
    QCOMPARE(descriptor.qt_metacast(name.constData()), expected[answer]);
}

void tst_PluginShell::rootAnswers()
{
    Kestrava::CKestravaPlugin root;
    KvPluginAPI::IClientUIPluginAPI &api = root;
    QCOMPARE(api.GetName(), std::string("Kestrava"));
    QCOMPARE(api.GetRight(), std::string());
    QVERIFY(api.GetFlag4());
    QVERIFY(api.GetFlag5());
    api.Operation6();
    QVERIFY(!api.GetUI());
}

void tst_PluginShell::addResourceManager()
{
    Kestrava::CKestravaPlugin root;
    auto other = KestravaControl::makeResourceManager("Other");
    QVERIFY(root.AddResourceManager(KestravaControl::serviceDirectory()));
    QVERIFY(root.AddResourceManager(other.get()));
    QVERIFY(!root.AddResourceManager(KestravaControl::serviceDirectory()));
    root.UnInit();
    QVERIFY(!root.AddResourceManager(KestravaControl::makeResourceManager("Late").get()));
}

void tst_PluginShell::initMakesOneUiObject()
{
    Kestrava::CKestravaPlugin root;
    root.Init();
    KvPluginAPI::IAbstractUI *ui = root.GetUI();
    QVERIFY(ui);
    QVERIFY(dynamic_cast<Kestrava::CKestrava *>(ui));
    root.Init();
    QCOMPARE(root.GetUI(), ui);
    root.UnInit();
    QVERIFY(!root.GetUI());
}

void tst_PluginShell::initAfterUnInitIsRefused()
{
    Kestrava::CKestravaPlugin root;
    root.AddResourceManager(KestravaControl::serviceDirectory());
    root.Init();
    root.UnInit();
    QTest::ignoreMessage(QtWarningMsg, "Init after UnInit refused");
    root.Init();
    QVERIFY(!root.GetUI());
    QVERIFY(!root.AddResourceManager(KestravaControl::serviceDirectory()));
}

void tst_PluginShell::unInitWithoutInitFreesOnlyTheList()
{
    Kestrava::CKestravaPlugin root;
    root.AddResourceManager(KestravaControl::serviceDirectory());
    root.UnInit();
    QVERIFY(!root.GetUI());
    QVERIFY(!root.AddResourceManager(KestravaControl::serviceDirectory()));
    QCOMPARE(KestravaControl::dialRegisterSipBalance().instances, 0);
    QCOMPARE(KestravaControl::dialRegisterSipBalance().releases, 0);
}

void tst_PluginShell::uiMakesOneDescriptor()
{
    Kestrava::CKestravaPlugin root;
    root.Init();
    KvPluginAPI::IAbstractUI *ui = root.GetUI();
    KvPluginAPI::IAbstractWidget *descriptor = ui->GetWidget();
    QVERIFY(descriptor);
    QVERIFY(dynamic_cast<Kestrava::CKestravaWidget *>(descriptor));
    QCOMPARE(ui->GetWidget(), descriptor);
    QCOMPARE(KestravaControl::dialRegisterSipBalance().instances, 1);
    QVERIFY(KestravaControl::dialRegisterSipBalance().alive);
    root.UnInit();
    const KestravaControl::DialRegisterSipBalance balance =
        KestravaControl::dialRegisterSipBalance();
    QCOMPARE(balance.instances, 1);
    QCOMPARE(balance.releases, 1);
    QVERIFY(!balance.alive);
}

void tst_PluginShell::findWidget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("module key") << "Kestrava" << true;
    QTest::newRow("letter case") << "kestrava" << false;
    QTest::newRow("trailing space") << "Kestrava " << false;
    QTest::newRow("prefix") << "Kestrav" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_PluginShell::findWidget()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    ResourceManagerList list;
    Kestrava::CKestrava ui(&list);
    QVERIFY(!ui.FindWidget(name.toStdString()));
    KvPluginAPI::IAbstractWidget *descriptor = ui.GetWidget();
    QCOMPARE(ui.FindWidget(name.toStdString()), found ? descriptor : nullptr);
    ui.ReleaseWidgets();
    QVERIFY(!ui.FindWidget("Kestrava"));
}

void tst_PluginShell::descriptorTexts()
{
    ResourceManagerList list;
    Kestrava::CKestravaWidget descriptor(&list, nullptr);
    KvPluginAPI::IAbstractWidget &widget = descriptor;
    QCOMPARE(widget.GetName(), std::string("Kestrava"));
    QCOMPARE(widget.GetTitle(), QStringLiteral("VI-KESTRAVA-MODULE"));
    QCOMPARE(widget.GetDescription(), QStringLiteral("VideoIntercom main control details"));
    QVERIFY(widget.GetIcon4().isNull());
    QVERIFY(widget.GetIcon9().isNull());
    QVERIFY(widget.GetIcon11().isNull());
    QVERIFY(widget.GetText8().isEmpty());
    QVERIFY(widget.GetText10().isEmpty());
    QVERIFY(!widget.GetData12().isValid());
    QVERIFY(widget.GetFlag13());
}

void tst_PluginShell::textsAreTranslatedInTheirContexts()
{
    ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ResourceManagerList list;
    Kestrava::CKestravaWidget descriptor(&list, nullptr);
    const QString title = descriptor.GetTitle();
    const QString description = descriptor.GetDescription();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(title, QStringLiteral("QObject|VI-KESTRAVA-MODULE"));
    QCOMPARE(description,
             QStringLiteral("Kestrava::CKestravaWidget|VideoIntercom main control details"));
}

void tst_PluginShell::iconPathFollowsSkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("path");
    QTest::newRow("default") << QString() << "./Skin/DustyBlue/Kestrava/Kestrava.png";
    QTest::newRow("White") << "White"
                           << "./Skin/White/Kestrava/Kestrava.png";
    QTest::newRow("other") << "NightGreen"
                           << "./Skin/NightGreen/Kestrava/Kestrava.png";
}

void tst_PluginShell::iconPathFollowsSkin()
{
    QFETCH(QString, skin);
    QFETCH(QString, path);
    ResourceManagerList list;
    Kestrava::CKestravaWidget descriptor(&list, nullptr);
    KestravaControl::setSkinVersion(skin);
    QCOMPARE(descriptor.GetIconPath(), path);
    QCOMPARE(descriptor.GetIconPath7(), path);
    KestravaControl::setSkinVersion(QStringLiteral("Changed"));
    QCOMPARE(descriptor.GetIconPath(), QStringLiteral("./Skin/Changed/Kestrava/Kestrava.png"));
    QCOMPARE(descriptor.GetIconPath7(), descriptor.GetIconPath());
}

void tst_PluginShell::descriptorFillsTableWhenMadeAndBeforeEachPage()
{
    // Real services: the page that GetWidget makes starts over them.
    TarvelLogic::IDeviceManager *deviceManager = KestravaControl::deviceManager();
    IDoorManager *doorManager = KestravaControl::doorManager();
    QObject mainFrame;
    KvPluginAPI::IAbstractResourceManager *directory = KestravaControl::serviceDirectory();
    KestravaControl::setDirectoryAnswer(directory, 10, deviceManager);
    KestravaControl::setDirectoryAnswer(directory, 61, &mainFrame);
    KestravaControl::setDirectoryAnswer(directory, 13, nullptr);
    ResourceManagerList list{directory};
    g_hostServiceTable = HostServiceTable();

    Kestrava::CKestravaWidget descriptor(&list, nullptr);
    QCOMPARE(g_hostServiceTable.m_pDeviceManager, deviceManager);
    QCOMPARE(g_hostServiceTable.m_pMainFrame, &mainFrame);
    QVERIFY(!g_hostServiceTable.m_pDoorManager);

    // The host changed its services before asking for the page.
    KestravaControl::setDirectoryAnswer(directory, 13, doorManager);
    KestravaControl::setDirectoryAnswer(directory, 61, nullptr);
    std::unique_ptr<QWidget> page(descriptor.GetWidget());
    QCOMPARE(g_hostServiceTable.m_pDoorManager, doorManager);
    QVERIFY(!g_hostServiceTable.m_pMainFrame);

    // An existing page is handed out without a new fill.
    KestravaControl::setDirectoryAnswer(directory, 13, nullptr);
    QCOMPARE(descriptor.GetWidget(), page.get());
    QCOMPARE(g_hostServiceTable.m_pDoorManager, doorManager);
    descriptor.UnInitCenterWidget();
    g_hostServiceTable = HostServiceTable();
}

void tst_PluginShell::pageMadeOnceAndAnewAfterHostDeletedIt()
{
    ResourceManagerList list;
    Kestrava::CKestravaWidget descriptor(&list, nullptr);
    QPointer<QWidget> page = descriptor.GetWidget();
    QVERIFY(qobject_cast<KestravaCenterWidget *>(page));
    QVERIFY(!page->parent());
    QCOMPARE(descriptor.GetWidget(), page.data());
    QCOMPARE(initCount(page), 1);

    delete page.data();
    descriptor.UnInitCenterWidget(); // nothing alive: nothing happens
    std::unique_ptr<QWidget> next(descriptor.GetWidget());
    QVERIFY(next);
    QVERIFY(!page);
    QCOMPARE(initCount(next.get()), 1);
    QCOMPARE(descriptor.GetWidget(), next.get());
}

void tst_PluginShell::unloadReleasesPageResourcesButNotThePage()
{
    Kestrava::CKestravaPlugin root;
    root.AddResourceManager(KestravaControl::serviceDirectory());
    root.Init();
    QPointer<QWidget> page = root.GetUI()->GetWidget()->GetWidget();
    QVERIFY(page);
    QCOMPARE(KestravaControl::SdkControl::userAgentCount(), 1);
    root.UnInit();
    QVERIFY(page); // the host deletes the page, not the module
    // The page's own UnInit ran: its call engine is gone with its user agent.
    QCOMPARE(KestravaControl::SdkControl::userAgentCount(), 0);
    QVERIFY(!root.GetUI());
    QCOMPARE(KestravaControl::dialRegisterSipBalance().releases, 1);
    delete page.data();
}

void tst_PluginShell::unInitTwiceAndWithoutPage()
{
    Kestrava::CKestravaPlugin root;
    root.AddResourceManager(KestravaControl::serviceDirectory());
    root.Init();
    root.GetUI()->GetWidget();
    root.UnInit();
    root.UnInit();
    const KestravaControl::DialRegisterSipBalance balance =
        KestravaControl::dialRegisterSipBalance();
    QCOMPARE(balance.instances, 1);
    QCOMPARE(balance.releases, 1);
    QVERIFY(!root.GetUI());
}

void tst_PluginShell::rootDestroyedWithoutUnInitReleasesDescriptor()
{
    QPointer<QWidget> page;
    {
        Kestrava::CKestravaPlugin root;
        root.Init();
        page = root.GetUI()->GetWidget()->GetWidget();
    }
    QVERIFY(page);
    QCOMPARE(KestravaControl::dialRegisterSipBalance().releases, 1);
    QVERIFY(!KestravaControl::dialRegisterSipBalance().alive);
    delete page.data();
}

QTEST_MAIN(tst_PluginShell)
#include "tst_plugin_shell.moc"
