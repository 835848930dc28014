// Temporary: every host operation answers "nothing there" until the managers
// are filled in.
#include <AlarmEvent/AlarmEventManager.h>
#include <AlarmEvent/AlarmSchemeManager.h>
#include <DoorManager/IDoorManager.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/ACSTreeModelExpand.h>
#include <TarvelModel/ACSUserDataManager.h>
#include <TarvelModel/VIParkDataManagerEx.h>
#include <TarvelModel/VIRecDBManager.h>
#include <TarvelModel/VideoTalkDataManager.h>

#include "KvPluginAPI/ServiceRegistry.h"

namespace TarvelLogic {
// Both special members are defined out of line, so classes deriving from the observer interface
// find them at link time.
ITarvelLogicObserver::ITarvelLogicObserver() = default;
ITarvelLogicObserver::~ITarvelLogicObserver() = default;
} // namespace TarvelLogic

namespace {

// Keeps no device table and no observer list. Observers passed in are dropped at once, so nobody
// is called back, and look-ups fail through their return value while the output arguments stay as
// the caller left them.
class StubDeviceManager final : public TarvelLogic::IDeviceManager
{
public:
    int AddObserver(TarvelLogic::ITarvelLogicObserver *) override { return 0; }
    int RemoveObserver(TarvelLogic::ITarvelLogicObserver *) override { return 0; }
    // The nonzero result is what makes VideoIntercomTreeModelEx::Reload leave a device out of its
    // tree, so the untouched info is not read there.
    int GetDeviceInfo(int64_t, HostDeviceInfo &) override { return -1; }
    TarvelLogic::IDevice *GetDevice(int64_t) override { return nullptr; }
    int GetDeviceType(int64_t) override { return -1; }
    bool IsDeviceOnline(int64_t) override { return false; }
    int GetChannelIds(int64_t, std::vector<int64_t> &) override { return -1; }
    int GetChannelInfo(int64_t, HostChannelInfo &) override { return -1; }
    int SetDeviceCallState(int64_t, bool) override { return 0; }
};

// Requests return 0 without any door being addressed and without a later notification, because
// observers are not stored. A caller that waits for a state change after QueryDoorState gets none
// from here.
class StubDoorManager final : public IDoorManager
{
public:
    int AddObserver(TarvelLogic::ITarvelLogicObserver *) override { return 0; }
    int RemoveObserver(TarvelLogic::ITarvelLogicObserver *) override { return 0; }
    int OpenDoor(int64_t, int, int, const std::string &) override { return 0; }
    int SetDoorMode(int64_t, int, int) override { return 0; }
    int QueryDoorState(int64_t, int) override { return 0; }
};

// These two objects must stay above g_registered: within one source file, namespace-scope objects
// are initialized from top to bottom, so they are constructed before their addresses are handed
// out. The registry receives plain pointers to them, and they live until the program ends.
StubDeviceManager g_deviceManager;
StubDoorManager g_doorManager;

// The lambda runs while the program's static objects are initialized, and the bool exists only to
// trigger it. The casts in it turn the stub pointers into pointers to the interface before they
// are passed on, since the concrete classes are known only in this file.
bool g_registered = [] {
    ServiceRegistry::set(10, static_cast<TarvelLogic::IDeviceManager *>(&g_deviceManager));
    ServiceRegistry::set(13, static_cast<IDoorManager *>(&g_doorManager));
    ServiceRegistry::set(16, TarvelModel::ACSTreeModelExpand::GetInstance());
    ServiceRegistry::set(17, TarvelModel::ACSUserDataManager::GetInstance());
    return true;
}();

// Adds nothing to its base. Instance creates this type and hands it out as the base, which also
// supplies the listener methods below.
class AlarmEventManagerImpl final : public AlarmEventManager
{
};
class AlarmSchemeManagerImpl final : public AlarmSchemeManager
{
};

} // namespace

std::shared_ptr<AlarmEventManager> AlarmEventManager::Instance()
{
    // Built on the first call, and only once even if several threads arrive together. The static
    // keeps one reference, so the manager outlives callers that let go of theirs.
    static std::shared_ptr<AlarmEventManager> one = std::make_shared<AlarmEventManagerImpl>();
    return one;
}
AlarmEventManager::~AlarmEventManager() = default;
// The listener is not stored, so it gets no events and may be destroyed without being removed
// first. The three listener methods that follow act alike.
int AlarmEventManager::AddACSListener(IACSAlarmEventListener *)
{
    return 0;
}
int AlarmEventManager::RemoveACSListener(IACSAlarmEventListener *)
{
    return 0;
}
int AlarmEventManager::AddAlarmListener(IAlarmEventListener *)
{
    return 0;
}
int AlarmEventManager::RemoveAlarmListener(IAlarmEventListener *)
{
    return 0;
}

std::shared_ptr<AlarmSchemeManager> AlarmSchemeManager::Instance()
{
    static std::shared_ptr<AlarmSchemeManager> one = std::make_shared<AlarmSchemeManagerImpl>();
    return one;
}
AlarmSchemeManager::~AlarmSchemeManager() = default;
// The query result is not filled in; callers have to look at the -1 before reading it.
int AlarmSchemeManager::QuerySchemes(const HostAlarmInfo &, AlarmSchemeQuery &)
{
    return -1;
}
bool AlarmSchemeManager::CheckEvent(const HostAlarmInfo &)
{
    return false;
}

namespace TarvelModel {

// The status starts as failed, so a record counts as a failed call until somebody sets another
// outcome.
VIRecordInfo::VIRecordInfo()
    : nDevUniqueID(0), nBeginTime(0), emStatus(VIStatus_Failed), nTalkTime(0), nRecordID(0)
{
}

// The object is a function-local static: the caller gets a borrowed pointer that must not be
// deleted, and UnInstance leaves the object alive.
VIRecDBManager *VIRecDBManager::GetInstance()
{
    static VIRecDBManager one;
    return &one;
}
void VIRecDBManager::UnInstance() {}
int VIRecDBManager::WriteVIReccord(const VIRecordInfo &, int64_t)
{
    return -1;
}

VideoTalkDataManager *VideoTalkDataManager::GetInstance()
{
    static VideoTalkDataManager one;
    return &one;
}
void VideoTalkDataManager::UnInstance() {}
// The vector is not cleared on the false result, so entries it held before the call are still
// there.
bool VideoTalkDataManager::QueryVIDevNum(const char *, std::vector<VIDevNumInfo> &)
{
    return false;
}
bool VideoTalkDataManager::QueryPriorityRule(const char *, std::vector<VIPriorityRuleInfo> &)
{
    return false;
}
bool VideoTalkDataManager::DeleteDevForID(int64_t)
{
    return false;
}
bool VideoTalkDataManager::BatchWriteAlarmInfo(std::vector<TarvelLogic::_EventInfo> &)
{
    return false;
}

// The argument is ignored: whatever value is passed, the same object comes back.
VIParkDataManagerEx *VIParkDataManagerEx::GetInstance(int)
{
    static VIParkDataManagerEx one;
    return &one;
}
void VIParkDataManagerEx::UnInstance() {}
bool VIParkDataManagerEx::GetDeviceByBuildingId(int64_t, int, std::set<int64_t> &)
{
    return false;
}
bool VIParkDataManagerEx::DeleteOneDeviceEx(int64_t, int)
{
    return false;
}
// Callers can loop over the result without a check; an empty park simply gives no rows.
std::vector<VIBuildingInfo> VIParkDataManagerEx::GetAllBuildings()
{
    return {};
}

// Called from the registration lambda during static initialization. Being function-local, the
// object is constructed by that very call, so its place in the file does not matter.
ACSTreeModelExpand *ACSTreeModelExpand::GetInstance()
{
    static ACSTreeModelExpand one;
    return &one;
}
bool ACSTreeModelExpand::DeviceIsInExpandList(int64_t)
{
    return false;
}
bool ACSTreeModelExpand::IsExitsDoor(int64_t, int)
{
    return false;
}
bool ACSTreeModelExpand::SubControlIsBidirection(int64_t, int)
{
    return false;
}
bool ACSTreeModelExpand::GetReadersOfSubControl(int64_t, int, std::vector<int> &)
{
    return false;
}
bool ACSTreeModelExpand::IsBidirectionDevice(int64_t)
{
    return false;
}

ACSUserDataManager *ACSUserDataManager::GetInstance()
{
    static ACSUserDataManager one;
    return &one;
}
// Only the id is reset to 0; the text argument keeps its old content, so the return value has to
// be checked before using it.
bool ACSUserDataManager::GetPersonByID(const QString &, uint &personID, QString &)
{
    personID = 0;
    return false;
}
bool ACSUserDataManager::GetPersonByID(uint, _PERSON &, bool)
{
    return false;
}
uint ACSUserDataManager::GetPersonCode(const QString &)
{
    return 0;
}
// The number is shown as it is stored, without masking or reformatting.
QString ACSUserDataManager::GetShowCardNumber(const QString &cardNo)
{
    return cardNo;
}
bool ACSUserDataManager::GetDoorReaderByDoorID(int64_t, _AcsReaderInfo &)
{
    return false;
}

} // namespace TarvelModel
