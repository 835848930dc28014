/*
 * Serves the park's areas, buildings and units, with the devices attached to them, from the list
 * in DataState. GetInstance and UnInstance only count calls and note which came last; the object
 * itself lives on. Methods lock the state's mutex for their whole run and hand out copies. The
 * subtree search relies on the list having parents before their children.
 */
#include <TarvelModel/VIParkDataManagerEx.h>

#include "DataState.h"

#include <algorithm>

namespace TarvelModel {

VIParkDataManagerEx *VIParkDataManagerEx::GetInstance(int)
{
    // One park whatever the instance mode.
    static VIParkDataManagerEx manager;
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.park.gets;
    state.park.released = false;
    return &manager;
}

void VIParkDataManagerEx::UnInstance()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.park.releases;
    state.park.released = true;
}

bool VIParkDataManagerEx::GetDeviceByBuildingId(int64_t buildingID, int level,
                                                std::set<int64_t> &devUniqueIDs)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto &buildings = state.buildings;
    // Id and level must both match; otherwise the call fails and leaves the caller's set as it
    // was.
    const auto node =
        std::find_if(buildings.begin(), buildings.end(), [&](const VIBuildingInfo &b) {
            return b.nBuildingID == buildingID && b.level == level;
        });
    if (node == buildings.end())
        return false;
    devUniqueIDs.clear();
    // The node and everything below it; parents come before their children.
    std::set<int64_t> under{buildingID};
    // One pass is enough because of the order. With nodes 1, 5 (parent 1) and 9 (parent 5), asking
    // for 1 takes in 5 and then 9; were 9 listed before 5, its devices would be missed.
    for (const VIBuildingInfo &building : buildings) {
        if (building.nBuildingID != buildingID && !under.count(building.nParentID))
            continue;
        under.insert(building.nBuildingID);
        devUniqueIDs.insert(building.vecDevUniqueIDs.begin(), building.vecDevUniqueIDs.end());
    }
    return true;
}

bool VIParkDataManagerEx::DeleteOneDeviceEx(int64_t devUniqueID, int)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    bool found = false;
    for (VIBuildingInfo &building : state.buildings) {
        auto &ids = building.vecDevUniqueIDs;
        // The ids to keep move to the front and the new end is returned. Removing 4 from 4, 7, 4
        // gives an end after one element, which differs from ids.end() and so counts as found. The
        // comparison must come before the erase, which invalidates the iterators.
        const auto end = std::remove(ids.begin(), ids.end(), devUniqueID);
        found = found || end != ids.end();
        ids.erase(end, ids.end());
    }
    return found;
}

std::vector<VIBuildingInfo> VIParkDataManagerEx::GetAllBuildings()
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Copied under the lock, so the caller can walk the list without holding it.
    return state.buildings;
}

} // namespace TarvelModel
