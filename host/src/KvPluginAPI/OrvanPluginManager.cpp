/*
 * Answers service requests by slot number. Each getter passes its fixed slot to answer(), which
 * prefers a value scripted on this object and otherwise asks the process-wide ServiceRegistry.
 * Typed getters cast the untyped pointer back to their interface, so the slot number alone ties a
 * getter to the right type. Nothing is cached: a service registered or scripted later is seen by
 * the next call.
 */
#include "KvPluginAPI/OrvanPluginManager.h"

#include "KvPluginAPI/ServiceRegistry.h"

#include <QMutexLocker>
#include <utility>

OrvanPluginManager::OrvanPluginManager(std::string name) : m_name(std::move(name)) {}

OrvanPluginManager::~OrvanPluginManager() = default;

std::string OrvanPluginManager::GetName()
{
    return m_name;
}

void OrvanPluginManager::setAnswer(int slot, void *service)
{
    // Slots outside 0 to 62 are dropped silently. Slots that no getter reads, such as 0 or 1, are
    // stored but have no effect.
    if (slot < 0 || slot >= kSlots)
        return;
    QMutexLocker locker(&m_lock);
    m_answers[slot] = service;
    // The flag makes a null service count as an answer, so a test can make a service look absent
    // although the registry has one.
    m_scripted[slot] = true;
}

void OrvanPluginManager::clearAnswers()
{
    QMutexLocker locker(&m_lock);
    // Dropping the flags is what sends the getters back to the registry; the pointers are cleared
    // so that none linger. The services themselves are not deleted.
    m_scripted.fill(false);
    m_answers.fill(nullptr);
}

// Does not check the slot: callers must pass 0 to kSlots - 1, which the constants in the getters
// below satisfy.
void *OrvanPluginManager::answer(int slot)
{
    {
        // Held only for the scripted lookup and released before the registry takes its own lock,
        // so the two are never held together.
        QMutexLocker locker(&m_lock);
        if (m_scripted[slot])
            return m_answers[slot];
    }
    // Null when nothing is registered at the slot, and the getters pass that on to their caller.
    return ServiceRegistry::get(slot);
}

void OrvanPluginManager::reserved1() {}

Corvex::ICORVEXEntity *OrvanPluginManager::GetCorvexEntity()
{
    // A cast from void* adjusts no address. Whoever fills the slot must store a pointer already
    // converted to this interface type; storing a derived class with several bases directly could
    // yield a wrong address. The same holds for the other typed getters.
    return static_cast<Corvex::ICORVEXEntity *>(answer(2));
}

void *OrvanPluginManager::GetService3()
{
    return answer(3);
}

void *OrvanPluginManager::GetService4()
{
    return answer(4);
}

void *OrvanPluginManager::GetService5()
{
    return answer(5);
}

void *OrvanPluginManager::GetService6()
{
    return answer(6);
}

void *OrvanPluginManager::GetService7()
{
    return answer(7);
}

void *OrvanPluginManager::GetService8()
{
    return answer(8);
}

void OrvanPluginManager::reserved9() {}

TarvelLogic::IDeviceManager *OrvanPluginManager::GetDeviceManager()
{
    // With a device manager registered at slot 10 and null scripted there, this returns null;
    // after clearAnswers() it returns the registered one again.
    return static_cast<TarvelLogic::IDeviceManager *>(answer(10));
}

void *OrvanPluginManager::GetService11()
{
    return answer(11);
}

void *OrvanPluginManager::GetService12()
{
    return answer(12);
}

IDoorManager *OrvanPluginManager::GetDoorManager()
{
    return static_cast<IDoorManager *>(answer(13));
}

void *OrvanPluginManager::GetService14()
{
    return answer(14);
}

void *OrvanPluginManager::GetService15()
{
    return answer(15);
}

TarvelModel::ACSTreeModelExpand *OrvanPluginManager::GetACSTreeModelExpand()
{
    return static_cast<TarvelModel::ACSTreeModelExpand *>(answer(16));
}

TarvelModel::ACSUserDataManager *OrvanPluginManager::GetACSUserDataManager()
{
    return static_cast<TarvelModel::ACSUserDataManager *>(answer(17));
}

void *OrvanPluginManager::GetService18()
{
    return answer(18);
}

void *OrvanPluginManager::GetService19()
{
    return answer(19);
}

void OrvanPluginManager::reserved20() {}

// Like the other reserved entries it does no lookup, so its number is skipped between GetService19
// and slot 22.
void OrvanPluginManager::reserved21() {}

Pelm::IRenderComponent *OrvanPluginManager::GetRenderComponent()
{
    return static_cast<Pelm::IRenderComponent *>(answer(22));
}

void *OrvanPluginManager::GetService23()
{
    return answer(23);
}

Pelm::IRealStreamComponent *OrvanPluginManager::GetRealStreamComponent()
{
    return static_cast<Pelm::IRealStreamComponent *>(answer(24));
}

void *OrvanPluginManager::GetService25()
{
    return answer(25);
}

Pelm::ITalkStreamComponent *OrvanPluginManager::GetTalkStreamComponent()
{
    return static_cast<Pelm::ITalkStreamComponent *>(answer(26));
}

void *OrvanPluginManager::GetService27()
{
    return answer(27);
}

void *OrvanPluginManager::GetService28()
{
    return answer(28);
}

void *OrvanPluginManager::GetService29()
{
    return answer(29);
}

void *OrvanPluginManager::GetService30()
{
    return answer(30);
}

void *OrvanPluginManager::GetService31()
{
    return answer(31);
}

void *OrvanPluginManager::GetService32()
{
    return answer(32);
}

Pelm::IVizoDrawComponent *OrvanPluginManager::GetVizoDrawComponent()
{
    return static_cast<Pelm::IVizoDrawComponent *>(answer(33));
}

void *OrvanPluginManager::GetService34()
{
    return answer(34);
}

Pelm::IPlaybackComponent *OrvanPluginManager::GetPlaybackComponent()
{
    return static_cast<Pelm::IPlaybackComponent *>(answer(35));
}

void *OrvanPluginManager::GetService36()
{
    return answer(36);
}

Pelm::CQueryComponent *OrvanPluginManager::GetQueryComponent()
{
    return static_cast<Pelm::CQueryComponent *>(answer(37));
}

void *OrvanPluginManager::GetService38()
{
    return answer(38);
}

void *OrvanPluginManager::GetService39()
{
    return answer(39);
}

void *OrvanPluginManager::GetService40()
{
    return answer(40);
}

void *OrvanPluginManager::GetService41()
{
    return answer(41);
}

void *OrvanPluginManager::GetService42()
{
    return answer(42);
}

void *OrvanPluginManager::GetService43()
{
    return answer(43);
}

void *OrvanPluginManager::GetService44()
{
    return answer(44);
}

void *OrvanPluginManager::GetService45()
{
    return answer(45);
}

void *OrvanPluginManager::GetService46()
{
    return answer(46);
}

void *OrvanPluginManager::GetService47()
{
    return answer(47);
}

void *OrvanPluginManager::GetService48()
{
    return answer(48);
}

void *OrvanPluginManager::GetService49()
{
    return answer(49);
}

void *OrvanPluginManager::GetService50()
{
    return answer(50);
}

void *OrvanPluginManager::GetService51()
{
    return answer(51);
}

void *OrvanPluginManager::GetService52()
{
    return answer(52);
}

void *OrvanPluginManager::GetService53()
{
    return answer(53);
}

void *OrvanPluginManager::GetService54()
{
    return answer(54);
}

void *OrvanPluginManager::GetService55()
{
    return answer(55);
}

void *OrvanPluginManager::GetService56()
{
    return answer(56);
}

void *OrvanPluginManager::GetService57()
{
    return answer(57);
}

void *OrvanPluginManager::GetService58()
{
    return answer(58);
}

void *OrvanPluginManager::GetService59()
{
    return answer(59);
}

void *OrvanPluginManager::GetService60()
{
    return answer(60);
}

QObject *OrvanPluginManager::GetMainFrame()
{
    // The slot must hold a QObject pointer, so a window is to be converted to QObject* before it
    // is stored as void*.
    return static_cast<QObject *>(answer(61));
}

void *OrvanPluginManager::GetService62()
{
    // The highest slot in use, kSlots - 1. A getter for a higher one needs a larger kSlots first,
    // since answer() indexes the arrays directly.
    return answer(62);
}
