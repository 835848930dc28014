// The demo host end to end: it loads the plug-in, shows the page, writes a
// screenshot and quits by itself, also over a call it simulates.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class tst_PluginHostSmoke : public QObject
{
    Q_OBJECT

private slots:
    void screenshotAndQuit();
    void callAnsweredAndQuit();
    void warningsShowTheirPlace();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

void tst_PluginHostSmoke::screenshotAndQuit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("host.png"));

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRAVA_HOST_DIR"), dir.filePath(QStringLiteral("host")));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(KESTRAVA_HOST_BINARY),
               {QStringLiteral("--screenshot"), png, QStringLiteral("--quit-after"),
                QStringLiteral("300")});
    QVERIFY(host.waitForStarted(10000));
    QVERIFY2(host.waitForFinished(90000), "the host did not quit by itself");
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);

    QVERIFY(QFileInfo(png).size() > 0);
    QImage image(png, "PNG");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(1280, 800));
    // Not a blank window: the header, the page and the strip differ.
    QVERIFY(image.pixel(20, 20) != image.pixel(640, 300));
}

// A door station calls, the popup is clicked, and the host quits with the
// talk window up (it fails the run when the call does not ring or is not
// answered).
void tst_PluginHostSmoke::callAnsweredAndQuit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("call.png"));

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRAVA_HOST_DIR"), dir.filePath(QStringLiteral("host")));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(KESTRAVA_HOST_BINARY),
               {QStringLiteral("--call"), QStringLiteral("10010001"),
                QStringLiteral("--answer-after"), QStringLiteral("100"),
                QStringLiteral("--screenshot"), png, QStringLiteral("--quit-after"),
                QStringLiteral("2000")});
    QVERIFY(host.waitForStarted(10000));
    QVERIFY2(host.waitForFinished(90000), "the host did not quit by itself");
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);

    QImage image(png, "PNG");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(1280, 800));
}

// A module warning on the host's error stream names the file, line and
// function it was written at: here the settings file's, for a SIP user name
// that is not a 16-byte block.
void tst_PluginHostSmoke::warningsShowTheirPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString hostDir = dir.filePath(QStringLiteral("host"));
    QVERIFY(QDir().mkpath(hostDir + QStringLiteral("/config")));
    QFile config(hostDir + QStringLiteral("/config/VIConfig.ini"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[VIConfig]\nSipUserName=zz\n");
    config.close();

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRAVA_HOST_DIR"), hostDir);
    env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KESTRAVA_HOST_BINARY),
               {QStringLiteral("--quit-after"), QStringLiteral("100")});
    QVERIFY(host.waitForStarted(10000));
    QVERIFY2(host.waitForFinished(90000), "the host did not quit by itself");
    QCOMPARE(host.exitCode(), 0);

    const QStringList lines = QString::fromLocal8Bit(host.readAllStandardError())
                                  .split(QLatin1Char('\n'))
                                  .filter(QStringLiteral("SipUserName is not a 16-byte block"));
    QVERIFY(!lines.isEmpty());
    const QRegularExpression place(QStringLiteral(
        "^kestrava: \\S*common/VIConfig\\.cpp:[1-9][0-9]* .*readCipherBlock\\(.*\\): "
        "the setting VIConfig/SipUserName is not"));
    QVERIFY2(place.match(lines.first()).hasMatch(), qPrintable(lines.first()));
}

void tst_PluginHostSmoke::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("quit-after not a number")
        << QStringList{QStringLiteral("--quit-after"), QStringLiteral("soon")} << "--quit-after";
    QTest::newRow("site not JSON")
        << QStringList{QStringLiteral("--site"), QStringLiteral("@BAD@")} << "not valid JSON";
    QTest::newRow("site missing") << QStringList{QStringLiteral("--site"),
                                                 QStringLiteral("@MISSING@")}
                                  << "missing.json";
    QTest::newRow("call from an unknown number")
        << QStringList{QStringLiteral("--call"), QStringLiteral("99990000")} << "99990000";
    QTest::newRow("answer without a call")
        << QStringList{QStringLiteral("--answer-after"), QStringLiteral("100")} << "--call";
}

void tst_PluginHostSmoke::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile bad(dir.filePath(QStringLiteral("bad.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{\"devices\": [");
    bad.close();
    arguments.replaceInStrings(QStringLiteral("@BAD@"), bad.fileName());
    arguments.replaceInStrings(QStringLiteral("@MISSING@"),
                               dir.filePath(QStringLiteral("missing.json")));
    if (!arguments.contains(QStringLiteral("--quit-after")))
        arguments << QStringLiteral("--quit-after") << QStringLiteral("100");

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KESTRAVA_HOST_BINARY), arguments);
    QVERIFY(host.waitForFinished(60000));
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 2);
    QVERIFY2(QString::fromLocal8Bit(host.readAllStandardError()).contains(message),
             qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_PluginHostSmoke)
#include "tst_plugin_hostsmoke.moc"
