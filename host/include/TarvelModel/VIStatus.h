#pragma once

#include <QMetaType>

#include <cstdint>

namespace TarvelModel {

// Result of an intercom call. 32 bits wide: records and SDK reports carry
// any 32-bit value, which must stay a valid value of the type.
enum VIStatus : int32_t {
    VIStatus_Success = 1,
    VIStatus_Failed = 2,
    VIStatus_Missed = 3,
    VIStatus_Reject = 4,
};

} // namespace TarvelModel

Q_DECLARE_METATYPE(TarvelModel::VIStatus)
