#pragma once

#include <KvPluginAPI/IAbstractResourceManager.h>
#include <KvPluginAPI/IOrvanManager.h>

#include <QString>
#include <string>
#include <vector>

namespace DeviceFuncLogical {
class IDeviceFunctionManager;
}

// The resource managers the host handed to the plug-in root, in the order it
// added them. Owned by the root; everything else keeps a pointer to it.
using ResourceManagerList = std::vector<KvPluginAPI::IAbstractResourceManager *>;

// The host's service pointers, fetched from the service directory. One
// process-wide instance, Kestrava::g_hostServiceTable: the page descriptor
// fills it, everything else only reads it. It owns nothing. The numbers in the
// comments are the field positions; a field named after a directory slot holds
// a service the module only keeps.
struct HostServiceTable
{
    void *m_pSlot60Service = nullptr;                                 // 0
    QObject *m_pMainFrame = nullptr;                                  // 1
    void *m_pSlot62Service = nullptr;                                 // 2
    void *m_pUnused3 = nullptr;                                       // 3
    void *m_pSlot46Service = nullptr;                                 // 4
    void *m_pUnused5 = nullptr;                                       // 5
    void *m_pUnused6 = nullptr;                                       // 6
    void *m_pUnused7 = nullptr;                                       // 7
    void *m_pSlot50Service = nullptr;                                 // 8
    void *m_pSlot51Service = nullptr;                                 // 9
    void *m_pUnused10 = nullptr;                                      // 10
    void *m_pUnused11 = nullptr;                                      // 11
    void *m_pUnused12 = nullptr;                                      // 12
    void *m_pSlot55Service = nullptr;                                 // 13
    void *m_pSlot56Service = nullptr;                                 // 14
    void *m_pUnused15 = nullptr;                                      // 15
    void *m_pUnused16 = nullptr;                                      // 16
    void *m_pUnused17 = nullptr;                                      // 17
    void *m_pUnused18 = nullptr;                                      // 18
    Corvex::ICORVEXEntity *m_pCorvexEntity = nullptr;                 // 19
    void *m_pSlot3Service = nullptr;                                  // 20
    void *m_pSlot4Service = nullptr;                                  // 21
    void *m_pSlot5Service = nullptr;                                  // 22
    void *m_pSlot6Service = nullptr;                                  // 23
    void *m_pSlot7Service = nullptr;                                  // 24
    void *m_pSlot8Service = nullptr;                                  // 25
    void *m_pUnused26 = nullptr;                                      // 26
    void *m_pSlot28Service = nullptr;                                 // 27
    void *m_pSlot29Service = nullptr;                                 // 28
    Pelm::IRenderComponent *m_pRenderComponent = nullptr;             // 29
    void *m_pSlot23Service = nullptr;                                 // 30
    Pelm::IVizoDrawComponent *m_pVizoDrawComponent = nullptr;         // 31
    void *m_pSlot34Service = nullptr;                                 // 32
    Pelm::IRealStreamComponent *m_pRealStreamComponent = nullptr;     // 33
    void *m_pSlot25Service = nullptr;                                 // 34
    Pelm::CQueryComponent *m_pQueryComponent = nullptr;               // 35
    Pelm::IPlaybackComponent *m_pPlaybackComponent = nullptr;         // 36
    void *m_pSlot36Service = nullptr;                                 // 37
    void *m_pSlot38Service = nullptr;                                 // 38
    void *m_pSlot39Service = nullptr;                                 // 39
    Pelm::ITalkStreamComponent *m_pTalkStreamComponent = nullptr;     // 40
    void *m_pSlot27Service = nullptr;                                 // 41
    void *m_pSlot40Service = nullptr;                                 // 42
    void *m_pSlot41Service = nullptr;                                 // 43
    void *m_pSlot30Service = nullptr;                                 // 44
    void *m_pSlot31Service = nullptr;                                 // 45
    void *m_pSlot32Service = nullptr;                                 // 46
    void *m_pSlot42Service = nullptr;                                 // 47
    void *m_pSlot43Service = nullptr;                                 // 48
    void *m_pSlot44Service = nullptr;                                 // 49
    TarvelLogic::IDeviceManager *m_pDeviceManager = nullptr;          // 50
    void *m_pSlot14Service = nullptr;                                 // 51
    void *m_pSlot15Service = nullptr;                                 // 52
    void *m_pSlot18Service = nullptr;                                 // 53
    void *m_pSlot19Service = nullptr;                                 // 54
    IDoorManager *m_pDoorManager = nullptr;                           // 55
    void *m_pUnused56 = nullptr;                                      // 56
    void *m_pUnused57 = nullptr;                                      // 57
    void *m_pSlot11Service = nullptr;                                 // 58
    void *m_pSlot12Service = nullptr;                                 // 59
    TarvelModel::ACSTreeModelExpand *m_pACSTreeModelExpand = nullptr; // 60
    TarvelModel::ACSUserDataManager *m_pACSUserDataManager = nullptr; // 61
    void *m_pUnused62 = nullptr;                                      // 62
    void *m_pUnused63 = nullptr;                                      // 63

    ~HostServiceTable();

    // Shows a host notification: kind 2 a picture, 3 a record, 4 a file
    // notification with title and text; any other kind the text alone.
    static void ShowNotification(const QString &title, const QString &text, int kind);
};

namespace Kestrava {

extern HostServiceTable g_hostServiceTable;

// Appends the manager unless the list already holds that pointer (null
// included); true when appended.
bool AddResourceManager(ResourceManagerList &list, KvPluginAPI::IAbstractResourceManager *pManager);

// The first non-null manager whose name equals the given one exactly; null
// when there is none.
KvPluginAPI::IAbstractResourceManager *FindResourceManager(const ResourceManagerList &list,
                                                           const std::string &name);

// Replaces the target's entries with the source's, in order.
bool CopyResourceManagers(const ResourceManagerList &source, ResourceManagerList &target);

// The manager named "DeviceFunction" as the host's device-function service.
DeviceFuncLogical::IDeviceFunctionManager *
GetDeviceFunctionManager(const ResourceManagerList &list);

// Fetches every service the table keeps from the directory
// "OrvanPluginManager" and overwrites its field, null included. Always true.
bool FillHostServiceTable(const ResourceManagerList &list, HostServiceTable &table);

// One getter per service-directory slot: the directory's answer, or null
// when the list has no directory.
Corvex::ICORVEXEntity *GetCorvexEntity(const ResourceManagerList &list);
void *GetService3(const ResourceManagerList &list);
void *GetService4(const ResourceManagerList &list);
void *GetService5(const ResourceManagerList &list);
void *GetService6(const ResourceManagerList &list);
void *GetService7(const ResourceManagerList &list);
void *GetService8(const ResourceManagerList &list);
TarvelLogic::IDeviceManager *GetDeviceManager(const ResourceManagerList &list);
void *GetService11(const ResourceManagerList &list);
void *GetService12(const ResourceManagerList &list);
IDoorManager *GetDoorManager(const ResourceManagerList &list);
void *GetService14(const ResourceManagerList &list);
void *GetService15(const ResourceManagerList &list);
TarvelModel::ACSTreeModelExpand *GetACSTreeModelExpand(const ResourceManagerList &list);
TarvelModel::ACSUserDataManager *GetACSUserDataManager(const ResourceManagerList &list);
void *GetService18(const ResourceManagerList &list);
void *GetService19(const ResourceManagerList &list);
Pelm::IRenderComponent *GetRenderComponent(const ResourceManagerList &list);
void *GetService23(const ResourceManagerList &list);
Pelm::IRealStreamComponent *GetRealStreamComponent(const ResourceManagerList &list);
void *GetService25(const ResourceManagerList &list);
Pelm::ITalkStreamComponent *GetTalkStreamComponent(const ResourceManagerList &list);
void *GetService27(const ResourceManagerList &list);
void *GetService28(const ResourceManagerList &list);
void *GetService29(const ResourceManagerList &list);
void *GetService30(const ResourceManagerList &list);
void *GetService31(const ResourceManagerList &list);
void *GetService32(const ResourceManagerList &list);
Pelm::IVizoDrawComponent *GetVizoDrawComponent(const ResourceManagerList &list);
void *GetService34(const ResourceManagerList &list);
Pelm::IPlaybackComponent *GetPlaybackComponent(const ResourceManagerList &list);
void *GetService36(const ResourceManagerList &list);
Pelm::CQueryComponent *GetQueryComponent(const ResourceManagerList &list);
void *GetService38(const ResourceManagerList &list);
void *GetService39(const ResourceManagerList &list);
void *GetService40(const ResourceManagerList &list);
void *GetService41(const ResourceManagerList &list);
void *GetService42(const ResourceManagerList &list);
void *GetService43(const ResourceManagerList &list);
void *GetService44(const ResourceManagerList &list);
void *GetService45(const ResourceManagerList &list);
void *GetService46(const ResourceManagerList &list);
void *GetService47(const ResourceManagerList &list);
void *GetService48(const ResourceManagerList &list);
void *GetService49(const ResourceManagerList &list);
void *GetService50(const ResourceManagerList &list);
void *GetService51(const ResourceManagerList &list);
void *GetService52(const ResourceManagerList &list);
void *GetService53(const ResourceManagerList &list);
void *GetService54(const ResourceManagerList &list);
void *GetService55(const ResourceManagerList &list);
void *GetService56(const ResourceManagerList &list);
void *GetService57(const ResourceManagerList &list);
void *GetService58(const ResourceManagerList &list);
void *GetService59(const ResourceManagerList &list);
void *GetService60(const ResourceManagerList &list);
QObject *GetMainFrame(const ResourceManagerList &list);
void *GetService62(const ResourceManagerList &list);

} // namespace Kestrava
