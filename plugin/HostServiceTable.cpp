#include "HostServiceTable.h"

#include <DeviceFuncLogical/IDeviceFunctionManager.h>
#include <KvGUI/KvMessageNotify.h>

#include <algorithm>
#include <cstring>

// At process exit the table reads null again, for anything that still looks.
// The clearing goes through a pointer the compiler cannot see through, so it
// is not dropped as a store into an object whose life ends.
HostServiceTable::~HostServiceTable()
{
    static void *(*const volatile clear)(void *, int, size_t) = std::memset;
    clear(this, 0, sizeof(*this));
}

void HostServiceTable::ShowNotification(const QString &title, const QString &text, int kind)
{
    KvGUI::KvMessageNotify *notifier = KvGUI::KvSingleton<KvGUI::KvMessageNotify>::Instance();
    switch (kind) {
    case 2:
        notifier->AddPictureNotification(title, text);
        break;
    case 3:
        notifier->AddRecordNotification(title, text);
        break;
    case 4:
        notifier->AddFileNotification(title, text);
        break;
    default:
        notifier->AddTextNotification(text);
        break;
    }
}

namespace Kestrava {

HostServiceTable g_hostServiceTable;

bool AddResourceManager(ResourceManagerList &list, KvPluginAPI::IAbstractResourceManager *pManager)
{
    if (std::find(list.begin(), list.end(), pManager) != list.end())
        return false;
    list.push_back(pManager);
    return true;
}

KvPluginAPI::IAbstractResourceManager *FindResourceManager(const ResourceManagerList &list,
                                                           const std::string &name)
{
    for (KvPluginAPI::IAbstractResourceManager *pManager : list) {
        if (pManager && pManager->GetName() == name)
            return pManager;
    }
    return nullptr;
}

bool CopyResourceManagers(const ResourceManagerList &source, ResourceManagerList &target)
{
    target.clear();
    target.insert(target.end(), source.begin(), source.end());
    return true;
}

DeviceFuncLogical::IDeviceFunctionManager *GetDeviceFunctionManager(const ResourceManagerList &list)
{
    return dynamic_cast<DeviceFuncLogical::IDeviceFunctionManager *>(
        FindResourceManager(list, "DeviceFunction"));
}

namespace {

KvPluginAPI::IOrvanManager *FindServiceDirectory(const ResourceManagerList &list)
{
    return dynamic_cast<KvPluginAPI::IOrvanManager *>(
        FindResourceManager(list, "OrvanPluginManager"));
}

} // namespace

Corvex::ICORVEXEntity *GetCorvexEntity(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetCorvexEntity() : nullptr;
}

void *GetService3(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService3() : nullptr;
}

void *GetService4(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService4() : nullptr;
}

void *GetService5(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService5() : nullptr;
}

void *GetService6(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService6() : nullptr;
}

void *GetService7(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService7() : nullptr;
}

void *GetService8(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService8() : nullptr;
}

TarvelLogic::IDeviceManager *GetDeviceManager(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetDeviceManager() : nullptr;
}

void *GetService11(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService11() : nullptr;
}

void *GetService12(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService12() : nullptr;
}

IDoorManager *GetDoorManager(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetDoorManager() : nullptr;
}

void *GetService14(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService14() : nullptr;
}

void *GetService15(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService15() : nullptr;
}

TarvelModel::ACSTreeModelExpand *GetACSTreeModelExpand(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetACSTreeModelExpand() : nullptr;
}

TarvelModel::ACSUserDataManager *GetACSUserDataManager(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetACSUserDataManager() : nullptr;
}

void *GetService18(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService18() : nullptr;
}

void *GetService19(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService19() : nullptr;
}

Pelm::IRenderComponent *GetRenderComponent(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetRenderComponent() : nullptr;
}

void *GetService23(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService23() : nullptr;
}

Pelm::IRealStreamComponent *GetRealStreamComponent(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetRealStreamComponent() : nullptr;
}

void *GetService25(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService25() : nullptr;
}

Pelm::ITalkStreamComponent *GetTalkStreamComponent(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetTalkStreamComponent() : nullptr;
}

void *GetService27(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService27() : nullptr;
}

void *GetService28(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService28() : nullptr;
}

void *GetService29(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService29() : nullptr;
}

void *GetService30(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService30() : nullptr;
}

void *GetService31(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService31() : nullptr;
}

void *GetService32(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService32() : nullptr;
}

Pelm::IVizoDrawComponent *GetVizoDrawComponent(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetVizoDrawComponent() : nullptr;
}

void *GetService34(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService34() : nullptr;
}

Pelm::IPlaybackComponent *GetPlaybackComponent(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetPlaybackComponent() : nullptr;
}

void *GetService36(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService36() : nullptr;
}

Pelm::CQueryComponent *GetQueryComponent(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetQueryComponent() : nullptr;
}

void *GetService38(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService38() : nullptr;
}

void *GetService39(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService39() : nullptr;
}

void *GetService40(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService40() : nullptr;
}

void *GetService41(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService41() : nullptr;
}

void *GetService42(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService42() : nullptr;
}

void *GetService43(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService43() : nullptr;
}

void *GetService44(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService44() : nullptr;
}

void *GetService45(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService45() : nullptr;
}

void *GetService46(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService46() : nullptr;
}

void *GetService47(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService47() : nullptr;
}

void *GetService48(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService48() : nullptr;
}

void *GetService49(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService49() : nullptr;
}

void *GetService50(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService50() : nullptr;
}

void *GetService51(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService51() : nullptr;
}

void *GetService52(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService52() : nullptr;
}

void *GetService53(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService53() : nullptr;
}

void *GetService54(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService54() : nullptr;
}

void *GetService55(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService55() : nullptr;
}

void *GetService56(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService56() : nullptr;
}

void *GetService57(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService57() : nullptr;
}

void *GetService58(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService58() : nullptr;
}

void *GetService59(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService59() : nullptr;
}

void *GetService60(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService60() : nullptr;
}

QObject *GetMainFrame(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetMainFrame() : nullptr;
}

void *GetService62(const ResourceManagerList &list)
{
    KvPluginAPI::IOrvanManager *directory = FindServiceDirectory(list);
    return directory ? directory->GetService62() : nullptr;
}

bool FillHostServiceTable(const ResourceManagerList &list, HostServiceTable &table)
{
    table.m_pCorvexEntity = GetCorvexEntity(list);
    table.m_pSlot3Service = GetService3(list);
    table.m_pSlot4Service = GetService4(list);
    table.m_pSlot5Service = GetService5(list);
    table.m_pSlot6Service = GetService6(list);
    table.m_pSlot7Service = GetService7(list);
    table.m_pSlot8Service = GetService8(list);
    table.m_pSlot28Service = GetService28(list);
    table.m_pSlot29Service = GetService29(list);
    table.m_pRenderComponent = GetRenderComponent(list);
    table.m_pSlot23Service = GetService23(list);
    table.m_pVizoDrawComponent = GetVizoDrawComponent(list);
    table.m_pSlot34Service = GetService34(list);
    table.m_pRealStreamComponent = GetRealStreamComponent(list);
    table.m_pSlot25Service = GetService25(list);
    table.m_pQueryComponent = GetQueryComponent(list);
    table.m_pPlaybackComponent = GetPlaybackComponent(list);
    table.m_pSlot36Service = GetService36(list);
    table.m_pSlot38Service = GetService38(list);
    table.m_pSlot39Service = GetService39(list);
    table.m_pTalkStreamComponent = GetTalkStreamComponent(list);
    table.m_pSlot27Service = GetService27(list);
    table.m_pSlot40Service = GetService40(list);
    table.m_pSlot41Service = GetService41(list);
    table.m_pSlot30Service = GetService30(list);
    table.m_pSlot31Service = GetService31(list);
    table.m_pSlot32Service = GetService32(list);
    table.m_pSlot42Service = GetService42(list);
    table.m_pSlot43Service = GetService43(list);
    table.m_pSlot44Service = GetService44(list);
    table.m_pDeviceManager = GetDeviceManager(list);
    table.m_pSlot14Service = GetService14(list);
    table.m_pSlot15Service = GetService15(list);
    table.m_pSlot18Service = GetService18(list);
    table.m_pSlot19Service = GetService19(list);
    table.m_pDoorManager = GetDoorManager(list);
    table.m_pSlot11Service = GetService11(list);
    table.m_pSlot12Service = GetService12(list);
    table.m_pACSTreeModelExpand = GetACSTreeModelExpand(list);
    table.m_pSlot46Service = GetService46(list);
    table.m_pSlot51Service = GetService51(list);
    table.m_pSlot50Service = GetService50(list);
    table.m_pACSUserDataManager = GetACSUserDataManager(list);
    table.m_pSlot56Service = GetService56(list);
    table.m_pSlot55Service = GetService55(list);
    table.m_pMainFrame = GetMainFrame(list);
    table.m_pSlot60Service = GetService60(list);
    table.m_pSlot62Service = GetService62(list);
    return true;
}

} // namespace Kestrava
