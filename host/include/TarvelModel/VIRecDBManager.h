#pragma once

#include <TarvelModel/VIRecordInfo.h>

#include <cstdint>

namespace TarvelModel {

// The host's call-record store. Thread-safe; each thread writes through its
// own database connection.
class VIRecDBManager
{
public:
    static VIRecDBManager *GetInstance();
    static void UnInstance(); // a second call does nothing more

    // Stores the record with the time it was written (ms since the epoch).
    // 0 stored, -1 not.
    int WriteVIReccord(const VIRecordInfo &record, int64_t writeTimeMs);

private:
    VIRecDBManager() = default;
};

} // namespace TarvelModel
