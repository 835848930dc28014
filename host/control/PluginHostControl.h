#pragma once

#include <KvPluginAPI/IAbstractResourceManager.h>

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QObject;

// Scripting and inspection of the host's plug-in services: the service
// directory, the notifier, the skin name and the dial-registration singleton.
namespace KestravaControl {

// --- Service directory ---------------------------------------------------

// The host's one service directory, "OrvanPluginManager", as the host hands
// it to a plug-in root. Its getters answer the services the stand-in's areas
// registered, unless a test scripted an answer.
KvPluginAPI::IAbstractResourceManager *serviceDirectory();

// A further directory under any name (for look-up tests: duplicates, names
// that almost match). Owned by the caller.
std::unique_ptr<KvPluginAPI::IAbstractResourceManager>
makeServiceDirectory(const std::string &name = "OrvanPluginManager");

// A plain resource manager with a name and nothing else behind it.
std::unique_ptr<KvPluginAPI::IAbstractResourceManager> makeResourceManager(const std::string &name);

// Scripts what the getter at a directory slot (0-62) answers, overriding the
// registered service; null is a valid answer. False when the manager is not
// a directory made here or the slot is out of range.
bool setDirectoryAnswer(KvPluginAPI::IAbstractResourceManager *directory, int slot, void *service);

// The host main frame the directory hands out (slot 61); null after a reset.
void setMainFrame(QObject *mainFrame);

// --- Notifier --------------------------------------------------------------

enum class NotificationKind { Text, Picture, Record, File };

struct Notification
{
    NotificationKind kind;
    QString title; // empty for text notifications
    QString text;
};

QList<Notification> notifications();
void clearNotifications();
// Waits (processing events) until at least count notifications were given.
bool waitForNotifications(int count, int timeoutMs = 5000);
// Called for every later notification on the notifying thread; the demo host
// shows them. Pass an empty function to stop.
void setNotificationListener(std::function<void(const Notification &)> listener);

// --- Skin ------------------------------------------------------------------

// Changes the host's current skin name (empty: back to the default,
// "DustyBlue").
void setSkinVersion(const QString &name);

// --- DialRegisterSipManager ------------------------------------------------

struct DialRegisterSipBalance
{
    int instances = 0; // GetInstance calls since the last reset
    int releases = 0;  // UnInstance calls since the last reset
    bool alive = false;
};

DialRegisterSipBalance dialRegisterSipBalance();

} // namespace KestravaControl
