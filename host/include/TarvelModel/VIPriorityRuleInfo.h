#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TarvelModel {

// Device id that stands for the PC in a rule's members.
constexpr int64_t VI_PRIORITY_PC_MEMBER = -2;

// One call-priority rule, a row of VideoTalkPriority: the calls of the
// devices with the listed SIP numbers go to the member stations, in order.
struct VIPriorityRuleInfo
{
    int64_t nRuleID = 0;
    int32_t iPriority = 0;
    int32_t iReserved12 = 0;
    int64_t iReserved16 = 0;
    int64_t iReserved24 = 0;
    std::string strRuleName;
    std::vector<std::string> vecCallerRange;
    std::vector<int64_t> vecMemberDevIds; // -2 the PC
    int64_t iReserved112 = 0;
    int64_t iReserved120 = 0;
    int64_t iReserved128 = 0;
};

} // namespace TarvelModel
