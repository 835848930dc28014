#pragma once

#include <TarvelLogic/EventInfo.h>
#include <TarvelModel/VIDevNumInfo.h>
#include <TarvelModel/VIPriorityRuleInfo.h>

#include <cstdint>
#include <vector>

namespace TarvelModel {

// The host's intercom data: SIP numbers, call-priority rules and stored
// access-control events. Thread-safe; each thread uses its own connection.
class VideoTalkDataManager
{
public:
    static VideoTalkDataManager *GetInstance();
    static void UnInstance(); // a second call does nothing more

    // Run the query text on the host database and map its rows; false when
    // the query fails (the vector is then left empty).
    bool QueryVIDevNum(const char *sql, std::vector<VIDevNumInfo> &rows);
    bool QueryPriorityRule(const char *sql, std::vector<VIPriorityRuleInfo> &rows);

    // Forgets the device's SIP number row.
    bool DeleteDevForID(int64_t devUniqueID);

    // Stores all rows in one transaction: all of them or none.
    bool BatchWriteAlarmInfo(std::vector<TarvelLogic::_EventInfo> &rows);

private:
    VideoTalkDataManager() = default;
};

} // namespace TarvelModel
