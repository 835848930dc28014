#include "HostSandbox.h"
#include "VIConfig.h"
#include "WarningRecorder.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <system/HostFolders.h>
#include <system/SystemCommon.h>

#include <memory>

// The module's settings file: defaults, the talk switches' round trip, the
// ring timeout's conversions and the enciphered SIP account settings.
class tst_EngineConfig : public QObject
{
    Q_OBJECT

    static QString configFile() { return QGetUserConfDirPath() + QStringLiteral("VIConfig.ini"); }

    static void writeConfig(const QByteArray &text)
    {
        QFile file(configFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    void defaultsWithoutAFile()
    {
        HostSandbox host;
        QVERIFY(!QFileInfo::exists(configFile()));

        QCOMPARE(GetRingTimeout(), 125);
        QCOMPARE(GetConfigIP(), QString());
        bool capture = false, record = true, micMute = true, mute = true;
        GetTalkConfig(capture, record, micMute, mute);
        QCOMPARE(capture, true);
        QCOMPARE(record, false);
        QCOMPARE(micMute, false);
        QCOMPARE(mute, false);
        // Reading creates no file.
        QVERIFY(!QFileInfo::exists(configFile()));
    }

    void talkSwitchesRoundTrip_data()
    {
        QTest::addColumn<bool>("capture");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("micMute");
        QTest::addColumn<bool>("mute");

        QTest::newRow("capture off, record on, microphone muted") << false << true << true << false;
        QTest::newRow("all on") << true << true << true << true;
        QTest::newRow("all off") << false << false << false << false;
        QTest::newRow("speaker muted only") << false << false << false << true;
    }

    void talkSwitchesRoundTrip()
    {
        QFETCH(bool, capture);
        QFETCH(bool, record);
        QFETCH(bool, micMute);
        QFETCH(bool, mute);
        HostSandbox host;

        SetTalkConfig(capture, record, micMute, mute);
        bool readCapture = !capture, readRecord = !record, readMicMute = !micMute, readMute = !mute;
        GetTalkConfig(readCapture, readRecord, readMicMute, readMute);
        QCOMPARE(readCapture, capture);
        QCOMPARE(readRecord, record);
        QCOMPARE(readMicMute, micMute);
        QCOMPARE(readMute, mute);

        // One section with the four keys, written when the call returned.
        QSettings file(configFile(), QSettings::IniFormat);
        QCOMPARE(file.childGroups(), QStringList{QStringLiteral("VIConfig")});
        file.beginGroup(QStringLiteral("VIConfig"));
        QStringList keys = file.childKeys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"CaptureEnable", "MicrophoneMuteEnable", "MuteEnable",
                                    "RecordVideoEnable"}));
        file.endGroup();
        QCOMPARE(GetRingTimeout(), 125);
    }

    void readsTheHostsFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("ringTimeout");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("capture");

        QTest::newRow("numbers") << QByteArray("[VIConfig]\nRingTimeout=30\nIP=10.1.2.3\n") << 30
                                 << "10.1.2.3" << true;
        QTest::newRow("no number")
            << QByteArray("[VIConfig]\nRingTimeout=abc\n") << 0 << "" << true;
        QTest::newRow("no range enforced")
            << QByteArray("[VIConfig]\nRingTimeout=-5\nCaptureEnable=false\n") << -5 << "" << false;
        QTest::newRow("switch as zero")
            << QByteArray("[VIConfig]\nCaptureEnable=0\n") << 125 << "" << false;
        QTest::newRow("other section only")
            << QByteArray("[Other]\nRingTimeout=7\nCaptureEnable=false\n") << 125 << "" << true;
        QTest::newRow("not an ini file")
            << QByteArray("\x01\x02garbage\n=\n[[[") << 125 << "" << true;
    }

    void readsTheHostsFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, ringTimeout);
        QFETCH(QString, ip);
        QFETCH(bool, capture);
        HostSandbox host;
        writeConfig(text);

        QCOMPARE(GetRingTimeout(), ringTimeout);
        QCOMPARE(GetConfigIP(), ip);
        bool readCapture = !capture, record = true, micMute = true, mute = true;
        GetTalkConfig(readCapture, record, micMute, mute);
        QCOMPARE(readCapture, capture);
    }

    // A write changes the switches and keeps the keys it does not own.
    void writeKeepsOtherKeys()
    {
        HostSandbox host;
        writeConfig("[VIConfig]\nRingTimeout=45\nIP=10.0.0.9\n");
        SetTalkConfig(true, true, false, false);
        QCOMPARE(GetRingTimeout(), 45);
        QCOMPARE(GetConfigIP(), QStringLiteral("10.0.0.9"));
    }

    // The shipped blocks decipher with the host's account key: a user name, a
    // password and a six-digit entry password.
    void shippedAccountDeciphers()
    {
        HostSandbox host;
        QByteArray name, password, entry;
        QVERIFY(SystemCommon::AES_Decrypt(GetSipUserNameCipher(), name));
        QVERIFY(SystemCommon::AES_Decrypt(GetSipPasswordCipher(), password));
        QVERIFY(SystemCommon::AES_Decrypt(GetOwnSipEntryPasswordCipher(), entry));
        QVERIFY(!name.isEmpty());
        QVERIFY(!password.isEmpty());
        QVERIFY(name != password);
        QCOMPARE(entry.size(), 6);
        for (char digit : entry)
            QVERIFY(digit >= '0' && digit <= '9');
    }

    void cipherSettings_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("taken");

        QTest::newRow("a 16-byte block") << QByteArray("00112233445566778899aabbccddeeff") << true;
        QTest::newRow("upper-case hexadecimal")
            << QByteArray("00112233445566778899AABBCCDDEEFF") << true;
        QTest::newRow("too short") << QByteArray("00112233") << false;
        QTest::newRow("too long") << QByteArray("00112233445566778899aabbccddeeff00") << false;
        QTest::newRow("not hexadecimal") << QByteArray("zz112233445566778899aabbccddeeff") << false;
    }

    // The SIP account and the PC entry's password come from the settings
    // file; a value that is not a 16-byte block falls back to the shipped one,
    // and the warning does not show the value.
    void cipherSettings()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, taken);
        HostSandbox host;
        const QByteArray shippedName = GetSipUserNameCipher();
        const QByteArray shippedPassword = GetSipPasswordCipher();
        const QByteArray shippedEntry = GetOwnSipEntryPasswordCipher();
        QCOMPARE(shippedName.size(), 16);
        QCOMPARE(shippedPassword.size(), 16);
        QCOMPARE(shippedEntry.size(), 16);

        writeConfig("[VIConfig]\nSipUserName=" + value + "\nSipPassword=" + value +
                    "\nSipEntryPassword=" + value + "\n");
        auto recorder = std::make_unique<WarningRecorder>(WarningRecorder::Kinds::Every);
        const QByteArray name = GetSipUserNameCipher();
        const QByteArray password = GetSipPasswordCipher();
        const QByteArray entry = GetOwnSipEntryPasswordCipher();
        const QStringList messages = recorder->warnings();
        recorder.reset();
        QCOMPARE(messages.size(), taken ? 0 : 3);
        for (const QString &message : messages)
            QVERIFY2(!message.contains(QStringLiteral("112233")), qPrintable(message));

        const QByteArray block = QByteArray::fromHex(value);
        QCOMPARE(name, taken ? block : shippedName);
        QCOMPARE(password, taken ? block : shippedPassword);
        QCOMPARE(entry, taken ? block : shippedEntry);
    }
};

QTEST_GUILESS_MAIN(tst_EngineConfig)
#include "tst_engine_config.moc"
