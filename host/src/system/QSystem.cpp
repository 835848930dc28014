#include "system/QSystem.h"

#include "HostPaths.h"
#include "SystemState.h"

#include <QDebug>
#include <QSettings>

namespace {

const char kDefaultSipIP[] = "127.0.0.1";
constexpr uint32_t kDefaultSipPort = 5060;
constexpr int kDefaultClientMode = 4;
const char kDefaultSkin[] = "DustyBlue";
constexpr int kDefaultCardLength = 10;
// The default account key, as 32 hexadecimal digits ("KvHostAccountKey").
const char kDefaultAccountKey[] = "4b76486f73744163636f756e744b6579";

QString textOr(const QSettings &settings, const char *key, const QString &fallback)
{
    const QString value = settings.value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

// A whole number within [low, high]; anything else is reported and replaced.
qlonglong numberOr(const QSettings &settings, const char *key, qlonglong low, qlonglong high,
                   qlonglong fallback)
{
    const QVariant raw = settings.value(QLatin1String(key));
    if (!raw.isValid())
        return fallback;
    bool ok = false;
    const qlonglong value = raw.toString().trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high) {
        qWarning("host.ini: %s = \"%s\" is not a number from %lld to %lld; using %lld", key,
                 qUtf8Printable(raw.toString()), low, high, fallback);
        return fallback;
    }
    return value;
}

bool flagOr(const QSettings &settings, const char *key, bool fallback)
{
    const QVariant raw = settings.value(QLatin1String(key));
    if (!raw.isValid())
        return fallback;
    const QString text = raw.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    qWarning("host.ini: %s = \"%s\" is not true or false; using %s", key,
             qUtf8Printable(raw.toString()), fallback ? "true" : "false");
    return fallback;
}

} // namespace

QSystem *QSystem::GetInstance()
{
    static QSystem instance;
    return &instance;
}

QSystem::QSystem()
    : m_nLocalSipPort(kDefaultSipPort)
    , m_bServerCoreFlag1(true)
    , m_bServerCoreFlag2(true)
    , m_iClientMode(kDefaultClientMode)
    , m_bCardPadZero(false)
    , m_nCardLength(kDefaultCardLength)
{
    Reload();
}

void QSystem::GetACSCardConfig(bool &bPadZero, int &nLength)
{
    std::lock_guard<std::mutex> locker(m_cardLock);
    bPadZero = m_bCardPadZero;
    nLength = m_nCardLength;
}

void QSystem::Reload()
{
    const QSettings settings(HostPaths::settingsFile(), QSettings::IniFormat);
    m_strPicturePath = textOr(settings, "System/PicturePath", HostPaths::pictureDir());
    m_strRecordPath = textOr(settings, "System/RecordPath", HostPaths::recordDir());
    m_strLocalSipIP = textOr(settings, "System/LocalSipIP", QLatin1String(kDefaultSipIP));
    m_nLocalSipPort =
        uint32_t(numberOr(settings, "System/LocalSipPort", 1, 65535, kDefaultSipPort));
    m_strPortCheckMsg.clear();
    m_bServerCoreFlag1 = flagOr(settings, "System/ServerCoreFlag1", true);
    m_bServerCoreFlag2 = flagOr(settings, "System/ServerCoreFlag2", true);
    m_iClientMode = int(numberOr(settings, "System/ClientMode", 0, 1000, kDefaultClientMode));
    m_strSkinName = textOr(settings, "System/SkinName", QLatin1String(kDefaultSkin));

    const bool padZero = flagOr(settings, "AccessControl/CardPadZero", false);
    const int length =
        int(numberOr(settings, "AccessControl/CardLength", 0, 64, kDefaultCardLength));
    {
        std::lock_guard<std::mutex> locker(m_cardLock);
        m_bCardPadZero = padZero;
        m_nCardLength = length;
    }

    QByteArray key = QByteArray::fromHex(
        textOr(settings, "Security/AccountKey", QLatin1String(kDefaultAccountKey)).toLatin1());
    if (key.size() != 16) {
        qWarning("host.ini: Security/AccountKey must be 32 hexadecimal digits; using the default");
        key = QByteArray::fromHex(kDefaultAccountKey);
    }
    QMutexLocker locker(&SystemState::state().lock);
    SystemState::state().accountKey = key;
}
