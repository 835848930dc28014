/*
 * Answers questions about access-control devices and their sub-controllers from the maps in
 * DataState, and registers the answering object in a service slot at program start. The public
 * queries take the state's mutex, go through one of two private finders and reduce the entry found
 * to a yes, a no or a copied list. An unknown device or channel gives false, the same answer as a
 * known one without the property.
 */
#include <TarvelModel/ACSTreeModelExpand.h>

#include "DataState.h"
#include "KvPluginAPI/ServiceRegistry.h"

namespace TarvelModel {

namespace {

constexpr int kTreeModelExpandSlot = 16;

// Runs during static initialization. GetInstance builds its object on demand, so the registration
// does not depend on the order in which source files are initialized.
bool g_registered = [] {
    ServiceRegistry::set(kTreeModelExpandSlot, ACSTreeModelExpand::GetInstance());
    return true;
}();

// The caller must hold state.mutex, and the returned pointer is good only while it does: it points
// into the map, whose entries reset() erases.
const AcsDevice *findDevice(const DataState &state, int64_t id)
{
    const auto it = state.acsDevices.find(id);
    return it == state.acsDevices.end() ? nullptr : &it->second;
}

// Two look-ups, device first and then channel, with the same locking rule as findDevice. Null
// covers both an unknown device and an unknown channel.
const SubControl *findSubControl(const DataState &state, int64_t id, int channelNo)
{
    const AcsDevice *device = findDevice(state, id);
    if (!device)
        return nullptr;
    const auto it = device->subControls.find(channelNo);
    return it == device->subControls.end() ? nullptr : &it->second;
}

} // namespace

ACSTreeModelExpand *ACSTreeModelExpand::GetInstance()
{
    static ACSTreeModelExpand model;
    return &model;
}

bool ACSTreeModelExpand::DeviceIsInExpandList(int64_t devUniqueID)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const AcsDevice *device = findDevice(state, devUniqueID);
    return device && device->expand;
}

bool ACSTreeModelExpand::IsExitsDoor(int64_t devUniqueID, int channelNo)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return findSubControl(state, devUniqueID, channelNo) != nullptr;
}

bool ACSTreeModelExpand::SubControlIsBidirection(int64_t devUniqueID, int channelNo)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const SubControl *sub = findSubControl(state, devUniqueID, channelNo);
    return sub && sub->bidirection;
}

bool ACSTreeModelExpand::GetReadersOfSubControl(int64_t devUniqueID, int channelNo,
                                                std::vector<int> &readerNos)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Cleared before the look-up, so a failed call leaves an empty list. A known sub-controller
    // without readers also gives an empty list, but with true.
    readerNos.clear();
    const SubControl *sub = findSubControl(state, devUniqueID, channelNo);
    if (!sub)
        return false;
    readerNos = sub->readers;
    return true;
}

bool ACSTreeModelExpand::IsBidirectionDevice(int64_t devUniqueID)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const AcsDevice *device = findDevice(state, devUniqueID);
    return device && device->bidirection;
}

} // namespace TarvelModel
