// kestrava-host's command line where there is no display: help and version
// are answered without starting the GUI, which cannot start there.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class tst_HostCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
};

void tst_HostCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--help") << QStringList{"--help"} << "--screenshot <FILE>";
    QTest::newRow("-h") << QStringList{"-h"} << "--site <FILE>";
    QTest::newRow("help among other options")
        << QStringList{"--site", "nowhere.json", "--help"} << "--answer-after <MS>";
    QTest::newRow("help after a toolkit option")
        << QStringList{"-platform", "xcb", "--help"} << "--call <NUMBER>";
    QTest::newRow("help with the toolkit's options")
        << QStringList{"--help-all"} << "--screenshot <FILE>";
    QTest::newRow("--version") << QStringList{"--version"} << "kestrava-host 0.";
    QTest::newRow("-v") << QStringList{"-v"} << "kestrava-host 0.";
}

void tst_HostCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(KESTRAVA_HOST_PROGRAM), arguments);
    QVERIFY2(host.waitForFinished(60000), "kestrava-host did not end");
    const QString out = QString::fromLocal8Bit(host.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(host.readAllStandardError());
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QVERIFY2(host.exitCode() == 0, qPrintable(err));
    QVERIFY2(out.contains(expected), qPrintable(out));
}

QTEST_GUILESS_MAIN(tst_HostCommandLine)
#include "tst_host_commandline.moc"
