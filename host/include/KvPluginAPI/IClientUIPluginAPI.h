#pragma once

#include <KvPluginAPI/IPluginAPI.h>

#include <QObject>
#include <string>

namespace KvPluginAPI {

class IAbstractResourceManager;
class IAbstractUI;

// What the host asks of a client UI plug-in root, found on the plug-in's
// QObject through the meta-object cast under the id declared below.
class IClientUIPluginAPI : public IPluginAPI
{
public:
    ~IClientUIPluginAPI() override = default;
    std::string GetName() override = 0;
    virtual std::string GetRight();
    virtual bool AddResourceManager(IAbstractResourceManager *pManager) = 0;
    virtual bool GetFlag4() = 0;
    virtual bool GetFlag5() = 0;
    virtual void Operation6() = 0;
    virtual void Init() = 0;
    virtual void UnInit() = 0;
    virtual IAbstractUI *GetUI() = 0;
};

} // namespace KvPluginAPI

#define KvPluginAPI_IClientUIPluginAPI_iid "com.KvPluginAPI.IClientUIPluginAPI(1.0)"
Q_DECLARE_INTERFACE(KvPluginAPI::IClientUIPluginAPI, KvPluginAPI_IClientUIPluginAPI_iid)
