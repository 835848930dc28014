// The built plug-in library as the host sees it: loaded with QPluginLoader,
// started in the host's order, its page embedded, then unloaded.
#include <HostReset.h>
#include <KvPluginAPI/KvPluginAPI.h>
#include <PluginHostControl.h>

#include <QMainWindow>
#include <QPluginLoader>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int initCount(QWidget *page)
{
    return page->property("kestravaInitCount").toInt();
}

} // namespace

class tst_PluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void init() { KestravaControl::resetHost(m_root.path()); }
    void cleanup() { KestravaControl::resetHost(m_root.path()); }

    void metadata();
    void startUpEmbedAndUnload();

private:
    QTemporaryDir m_root;
};

void tst_PluginLoader::metadata()
{
    QPluginLoader loader(QStringLiteral(KESTRAVA_PLUGIN_FILE));
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value("IID").toString(),
             QStringLiteral("org.qt-project.Qt.QStyleFactoryInterface"));
    QCOMPARE(meta.value("className").toString(), QStringLiteral("CKestravaPlugin"));
    QCOMPARE(meta.value("version").toInt(),
             int(QT_VERSION_CHECK(QT_VERSION_MAJOR, QT_VERSION_MINOR, 0)));
    QCOMPARE(meta.value("MetaData").toObject().value("Keys").toArray(),
             QJsonArray{QStringLiteral("Kestrava")});
}

void tst_PluginLoader::startUpEmbedAndUnload()
{
    QPluginLoader loader(QStringLiteral(KESTRAVA_PLUGIN_FILE));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    QPointer<QObject> instance = loader.instance();
    QVERIFY(instance);
    QCOMPARE(loader.instance(), instance.data());

    auto *root = qobject_cast<KvPluginAPI::IClientUIPluginAPI *>(instance);
    QVERIFY(root);
    QCOMPARE(root->GetName(), std::string("Kestrava"));
    auto spare = KestravaControl::makeResourceManager("DeviceFunction");
    QVERIFY(root->AddResourceManager(KestravaControl::serviceDirectory()));
    QVERIFY(root->AddResourceManager(spare.get()));
    QVERIFY(!root->GetUI());
    root->Init();
    KvPluginAPI::IAbstractUI *ui = root->GetUI();
    QVERIFY(ui);
    root->Init();
    QCOMPARE(root->GetUI(), ui);

    QVERIFY(!ui->FindWidget("Kestrava"));
    KvPluginAPI::IAbstractWidget *descriptor = ui->GetWidget();
    QVERIFY(descriptor);
    QCOMPARE(ui->GetWidget(), descriptor);
    QCOMPARE(ui->FindWidget("Kestrava"), descriptor);
    QCOMPARE(descriptor->GetName(), std::string("Kestrava"));
    QCOMPARE(descriptor->GetTitle(), QStringLiteral("VI-KESTRAVA-MODULE"));
    QCOMPARE(descriptor->GetDescription(), QStringLiteral("VideoIntercom main control details"));
    QCOMPARE(descriptor->GetIconPath(), QStringLiteral("./Skin/DustyBlue/Kestrava/Kestrava.png"));
    QCOMPARE(KestravaControl::dialRegisterSipBalance().instances, 1);

    // The host embeds the page in its window before the next event-loop pass.
    QMainWindow window;
    QPointer<QWidget> page = descriptor->GetWidget();
    QVERIFY(page);
    QVERIFY(!page->parentWidget());
    window.setCentralWidget(page);
    QCOMPARE(page->parentWidget(), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(descriptor->GetWidget(), page.data());
    QCOMPARE(initCount(page), 1);

    // The host destroys its page; the next request makes a new one.
    delete page.data();
    QVERIFY(!page);
    QPointer<QWidget> next = descriptor->GetWidget();
    QVERIFY(next);
    QCOMPARE(initCount(next), 1);
    window.setCentralWidget(next);

    root->UnInit();
    QVERIFY(!root->GetUI());
    QVERIFY(!root->AddResourceManager(KestravaControl::serviceDirectory()));
    root->UnInit();
    const KestravaControl::DialRegisterSipBalance balance =
        KestravaControl::dialRegisterSipBalance();
    QCOMPARE(balance.instances, 1);
    QCOMPARE(balance.releases, 1);
    QVERIFY(!balance.alive);
    QVERIFY(next); // still the host's

    delete next.data();
    QVERIFY(loader.unload());
    QVERIFY(!instance);
}

QTEST_MAIN(tst_PluginLoader)
#include "tst_plugin_loader.moc"
