#include <HostSandbox.h>
#include <SystemControl.h>

#include <system/SystemCommon.h>

#include <QTest>

#include <memory>

using namespace KestravaControl;

// Deciphering of the host's stored account values.
class tst_SystemAes : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    // Published AES-128 vectors (FIPS-197 appendix C.1; SP 800-38A F.1.2).
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("cipher");
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("FIPS-197 C.1") << QByteArray("000102030405060708090a0b0c0d0e0f")
                                      << QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a")
                                      << QByteArray("00112233445566778899aabbccddeeff");
        QTest::newRow("SP 800-38A ECB, two blocks")
            << QByteArray("2b7e151628aed2a6abf7158809cf4f3c")
            << QByteArray("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf")
            << QByteArray("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    }

    void knownAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, cipher);
        QFETCH(QByteArray, plain);
        writeHostSetting("Security/AccountKey", QString::fromLatin1(key));
        reloadSystemSettings();
        QByteArray out;
        QVERIFY(SystemCommon::AES_Decrypt(QByteArray::fromHex(cipher), out));
        QCOMPARE(out.toHex(), plain);
        QCOMPARE(encryptAccountValue(QByteArray::fromHex(plain)).toHex(), cipher);
    }

    void accountValuesRoundTripWithTheDefaultKey_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("user name") << QByteArray("251359514");
        QTest::newRow("password") << QByteArray("123456");
        QTest::newRow("whole block") << QByteArray("0123456789abcdef");
        QTest::newRow("two blocks") << QByteArray("a-longer-account-name");
    }

    void accountValuesRoundTripWithTheDefaultKey()
    {
        QFETCH(QByteArray, value);
        const QByteArray stored = encryptAccountValue(value);
        QCOMPARE(stored.size() % 16, 0);
        QVERIFY(stored.size() >= value.size());
        QVERIFY(!stored.contains(value));
        QByteArray out;
        QVERIFY(SystemCommon::AES_Decrypt(stored, out));
        QCOMPARE(out, value);
    }

    void refusesAnInputThatIsNotWholeBlocks_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("15 bytes") << 15;
        QTest::newRow("17 bytes") << 17;
    }

    void refusesAnInputThatIsNotWholeBlocks()
    {
        QFETCH(int, size);
        QByteArray out("left over");
        QVERIFY(!SystemCommon::AES_Decrypt(QByteArray(size, 'x'), out));
        QVERIFY(out.isEmpty());
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

QTEST_GUILESS_MAIN(tst_SystemAes)
#include "tst_system_aes.moc"
