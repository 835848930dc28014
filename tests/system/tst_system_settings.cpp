/*
 * Checks how the host settings are loaded from host.ini in the sandbox root, and what is used when
 * the file or a value is missing or bad. Values are written with the control function and take
 * part once the settings are reloaded; the cases then read them from the shared QSystem object.
 * The card configuration goes through a getter instead of fields, and one case reads it from a
 * second thread during reloads. The last cases check the folder helpers against the sandbox root.
 */
#include <HostReset.h>
#include <HostSandbox.h>
#include <SystemControl.h>

#include <KvGUI/KvSkin.h>
#include <system/HostFolders.h>
#include <system/QSystem.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>

using namespace KestravaControl;

// The host settings: defaults without a settings file, values from one, and
// the host folders.
class tst_SystemSettings : public QObject
{
    Q_OBJECT

private slots:
    // Every case starts from a new root, so the first one can rely on there being no settings
    // file.
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void defaultsWithoutASettingsFile()
    {
        QVERIFY(!QFile::exists(m_sandbox->root() + "/host.ini"));
        const QSystem *system = QSystem::GetInstance();
        QCOMPARE(system->m_strPicturePath, m_sandbox->root() + "/pictures");
        QCOMPARE(system->m_strRecordPath, m_sandbox->root() + "/records");
        // The default folders exist on disk already, with no call made here to create them.
        QVERIFY(QDir(system->m_strPicturePath).exists());
        QVERIFY(QDir(system->m_strRecordPath).exists());
        QCOMPARE(system->m_strLocalSipIP, QStringLiteral("127.0.0.1"));
        QCOMPARE(system->m_nLocalSipPort, 5060u);
        QVERIFY(system->m_strPortCheckMsg.isEmpty());
        QVERIFY(system->m_bServerCoreFlag1);
        QVERIFY(system->m_bServerCoreFlag2);
        QCOMPARE(system->m_iClientMode, 4);
        QCOMPARE(system->m_strSkinName, QStringLiteral("DustyBlue"));
        QCOMPARE(KvGUI::GetSkinVersion(), QStringLiteral("DustyBlue"));
        // Both variables start with values other than the expected ones, so a getter that wrote
        // nothing would fail the checks.
        bool pad = true;
        int length = 0;
        QSystem::GetInstance()->GetACSCardConfig(pad, length);
        QVERIFY(!pad);
        QCOMPARE(length, 10);
    }

    // Each value differs from its default, except the second core flag, so a setting that was
    // ignored shows up.
    void valuesFromTheSettingsFile()
    {
        writeHostSetting("System/PicturePath", "/data/pics");
        writeHostSetting("System/RecordPath", "/data/recs");
        writeHostSetting("System/LocalSipIP", "10.0.0.7");
        writeHostSetting("System/LocalSipPort", "5070");
        writeHostSetting("System/ServerCoreFlag1", "false");
        writeHostSetting("System/ServerCoreFlag2", "true");
        writeHostSetting("System/ClientMode", "3");
        writeHostSetting("System/SkinName", "White");
        writeHostSetting("AccessControl/CardPadZero", "true");
        writeHostSetting("AccessControl/CardLength", "12");
        // The reload comes after all the writes, so the new values are picked up together.
        reloadSystemSettings();

        const QSystem *system = QSystem::GetInstance();
        QCOMPARE(system->m_strPicturePath, QStringLiteral("/data/pics"));
        QCOMPARE(system->m_strRecordPath, QStringLiteral("/data/recs"));
        QCOMPARE(system->m_strLocalSipIP, QStringLiteral("10.0.0.7"));
        QCOMPARE(system->m_nLocalSipPort, 5070u);
        QVERIFY(!system->m_bServerCoreFlag1);
        QVERIFY(system->m_bServerCoreFlag2);
        QCOMPARE(system->m_iClientMode, 3);
        // The skin library reports the name from the settings, so it follows the reload too.
        QCOMPARE(KvGUI::GetSkinVersion(), QStringLiteral("White"));
        bool pad = false;
        int length = 0;
        QSystem::GetInstance()->GetACSCardConfig(pad, length);
        QVERIFY(pad);
        QCOMPARE(length, 12);
    }

    void aResetForgetsTheLastCasesValues()
    {
        writeHostSetting("System/LocalSipPort", "5999");
        // This field is filled by code and not by the file, yet a reload must clear it as well.
        QSystem::GetInstance()->m_strPortCheckMsg = QStringLiteral("written by a checker");
        reloadSystemSettings();
        QCOMPARE(QSystem::GetInstance()->m_nLocalSipPort, 5999u);
        QVERIFY(QSystem::GetInstance()->m_strPortCheckMsg.isEmpty());

        QTemporaryDir other;
        // The new root has no host.ini, so the port goes from 5999 back to 5060 and the picture
        // folder moves under the new root.
        resetHost(other.path());
        QCOMPARE(QSystem::GetInstance()->m_nLocalSipPort, 5060u);
        QCOMPARE(QSystem::GetInstance()->m_strPicturePath, other.path() + "/pictures");
    }

    // Each row spoils one setting, either by type, such as a port of "sip", or by range: 0 and
    // 70000 lie outside the ports 1 to 65535.
    void badValuesFallBackToTheDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("port not a number") << "System/LocalSipPort"
                                           << "sip";
        QTest::newRow("port zero") << "System/LocalSipPort"
                                   << "0";
        QTest::newRow("port too large") << "System/LocalSipPort"
                                        << "70000";
        QTest::newRow("flag not a flag") << "System/ServerCoreFlag1"
                                         << "maybe";
        QTest::newRow("client mode negative") << "System/ClientMode"
                                              << "-1";
        QTest::newRow("card length") << "AccessControl/CardLength"
                                     << "long";
        // No getter for this key is used here, so the row rests on the warning and on the other
        // settings keeping their defaults.
        QTest::newRow("account key") << "Security/AccountKey"
                                     << "0011";
    }

    void badValuesFallBackToTheDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeHostSetting(key, value);
        // The expectation must be set before the reload, and Qt Test fails the case if the warning
        // never comes. The pattern includes the key, so a warning about another setting does not
        // count.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^host.ini: " + key));
        reloadSystemSettings();
        const QSystem *system = QSystem::GetInstance();
        // The same checks run for every row, so they also show that one bad value does not disturb
        // its neighbours.
        QCOMPARE(system->m_nLocalSipPort, 5060u);
        QVERIFY(system->m_bServerCoreFlag1);
        QCOMPARE(system->m_iClientMode, 4);
        bool pad = true;
        int length = 0;
        QSystem::GetInstance()->GetACSCardConfig(pad, length);
        QCOMPARE(length, 10);
    }

    void cardConfigIsReadWholeWhileReloaded()
    {
        // Two configurations take turns; a reader on another thread must see
        // one or the other, never half of each.
        std::atomic<bool> stop{false};
        std::atomic<int> torn{0};
        // The lambda uses the locals by reference, so the thread has to be joined before this
        // function returns.
        QThread *reader = QThread::create([&] {
            while (!stop) {
                bool pad = false;
                int length = 0;
                QSystem::GetInstance()->GetACSCardConfig(pad, length);
                // The valid pairs are true with 8 and false with 12, plus the default false with
                // 10. True with 12 or false with 8 mixes two configurations: for false and 8 the
                // test is false != true, which counts as torn.
                if (pad != (length == 8))
                    ++torn;
            }
        });
        reader->start();
        for (int i = 0; i < 40; ++i) {
            // Odd rounds write true and 8, even rounds false and 12. The file is half changed
            // between the two writes, but the reload comes after both.
            writeHostSetting("AccessControl/CardPadZero", i % 2 ? "true" : "false");
            writeHostSetting("AccessControl/CardLength", i % 2 ? "8" : "12");
            reloadSystemSettings();
        }
        // The counter is read after the join, when the reader can no longer add to it.
        stop = true;
        reader->wait();
        delete reader;
        QCOMPARE(torn.load(), 0);
    }

    void hostFoldersEndInASeparator_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("expected");
        QTest::newRow("configuration") << false << "/config/";
        QTest::newRow("sound") << true << "/sounds/";
    }

    // The expected text ends in a slash so that callers can append a file name directly, and the
    // folder must already exist.
    void hostFoldersEndInASeparator()
    {
        QFETCH(bool, sound);
        QFETCH(QString, expected);
        const QString folder = sound ? QGetSoundDirPath() : QGetUserConfDirPath();
        QCOMPARE(folder, m_sandbox->root() + expected);
        QVERIFY(QDir(folder).exists());
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

QTEST_GUILESS_MAIN(tst_SystemSettings)
#include "tst_system_settings.moc"
