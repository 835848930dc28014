#pragma once

#include <cstdint>
#include <vector>

namespace TarvelModel {

// The host's knowledge of access-control devices with sub-controllers and
// of which doors read in both directions. Thread-safe.
class ACSTreeModelExpand
{
public:
    static ACSTreeModelExpand *GetInstance();

    bool DeviceIsInExpandList(int64_t devUniqueID);
    bool IsExitsDoor(int64_t devUniqueID, int channelNo);
    bool SubControlIsBidirection(int64_t devUniqueID, int channelNo);
    bool GetReadersOfSubControl(int64_t devUniqueID, int channelNo, std::vector<int> &readerNos);
    bool IsBidirectionDevice(int64_t devUniqueID);

private:
    ACSTreeModelExpand() = default;
};

} // namespace TarvelModel
