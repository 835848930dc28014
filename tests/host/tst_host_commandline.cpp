// kestrava-host's command line: where there is no display, help and version
// are answered without starting the GUI, which cannot start there; a site
// it refuses is reported with the file at fault, named once.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Runs the built host program as a child process and judges it only by its exit and what it
// prints. The first test takes the display settings out of the environment and expects the answer
// on standard output with exit code 0. The second writes a site, and in one row a database, into a
// temporary folder and expects exit code 2 with one error line that starts with the path at fault.
// Each test takes its cases from the _data method of the same name.
class tst_HostCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void aRefusedSiteNamesTheFileAtFault_data();
    void aRefusedSiteNamesTheFileAtFault();
};

void tst_HostCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--help") << QStringList{"--help"} << "--screenshot <FILE>";
    QTest::newRow("-h") << QStringList{"-h"} << "--site <FILE>";
    // The site file does not exist: help has to be answered before the site is read.
    QTest::newRow("help among other options")
        << QStringList{"--site", "nowhere.json", "--help"} << "--answer-after <MS>";
    // Naming xcb asks for a platform that needs a display, so help must come before the platform
    // is started.
    QTest::newRow("help after a toolkit option")
        << QStringList{"-platform", "xcb", "--help"} << "--call <NUMBER>";
    QTest::newRow("help with the toolkit's options")
        << QStringList{"--help-all"} << "--screenshot <FILE>";
    // Only the leading 0 of the version is fixed here; a change of the major number needs both
    // version rows changed.
    QTest::newRow("--version") << QStringList{"--version"} << "kestrava-host 0.";
    QTest::newRow("-v") << QStringList{"-v"} << "kestrava-host 0.";
}

void tst_HostCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a value such as offscreen inherited from the caller would
    // let the GUI start without a display and hide a failure.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(KESTRAVA_HOST_PROGRAM), arguments);
    QVERIFY2(host.waitForFinished(60000), "kestrava-host did not end");
    const QString out = QString::fromLocal8Bit(host.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(host.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QVERIFY2(host.exitCode() == 0, qPrintable(err));
    QVERIFY2(out.contains(expected), qPrintable(out));
}

void tst_HostCommandLine::aRefusedSiteNamesTheFileAtFault_data()
{
    QTest::addColumn<QByteArray>("site");
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<bool>("databaseAtFault");
    QTest::addColumn<QString>("reason");
    // A valid site, so in the database row the database is the only thing to refuse.
    const QByteArray good = R"({ "devices": [ { "id": 1, "name": "Gate", "ip": "10.0.0.1" } ] })";
    QTest::newRow("JSON fault") << QByteArray("{\n  \"devices\": [ ,\n") << QByteArray() << false
                                << "not valid JSON at line 2, column";
    QTest::newRow("text file as the database")
        << good << QByteArray("notes, not a database\n") << true << "not a database";
}

void tst_HostCommandLine::aRefusedSiteNamesTheFileAtFault()
{
    QFETCH(QByteArray, site);
    QFETCH(QByteArray, database);
    QFETCH(bool, databaseAtFault);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    const QString sitePath = folder.filePath(QStringLiteral("site.json"));
    const QString hostFolder = folder.filePath(QStringLiteral("host"));
    const QString databasePath = hostFolder + QStringLiteral("/data/host.db");
    QVERIFY(QDir().mkpath(hostFolder + QStringLiteral("/data")));
    QFile siteFile(sitePath);
    QVERIFY(siteFile.open(QIODevice::WriteOnly));
    siteFile.write(site);
    // siteFile stays in scope while the host runs, so it is closed by hand to get its text on
    // disk. The database file is flushed when its block ends.
    siteFile.close();
    if (!database.isEmpty()) {
        QFile databaseFile(databasePath);
        QVERIFY(databaseFile.open(QIODevice::WriteOnly));
        databaseFile.write(database);
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Unlike the help test, this one needs the GUI to start, and offscreen allows that on a
    // machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KESTRAVA_HOST_DIR"), hostFolder);
    // The offscreen platform's own objects outlive an early exit; the leak
    // check of a sanitizer build is not what this case is about.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(KESTRAVA_HOST_PROGRAM), {QStringLiteral("--site"), sitePath});
    QVERIFY2(host.waitForFinished(60000), "kestrava-host did not end");
    QCOMPARE(host.exitCode(), 2);
    // Keeps only lines with the program's own prefix, so messages from the toolkit do not count
    // towards the single line expected.
    const QStringList lines = QString::fromLocal8Bit(host.readAllStandardError())
                                  .split(QLatin1Char('\n'))
                                  .filter(QStringLiteral("kestrava-host: "));
    QCOMPARE(lines.size(), 1);
    const QString &line = lines.first();
    const QString atFault = databaseAtFault ? databasePath : sitePath;
    QVERIFY2(line.startsWith(QStringLiteral("kestrava-host: ") + atFault + QStringLiteral(": ")),
             qPrintable(line));
    QCOMPARE(line.count(atFault), 1);
    // A faulty database must not be blamed on the site file, so the site's path may not appear
    // anywhere in that line.
    QVERIFY2(!databaseAtFault || !line.contains(sitePath), qPrintable(line));
    QVERIFY2(line.contains(reason), qPrintable(line));
}

// The GUI runs in the child process only, so the test itself needs no display.
QTEST_GUILESS_MAIN(tst_HostCommandLine)
#include "tst_host_commandline.moc"
