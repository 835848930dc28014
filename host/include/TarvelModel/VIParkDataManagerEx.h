#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace TarvelModel {

// One building node of the park: level 0 (a building), 1 (a unit of it) or
// 2 (a floor of a unit), with the devices placed directly on it.
struct VIBuildingInfo
{
    int64_t nBuildingID = 0;
    int64_t nParentID = 0; // 0 at level 0
    int level = 0;
    std::string strName; // UTF-8
    std::vector<int64_t> vecDevUniqueIDs;
};

// The host's park data: buildings on three levels and the devices placed on
// them. One set of data whatever the instance mode. Thread-safe.
class VIParkDataManagerEx
{
public:
    static VIParkDataManagerEx *GetInstance(int mode = 0);
    static void UnInstance(); // a second call does nothing more

    // The devices of the node and of every node below it; false when the
    // node is not a building of that level (the set is then left as it was).
    bool GetDeviceByBuildingId(int64_t buildingID, int level, std::set<int64_t> &devUniqueIDs);

    // Takes the device off the park; false when it was on none.
    bool DeleteOneDeviceEx(int64_t devUniqueID, int devType);

    // Every building node, parents before children, in site order.
    std::vector<VIBuildingInfo> GetAllBuildings();

private:
    VIParkDataManagerEx() = default;
};

} // namespace TarvelModel
