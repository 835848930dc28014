/*
 * Declares a directory that offers services through two plugin interfaces, one for its name and
 * one for its numbered getters. Its state is a table of scripted answers under a mutex; whatever
 * is not scripted comes from the shared registry, so several directories can differ in their
 * scripts yet share the same services.
 */
#pragma once

#include <KvPluginAPI/IAbstractResourceManager.h>
#include <KvPluginAPI/IOrvanManager.h>

#include <QMutex>
#include <array>
#include <string>

// The stand-in's service directory: a resource manager (by default named
// "OrvanPluginManager") whose getters hand out the service each area of the
// stand-in registered at that getter's slot. A test may script a slot's answer
// on one directory, which then wins over the registry.
class OrvanPluginManager : public KvPluginAPI::IAbstractResourceManager,
                           public KvPluginAPI::IOrvanManager
{
public:
    // Valid slots run from 0 to 62, and slot 0 has no getter. Both arrays below take their size
    // from this.
    static constexpr int kSlots = 63;

    explicit OrvanPluginManager(std::string name = "OrvanPluginManager");
    ~OrvanPluginManager() override;

    std::string GetName() override;

    // The service stays owned by the caller and must outlive its use through the getters. Null is
    // a valid answer and hides a registered service.
    void setAnswer(int slot, void *service);
    // Removes the scripts of this directory only; the registry is left as it is.
    void clearAnswers();

    // The number in a GetService name is the slot it reads. Getters with a descriptive name fill
    // the gaps, for example GetCorvexEntity at 2 and GetDeviceManager at 10, while the reserved
    // entries read no slot.
    void reserved1() override;
    Corvex::ICORVEXEntity *GetCorvexEntity() override;
    void *GetService3() override;
    void *GetService4() override;
    void *GetService5() override;
    void *GetService6() override;
    void *GetService7() override;
    void *GetService8() override;
    void reserved9() override;
    TarvelLogic::IDeviceManager *GetDeviceManager() override;
    void *GetService11() override;
    void *GetService12() override;
    IDoorManager *GetDoorManager() override;
    void *GetService14() override;
    void *GetService15() override;
    TarvelModel::ACSTreeModelExpand *GetACSTreeModelExpand() override;
    TarvelModel::ACSUserDataManager *GetACSUserDataManager() override;
    void *GetService18() override;
    void *GetService19() override;
    void reserved20() override;
    void reserved21() override;
    Pelm::IRenderComponent *GetRenderComponent() override;
    void *GetService23() override;
    Pelm::IRealStreamComponent *GetRealStreamComponent() override;
    void *GetService25() override;
    Pelm::ITalkStreamComponent *GetTalkStreamComponent() override;
    void *GetService27() override;
    void *GetService28() override;
    void *GetService29() override;
    void *GetService30() override;
    void *GetService31() override;
    void *GetService32() override;
    Pelm::IVizoDrawComponent *GetVizoDrawComponent() override;
    void *GetService34() override;
    Pelm::IPlaybackComponent *GetPlaybackComponent() override;
    void *GetService36() override;
    Pelm::CQueryComponent *GetQueryComponent() override;
    void *GetService38() override;
    void *GetService39() override;
    void *GetService40() override;
    void *GetService41() override;
    void *GetService42() override;
    void *GetService43() override;
    void *GetService44() override;
    void *GetService45() override;
    void *GetService46() override;
    void *GetService47() override;
    void *GetService48() override;
    void *GetService49() override;
    void *GetService50() override;
    void *GetService51() override;
    void *GetService52() override;
    void *GetService53() override;
    void *GetService54() override;
    void *GetService55() override;
    void *GetService56() override;
    void *GetService57() override;
    void *GetService58() override;
    void *GetService59() override;
    void *GetService60() override;
    QObject *GetMainFrame() override;
    void *GetService62() override;

private:
    // Shared lookup behind the getters; the slot must be within range.
    void *answer(int slot);

    // Never changes after construction, so GetName reads it without the lock.
    const std::string m_name;
    // Guards m_answers and m_scripted, which must change together. It does not protect the service
    // objects, which may be used long after the lock is released.
    QMutex m_lock;
    std::array<void *, kSlots> m_answers{};
    // Tells a scripted null from a slot that was never scripted; the pointer alone could not.
    std::array<bool, kSlots> m_scripted{};
};
