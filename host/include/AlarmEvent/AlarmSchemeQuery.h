#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

// One condition slot of a scheme query.
struct AlarmSchemeCondition
{
    uint8_t byEnable = 1;
    unsigned char byReserved1[8] = {};
    int32_t iValue = 0;
    int32_t iMinCount = 1;
    int32_t iMaxCount = 1;
};

// One scheme that matched the event; bMatched says it applies.
struct AlarmSchemeMatch
{
    uint8_t bMatched = 0;
    int32_t iSchemeID = 0;
    QString strSchemeName;
};

// Asked of AlarmSchemeManager::QuerySchemes: the conditions in, the matching
// schemes out (keyed by scheme id).
struct AlarmSchemeQuery
{
    int64_t iReserved0 = 0;
    int32_t iReserved8 = 0;
    AlarmSchemeCondition conditions[64];
    uint8_t byReserved1548 = 0;
    int32_t iTimeWindow = 30;
    QMap<int, AlarmSchemeMatch> mapSchemes;
};
