#pragma once

#include "HostServiceTable.h"

#include <KvPluginAPI/IClientUIPluginAPI.h>

#include <QObject>
#include <memory>

namespace Kestrava {

class CKestrava;

// The plug-in root the host takes from qt_plugin_instance. It keeps the
// host's resource managers and makes the UI object on Init; UnInit releases
// both, and the host then unloads the module.
class CKestravaPlugin : public QObject, public KvPluginAPI::IClientUIPluginAPI
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QStyleFactoryInterface" FILE "Kestrava.json")
    Q_INTERFACES(KvPluginAPI::IClientUIPluginAPI)

public:
    explicit CKestravaPlugin(QObject *parent = nullptr);
    ~CKestravaPlugin() override;

    std::string GetName() override;
    std::string GetRight() override;
    bool AddResourceManager(KvPluginAPI::IAbstractResourceManager *pManager) override;
    // Slots of the host's interface that nothing here calls; kept for the
    // host, which calls them by position.
    bool GetFlag4() override;
    bool GetFlag5() override;
    void Operation6() override;
    void Init() override;
    void UnInit() override;
    KvPluginAPI::IAbstractUI *GetUI() override;

private:
    std::unique_ptr<ResourceManagerList> m_pResourceManagers;
    std::unique_ptr<CKestrava> m_pKestrava;
};

} // namespace Kestrava
