#include "PluginHostControl.h"

#include "HostReset.h"
#include "Wait.h"

#include "KvGUI/NotifyLog.h"
#include "KvGUI/SkinState.h"
#include "KvPluginAPI/OrvanPluginManager.h"
#include "KvPluginAPI/ServiceRegistry.h"
#include "system/DialRegisterSipState.h"

#include <utility>

namespace KestravaControl {

namespace {

constexpr int kMainFrameSlot = 61;

class NamedResourceManager : public KvPluginAPI::IAbstractResourceManager
{
public:
    explicit NamedResourceManager(std::string name) : m_name(std::move(name)) {}
    std::string GetName() override { return m_name; }

private:
    const std::string m_name;
};

OrvanPluginManager &hostDirectory()
{
    static OrvanPluginManager directory;
    return directory;
}

Notification toNotification(const NotifyLog::Entry &entry)
{
    return {static_cast<NotificationKind>(entry.kind), entry.title, entry.text};
}

const bool registered = addResetHook("pluginhost", [] {
    hostDirectory().clearAnswers();
    ServiceRegistry::set(kMainFrameSlot, nullptr);
    NotifyLog::setListener({});
    NotifyLog::clear();
    SkinState::setSkin(QString());
    DialRegisterSipState::reset();
});

} // namespace

KvPluginAPI::IAbstractResourceManager *serviceDirectory()
{
    return &hostDirectory();
}

std::unique_ptr<KvPluginAPI::IAbstractResourceManager> makeServiceDirectory(const std::string &name)
{
    return std::make_unique<OrvanPluginManager>(name);
}

std::unique_ptr<KvPluginAPI::IAbstractResourceManager> makeResourceManager(const std::string &name)
{
    return std::make_unique<NamedResourceManager>(name);
}

bool setDirectoryAnswer(KvPluginAPI::IAbstractResourceManager *directory, int slot, void *service)
{
    auto *orvan = dynamic_cast<OrvanPluginManager *>(directory);
    if (!orvan || slot < 0 || slot >= OrvanPluginManager::kSlots)
        return false;
    orvan->setAnswer(slot, service);
    return true;
}

void setMainFrame(QObject *mainFrame)
{
    ServiceRegistry::set(kMainFrameSlot, mainFrame);
}

QList<Notification> notifications()
{
    QList<Notification> all;
    const QList<NotifyLog::Entry> entries = NotifyLog::entries();
    for (const NotifyLog::Entry &entry : entries)
        all.append(toNotification(entry));
    return all;
}

void clearNotifications()
{
    NotifyLog::clear();
}

bool waitForNotifications(int count, int timeoutMs)
{
    return waitFor([count] { return NotifyLog::entries().size() >= count; }, timeoutMs);
}

void setNotificationListener(std::function<void(const Notification &)> listener)
{
    if (!listener) {
        NotifyLog::setListener({});
        return;
    }
    NotifyLog::setListener([listener = std::move(listener)](const NotifyLog::Entry &entry) {
        listener(toNotification(entry));
    });
}

void setSkinVersion(const QString &name)
{
    SkinState::setSkin(name);
}

DialRegisterSipBalance dialRegisterSipBalance()
{
    const DialRegisterSipState::Counts counts = DialRegisterSipState::counts();
    DialRegisterSipBalance balance;
    balance.instances = counts.instances;
    balance.releases = counts.releases;
    balance.alive = counts.alive;
    return balance;
}

} // namespace KestravaControl
