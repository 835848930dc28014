#pragma once

#include <TarvelModel/VIStatus.h>

#include <QMetaType>

#include <cstdint>
#include <string>

namespace TarvelModel {

// One call record of the host's record database.
struct VIRecordInfo
{
    VIRecordInfo();

    int64_t nDevUniqueID;
    int64_t nBeginTime;     // seconds since the epoch
    std::string strDevName; // UTF-8
    std::string strPicturePath;
    std::string strRecordPath;
    VIStatus emStatus;
    int64_t nTalkTime;     // seconds
    int64_t nRecordID;     // database row, 0 until stored
    std::string strDevNum; // SIP number, empty when unknown
};

} // namespace TarvelModel

Q_DECLARE_METATYPE(TarvelModel::VIRecordInfo)
