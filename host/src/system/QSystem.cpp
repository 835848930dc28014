#include "system/QSystem.h"

#include "HostPaths.h"
#include "SystemState.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

namespace {

const char kDefaultSipIP[] = "127.0.0.1";
constexpr uint32_t kDefaultSipPort = 5060;
constexpr int kDefaultClientMode = 4;
const char kDefaultSkin[] = "DustyBlue";
constexpr int kDefaultCardLength = 10;
// The default account key, as 32 hexadecimal digits ("KvHostAccountKey").
const char kDefaultAccountKey[] = "4b76486f73744163636f756e744b6579";

// The warnings of one reading of the settings file.
using Warnings = QStringList;

QString textOr(const QSettings &settings, const char *key, const QString &fallback)
{
    const QString value = settings.value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

// A whole number within [low, high]; anything else is reported and replaced.
qlonglong numberOr(const QSettings &settings, const char *key, qlonglong low, qlonglong high,
                   qlonglong fallback, Warnings &warnings)
{
    const QVariant raw = settings.value(QLatin1String(key));
    if (!raw.isValid())
        return fallback;
    bool ok = false;
    const qlonglong value = raw.toString().trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high) {
        // One call of arg(): a "%3" in the file's value stays as it is.
        warnings << QStringLiteral("%1 = \"%2\" is not a number from %3 to %4; using %5")
                        .arg(QLatin1String(key), raw.toString(), QString::number(low),
                             QString::number(high), QString::number(fallback));
        return fallback;
    }
    return value;
}

bool flagOr(const QSettings &settings, const char *key, bool fallback, Warnings &warnings)
{
    const QVariant raw = settings.value(QLatin1String(key));
    if (!raw.isValid())
        return fallback;
    const QString text = raw.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    warnings << QStringLiteral("%1 = \"%2\" is not true or false; using %3")
                    .arg(QLatin1String(key), raw.toString(),
                         fallback ? QLatin1String("true") : QLatin1String("false"));
    return fallback;
}

// A skin is a folder under ./Skin of the working folder, where every image
// path of the host and the module starts; a name without one would leave the
// page without its buttons and icons.
QString skinOr(const QSettings &settings, Warnings &warnings)
{
    const QString fallback = QLatin1String(kDefaultSkin);
    const QString name = textOr(settings, "System/SkinName", fallback);
    if (name == fallback || QDir(QStringLiteral("./Skin")).exists(name))
        return name;
    warnings << QStringLiteral("System/SkinName = \"%1\" has no folder %2; using %3")
                    .arg(name, QDir::current().absoluteFilePath(QStringLiteral("Skin/") + name),
                         fallback);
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
    const QString file = HostPaths::settingsFile();
    const QSettings settings(file, QSettings::IniFormat);
    Warnings warnings;
    m_strPicturePath = textOr(settings, "System/PicturePath", HostPaths::pictureDir());
    m_strRecordPath = textOr(settings, "System/RecordPath", HostPaths::recordDir());
    m_strLocalSipIP = textOr(settings, "System/LocalSipIP", QLatin1String(kDefaultSipIP));
    m_nLocalSipPort =
        uint32_t(numberOr(settings, "System/LocalSipPort", 1, 65535, kDefaultSipPort, warnings));
    m_strPortCheckMsg.clear();
    m_bServerCoreFlag1 = flagOr(settings, "System/ServerCoreFlag1", true, warnings);
    m_bServerCoreFlag2 = flagOr(settings, "System/ServerCoreFlag2", true, warnings);
    m_iClientMode =
        int(numberOr(settings, "System/ClientMode", 0, 1000, kDefaultClientMode, warnings));
    m_strSkinName = skinOr(settings, warnings);

    const bool padZero = flagOr(settings, "AccessControl/CardPadZero", false, warnings);
    const int length =
        int(numberOr(settings, "AccessControl/CardLength", 0, 64, kDefaultCardLength, warnings));
    {
        std::lock_guard<std::mutex> locker(m_cardLock);
        m_bCardPadZero = padZero;
        m_nCardLength = length;
    }

    QByteArray key = QByteArray::fromHex(
        textOr(settings, "Security/AccountKey", QLatin1String(kDefaultAccountKey)).toLatin1());
    if (key.size() != 16) {
        warnings << QStringLiteral("Security/AccountKey must be 32 hexadecimal digits; using the "
                                   "default");
        key = QByteArray::fromHex(kDefaultAccountKey);
    }
    {
        QMutexLocker locker(&SystemState::state().lock);
        SystemState::state().accountKey = key;
    }
    warnOnce(file, warnings);
}

// The host reads its settings again at every reset of its areas, also when
// the file has not changed; a fault is told once, and again when the file
// or what is wrong in it changes.
void QSystem::warnOnce(const QString &file, const QStringList &warnings)
{
    if (file == m_strWarnedFile && warnings == m_warned)
        return;
    m_strWarnedFile = file;
    m_warned = warnings;
    for (const QString &warning : warnings)
        qWarning("host.ini: %s", qUtf8Printable(warning));
}
