#include "CKestravaPlugin.h"

#include "CKestrava.h"
#include "KestravaLog.h"
#include "ModuleKey.h"

namespace Kestrava {

CKestravaPlugin::CKestravaPlugin(QObject *parent)
    : QObject(parent), m_pResourceManagers(std::make_unique<ResourceManagerList>())
{
}

// A host that unloads without UnInit still gets the UI object and its
// descriptors released, so nothing outlives the module's code.
CKestravaPlugin::~CKestravaPlugin()
{
    UnInit();
}

std::string CKestravaPlugin::GetName()
{
    return kModuleKey;
}

std::string CKestravaPlugin::GetRight()
{
    return std::string();
}

bool CKestravaPlugin::AddResourceManager(KvPluginAPI::IAbstractResourceManager *pManager)
{
    if (!m_pResourceManagers)
        return false;
    return Kestrava::AddResourceManager(*m_pResourceManagers, pManager);
}

bool CKestravaPlugin::GetFlag4()
{
    return true;
}

bool CKestravaPlugin::GetFlag5()
{
    return true;
}

void CKestravaPlugin::Operation6() {}

void CKestravaPlugin::Init()
{
    if (m_pKestrava)
        return;
    // After UnInit there is no list to build a page over; the host is meant to
    // unload the module then, not start it again.
    if (!m_pResourceManagers) {
        qCWarning(lcKestrava, "Init after UnInit refused");
        return;
    }
    m_pKestrava = std::make_unique<CKestrava>(m_pResourceManagers.get());
}

void CKestravaPlugin::UnInit()
{
    if (m_pKestrava) {
        m_pKestrava->ReleaseWidgets();
        m_pKestrava.reset();
    }
    m_pResourceManagers.reset();
}

KvPluginAPI::IAbstractUI *CKestravaPlugin::GetUI()
{
    return m_pKestrava.get();
}

} // namespace Kestrava
