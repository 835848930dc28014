// The host settings file as an integrator meets it: a bad value is told once
// with the value used instead, however often the host reads the file, and a
// skin without its folder gives way to the default skin.
#include <HostReset.h>
#include <HostSandbox.h>
#include <SystemControl.h>
#include <WarningRecorder.h>

#include <KvGUI/KvSkin.h>
#include <system/QSystem.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace KestravaControl;

class tst_HostSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skin folders are looked for under ./Skin, as every image path is.
        const QString build = qEnvironmentVariable("KESTRAVA_BUILD_DIR");
        if (!build.isEmpty())
            QVERIFY(QDir::setCurrent(build));
        QVERIFY2(QDir(QStringLiteral("Skin/White")).exists(), "run from the build folder");
    }
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void aBadValueIsToldOnceWithItsFallback_data();
    void aBadValueIsToldOnceWithItsFallback();
    void aSkinIsTheNamedFolderOrTheDefault_data();
    void aSkinIsTheNamedFolderOrTheDefault();

private:
    static QStringList settingsWarnings(const WarningRecorder &recorder);

    std::unique_ptr<HostSandbox> m_sandbox;
};

QStringList tst_HostSettings::settingsWarnings(const WarningRecorder &recorder)
{
    return recorder.warnings().filter(QStringLiteral("host.ini:"));
}

void tst_HostSettings::aBadValueIsToldOnceWithItsFallback_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("otherValue");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<bool>("secret"); // the value is never written out
    QTest::newRow("port") << "System/LocalSipPort"
                          << "sip"
                          << "0"
                          << "using 5060" << false;
    QTest::newRow("port with place markers") << "System/LocalSipPort"
                                             << "%3"
                                             << "%5x"
                                             << "using 5060" << false;
    QTest::newRow("flag") << "System/ServerCoreFlag2"
                          << "maybe"
                          << "yes"
                          << "using true" << false;
    QTest::newRow("skin") << "System/SkinName"
                          << "Purple"
                          << "Mauve"
                          << "using DustyBlue" << false;
    QTest::newRow("account key") << "Security/AccountKey"
                                 << "0011"
                                 << "zz"
                                 << "using the default" << true;
}

// The demo host reads the file when its stand-in is made, when it is reset
// over the host folder and again at the end; each read used to repeat the
// warnings.
void tst_HostSettings::aBadValueIsToldOnceWithItsFallback()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, otherValue);
    QFETCH(QString, fallback);
    QFETCH(bool, secret);

    writeHostSetting(key, value);
    WarningRecorder recorder;
    reloadSystemSettings();
    resetHost(m_sandbox->root());
    reloadSystemSettings();
    QStringList told = settingsWarnings(recorder);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(key) && told.first().contains(fallback),
             qPrintable(told.first()));
    QVERIFY2(told.first().contains(QLatin1Char('"') + value + QLatin1Char('"')) != secret,
             qPrintable(told.first()));

    // A new fault in the file is told in its turn; a secret's warning does
    // not show the value, so it has nothing new to tell.
    writeHostSetting(key, otherValue);
    reloadSystemSettings();
    reloadSystemSettings();
    told = settingsWarnings(recorder);
    int expected = secret ? 1 : 2;
    QCOMPARE(told.size(), expected);
    QVERIFY2(told.last().contains(QLatin1Char('"') + otherValue + QLatin1Char('"')) != secret,
             qPrintable(told.last()));

    // Another host folder with the same fault has its own file: told again.
    QTemporaryDir other;
    {
        QSettings otherFile(other.filePath(QStringLiteral("host.ini")), QSettings::IniFormat);
        otherFile.setValue(key, otherValue);
    }
    resetHost(other.path());
    QCOMPARE(settingsWarnings(recorder).size(), expected + 1);
    resetHost(m_sandbox->root());
}

void tst_HostSettings::aSkinIsTheNamedFolderOrTheDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("warned");
    QTest::newRow("light skin") << "White"
                                << "White" << false;
    QTest::newRow("dark skin") << "DustyBlue"
                               << "DustyBlue" << false;
    QTest::newRow("no such skin") << "Purple"
                                  << "DustyBlue" << true;
}

// A page over a skin name without its folder has no call buttons, status or
// kind icons: the host takes its default skin then.
void tst_HostSettings::aSkinIsTheNamedFolderOrTheDefault()
{
    QFETCH(QString, name);
    QFETCH(QString, skin);
    QFETCH(bool, warned);

    writeHostSetting(QStringLiteral("System/SkinName"), name);
    WarningRecorder recorder;
    reloadSystemSettings();
    QCOMPARE(QSystem::GetInstance()->m_strSkinName, skin);
    QCOMPARE(KvGUI::GetSkinVersion(), skin);
    const QStringList told = settingsWarnings(recorder);
    QCOMPARE(told.size(), warned ? 1 : 0);
    if (warned)
        QVERIFY2(told.first().contains(QStringLiteral("Skin/") + name), qPrintable(told.first()));
}

QTEST_GUILESS_MAIN(tst_HostSettings)
#include "tst_host_settings.moc"
