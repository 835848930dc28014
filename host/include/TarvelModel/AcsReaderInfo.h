#pragma once

#include <QString>

namespace TarvelModel {

// The readers of an access-control door.
struct _AcsReaderInfo
{
    bool bOrientation = true; // odd-numbered readers read entries
    bool bReserved1 = true;
    QString strEntryReaderName;
    QString strExitReaderName;
};

} // namespace TarvelModel
