#pragma once

#include <QMetaType>

namespace TarvelModel {

// Result of an intercom call.
enum VIStatus {
    VIStatus_Success = 1,
    VIStatus_Failed = 2,
    VIStatus_Missed = 3,
    VIStatus_Reject = 4,
};

} // namespace TarvelModel

Q_DECLARE_METATYPE(TarvelModel::VIStatus)
