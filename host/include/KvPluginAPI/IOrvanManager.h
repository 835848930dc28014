#pragma once

class QObject;
class IDoorManager;
namespace Corvex {
class ICORVEXEntity;
}
namespace TarvelLogic {
class IDeviceManager;
}
namespace TarvelModel {
class ACSTreeModelExpand;
class ACSUserDataManager;
} // namespace TarvelModel
namespace Pelm {
class IRenderComponent;
class IVizoDrawComponent;
class IRealStreamComponent;
class CQueryComponent;
class IPlaybackComponent;
class ITalkStreamComponent;
} // namespace Pelm

namespace KvPluginAPI {

// The host's service directory: the resource manager named
// "OrvanPluginManager" also implements this interface, whose argument-less
// getters hand out the host's service objects (null when the host has none).
// The host calls it by position, so the order of the operations is fixed;
// reserved<N> keeps the place of an operation plug-ins never call. Services
// that plug-ins only pass on are opaque.
class IOrvanManager
{
public:
    virtual ~IOrvanManager() = default;
    virtual void reserved1() = 0;
    virtual Corvex::ICORVEXEntity *GetCorvexEntity() = 0; // 2
    virtual void *GetService3() = 0;
    virtual void *GetService4() = 0;
    virtual void *GetService5() = 0;
    virtual void *GetService6() = 0;
    virtual void *GetService7() = 0;
    virtual void *GetService8() = 0;
    virtual void reserved9() = 0;
    virtual TarvelLogic::IDeviceManager *GetDeviceManager() = 0; // 10
    virtual void *GetService11() = 0;
    virtual void *GetService12() = 0;
    virtual IDoorManager *GetDoorManager() = 0; // 13
    virtual void *GetService14() = 0;
    virtual void *GetService15() = 0;
    virtual TarvelModel::ACSTreeModelExpand *GetACSTreeModelExpand() = 0; // 16
    virtual TarvelModel::ACSUserDataManager *GetACSUserDataManager() = 0; // 17
    virtual void *GetService18() = 0;
    virtual void *GetService19() = 0;
    virtual void reserved20() = 0;
    virtual void reserved21() = 0;
    virtual Pelm::IRenderComponent *GetRenderComponent() = 0; // 22
    virtual void *GetService23() = 0;
    virtual Pelm::IRealStreamComponent *GetRealStreamComponent() = 0; // 24
    virtual void *GetService25() = 0;
    virtual Pelm::ITalkStreamComponent *GetTalkStreamComponent() = 0; // 26
    virtual void *GetService27() = 0;
    virtual void *GetService28() = 0;
    virtual void *GetService29() = 0;
    virtual void *GetService30() = 0;
    virtual void *GetService31() = 0;
    virtual void *GetService32() = 0;
    virtual Pelm::IVizoDrawComponent *GetVizoDrawComponent() = 0; // 33
    virtual void *GetService34() = 0;
    virtual Pelm::IPlaybackComponent *GetPlaybackComponent() = 0; // 35
    virtual void *GetService36() = 0;
    virtual Pelm::CQueryComponent *GetQueryComponent() = 0; // 37
    virtual void *GetService38() = 0;
    virtual void *GetService39() = 0;
    virtual void *GetService40() = 0;
    virtual void *GetService41() = 0;
    virtual void *GetService42() = 0;
    virtual void *GetService43() = 0;
    virtual void *GetService44() = 0;
    virtual void *GetService45() = 0;
    virtual void *GetService46() = 0;
    virtual void *GetService47() = 0;
    virtual void *GetService48() = 0;
    virtual void *GetService49() = 0;
    virtual void *GetService50() = 0;
    virtual void *GetService51() = 0;
    virtual void *GetService52() = 0;
    virtual void *GetService53() = 0;
    virtual void *GetService54() = 0;
    virtual void *GetService55() = 0;
    virtual void *GetService56() = 0;
    virtual void *GetService57() = 0;
    virtual void *GetService58() = 0;
    virtual void *GetService59() = 0;
    virtual void *GetService60() = 0;
    virtual QObject *GetMainFrame() = 0; // 61
    virtual void *GetService62() = 0;
};

} // namespace KvPluginAPI
