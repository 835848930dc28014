#pragma once

#include <QPluginLoader>
#include <QPointer>
#include <QString>

class QWidget;

namespace KvPluginAPI {
class IClientUIPluginAPI;
class IAbstractWidget;
} // namespace KvPluginAPI

// The host's side of the plug-in: loads the library, walks the host's
// start-up order up to the page, and on shut-down releases the module, deletes
// the page and unloads the library.
class HostShell
{
public:
    struct Page
    {
        QString name;
        QString title;
        QString description;
        QString iconPath;
        QWidget *widget = nullptr;
    };

    HostShell() = default;
    ~HostShell();
    HostShell(const HostShell &) = delete;
    HostShell &operator=(const HostShell &) = delete;

    // Loads the plug-in and takes it as far as its page. False, with
    // errorString(), when any step fails.
    bool start(const QString &pluginFile, Page &page);
    void shutDown();

    QString errorString() const { return m_error; }

private:
    bool fail(const QString &error);

    QPluginLoader m_loader;
    KvPluginAPI::IClientUIPluginAPI *m_pRoot = nullptr;
    QPointer<QWidget> m_pPage;
    QString m_error;
};
