#include "VIConfig.h"

#include "KestravaLog.h"

#include <QSettings>
#include <QVariant>

#include <system/HostFolders.h>

namespace {

// The host's folder text ends in a separator; the file name is appended as it
// stands.
QString configFilePath()
{
    return QGetUserConfDirPath() + QStringLiteral("VIConfig.ini");
}

// The shipped SIP account and PC entry password, enciphered for AES_Decrypt.
const char kDefaultSipUserName[] = "41ab943ceca6f92288deb785133663e8";
const char kDefaultSipPassword[] = "686f689c9b2bb2ff7649720ab3c866a3";
const char kDefaultSipEntryPassword[] = "38074c842c9c54554d3d752e93947878";

const int kCipherBlockSize = 16;

// A 16-byte block stored as hexadecimal text. A value that is not one falls
// back to the shipped block; the value itself is a secret and is not logged.
QByteArray readCipherBlock(const char *key, const char *defaultHex)
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(QLatin1String(key));
    if (value.isValid()) {
        const QByteArray text = value.toString().toLatin1();
        const QByteArray block = QByteArray::fromHex(text);
        if (text.size() == 2 * kCipherBlockSize && block.size() == kCipherBlockSize &&
            block.toHex().compare(text.toLower()) == 0)
            return block;
        qCWarning(lcKestrava, "the setting %s is not a 16-byte block; the default is used", key);
    }
    return QByteArray::fromHex(defaultHex);
}

} // namespace

QString GetConfigIP()
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("VIConfig/IP"), QString()).toString();
}

int GetRingTimeout()
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("VIConfig/RingTimeout"), 125).toInt();
}

void GetTalkConfig(bool &bCaptureEnable, bool &bRecordVideoEnable, bool &bMicrophoneMuteEnable,
                   bool &bMuteEnable)
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    bCaptureEnable = settings.value(QStringLiteral("VIConfig/CaptureEnable"), true).toBool();
    bRecordVideoEnable =
        settings.value(QStringLiteral("VIConfig/RecordVideoEnable"), false).toBool();
    bMicrophoneMuteEnable =
        settings.value(QStringLiteral("VIConfig/MicrophoneMuteEnable"), false).toBool();
    bMuteEnable = settings.value(QStringLiteral("VIConfig/MuteEnable"), false).toBool();
}

void SetTalkConfig(bool bCaptureEnable, bool bRecordVideoEnable, bool bMicrophoneMuteEnable,
                   bool bMuteEnable)
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("VIConfig/CaptureEnable"), bCaptureEnable);
    settings.setValue(QStringLiteral("VIConfig/RecordVideoEnable"), bRecordVideoEnable);
    settings.setValue(QStringLiteral("VIConfig/MicrophoneMuteEnable"), bMicrophoneMuteEnable);
    settings.setValue(QStringLiteral("VIConfig/MuteEnable"), bMuteEnable);
}

QByteArray GetSipUserNameCipher()
{
    return readCipherBlock("VIConfig/SipUserName", kDefaultSipUserName);
}

QByteArray GetSipPasswordCipher()
{
    return readCipherBlock("VIConfig/SipPassword", kDefaultSipPassword);
}

QByteArray GetOwnSipEntryPasswordCipher()
{
    return readCipherBlock("VIConfig/SipEntryPassword", kDefaultSipEntryPassword);
}
