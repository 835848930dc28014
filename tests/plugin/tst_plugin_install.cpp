// The installed tree: this build folder installed into a fresh prefix holds
// the demo host, the plug-in, the host stand-in and both skins, laid out so
// that the demo host runs from there on its own.
#include <QDir>
#include <QImage>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_PluginInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFile_data();
    void installedFile();
    void installsNoBuildTools();
    void installedPlugin();
    void installedHostRuns();

private:
    QTemporaryDir m_prefix;
};

void tst_PluginInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KESTRAVA_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KESTRAVA_BUILD_FOLDER),
                   QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY(install.waitForStarted(10000));
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void tst_PluginInstall::installedFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("demo host") << QStringLiteral("bin/kestrava-host");
    QTest::newRow("plug-in") << QStringLiteral("lib/libKestrava.so");
    QTest::newRow("host stand-in") << QStringLiteral("lib/libkestravahost.so");
    QTest::newRow("DustyBlue, module icon")
        << QStringLiteral("Skin/DustyBlue/Kestrava/Kestrava.png");
    QTest::newRow("White, module icon") << QStringLiteral("Skin/White/Kestrava/Kestrava.png");
    QTest::newRow("DustyBlue, tree icons") << QStringLiteral("Skin/DustyBlue/TreeIcon");
    QTest::newRow("White, tree icons") << QStringLiteral("Skin/White/TreeIcon");
}

void tst_PluginInstall::installedFile()
{
    QFETCH(QString, path);
    QVERIFY2(QFileInfo::exists(m_prefix.filePath(path)), qPrintable(path));
}

// Test programs, the skin generator and build stamps stay in the build.
void tst_PluginInstall::installsNoBuildTools()
{
    QCOMPARE(QDir(m_prefix.filePath(QStringLiteral("bin"))).entryList(QDir::Files),
             QStringList{QStringLiteral("kestrava-host")});
    QVERIFY(!QFileInfo::exists(m_prefix.filePath(QStringLiteral("Skin/.generated"))));
}

// A plug-in the host accepts: its metadata is read without loading it.
void tst_PluginInstall::installedPlugin()
{
    QPluginLoader loader(m_prefix.filePath(QStringLiteral("lib/libKestrava.so")));
    QCOMPARE(loader.metaData().value(QStringLiteral("className")).toString(),
             QStringLiteral("CKestravaPlugin"));
}

// Started in the installed folder, as its working folder, with no library
// path of the build: it finds its libraries beside itself and the skins in
// ./Skin, shows the page and quits by itself.
void tst_PluginInstall::installedHostRuns()
{
    QTemporaryDir hostDir;
    QVERIFY(hostDir.isValid());
    const QString png = hostDir.filePath(QStringLiteral("installed.png"));

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRAVA_HOST_DIR"), hostDir.filePath(QStringLiteral("host")));
    host.setProcessEnvironment(env);
    host.setWorkingDirectory(m_prefix.path());
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(m_prefix.filePath(QStringLiteral("bin/kestrava-host")),
               {QStringLiteral("--screenshot"), png, QStringLiteral("--quit-after"),
                QStringLiteral("300")});
    QVERIFY(host.waitForStarted(10000));
    QVERIFY2(host.waitForFinished(90000), "the host did not quit by itself");
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);

    QImage image(png, "PNG");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(1280, 800));
}

QTEST_GUILESS_MAIN(tst_PluginInstall)
#include "tst_plugin_install.moc"
