#include "SystemControl.h"

#include "HostReset.h"
#include "system/HostPaths.h"
#include "system/SystemState.h"
#include "system/ThreadTimerRegistry.h"
#include "trel/PrintLogStore.h"

#include <system/QSystem.h>
#include <system/SlnMdlMsgToMainFormPlugin.h>

#include <QSettings>
#include <openssl/evp.h>

namespace KestravaControl {

void reloadSystemSettings()
{
    QSystem::GetInstance()->Reload();
}

void writeHostSetting(const QString &key, const QString &value)
{
    QSettings settings(HostPaths::settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

QList<SentHostMessage> sentHostMessages()
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    return s.messages;
}

void setDeviceUtcOffset(int64_t deviceId, int seconds)
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    s.utcOffsets.insert(deviceId, seconds);
}

void setLoggedInUser(int64_t userId, const QString &name, uint64_t rights)
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    s.userLoggedIn = true;
    s.userId = userId;
    s.userName = name;
    s.userRights = rights;
}

void logOutUser()
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    s.userLoggedIn = false;
}

int tickThreadTimers()
{
    return ThreadTimerRegistry::tickRunning();
}

QList<int> runningThreadTimerIntervals()
{
    return ThreadTimerRegistry::runningIntervals();
}

QList<PrintLogLine> printLogLines()
{
    return PrintLogStore::lines();
}

QString printLogFile()
{
    return PrintLogStore::filePath();
}

void setResourceRefused(int kind, bool refused)
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    s.refusedKinds.insert(kind, refused);
}

QList<ResourceRequest> resourceRequests()
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    return s.resources;
}

QList<WidgetVisibilityRequest> widgetVisibilityRequests()
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    return s.visibility;
}

void emitControlOpenVIDialog()
{
    emit SlnMdlMsgToMainFormPlugin::GetInstance()->sglControlOpenVIDialog();
}

void emitIgnoreRinging()
{
    emit SlnMdlMsgToMainFormPlugin::GetInstance()->sglIgnoreRinging();
}

QByteArray encryptAccountValue(const QByteArray &plain)
{
    const QByteArray key = SystemState::accountKey();
    QByteArray block = plain;
    block.append(QByteArray((16 - block.size() % 16) % 16, '\0'));
    if (block.isEmpty())
        block = QByteArray(16, '\0');

    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    QByteArray cipher(block.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char *>(key.constData()),
                           nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &written,
                          reinterpret_cast<const unsigned char *>(block.constData()),
                          block.size()) == 1 &&
        EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + written,
                            &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return QByteArray();
    cipher.resize(written + tail);
    return cipher;
}

namespace {
const bool registered = addResetHook("system", [] {
    SystemState::reset();
    PrintLogStore::reset();
    QSystem::GetInstance()->Reload();
});
} // namespace

} // namespace KestravaControl
