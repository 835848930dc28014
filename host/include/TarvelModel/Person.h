#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace TarvelModel {

// Person kinds of the access-control user data.
enum PersonType {
    PERSON_NORMAL = 0,
    PERSON_VIP = 1,
    PERSON_VISITOR = 2,
    PERSON_PATROL = 3,
    PERSON_BLOCKLIST = 4,
};

// One card of a person.
struct _PERSON_CARD
{
    QString strCardNo;
    unsigned char byReserved8[24] = {};
    bool bDuress = false;
};

// A person of the access-control user data.
struct _PERSON
{
    uint32_t uPersonID = 0;
    uint32_t uReserved4 = 0;
    QString strPersonNo;
    QString strName;
    unsigned char byReserved24[192] = {};
    QString strCardNo; // the main card
    int32_t iPersonType = PERSON_NORMAL;
    unsigned char byReserved228[220] = {};
    std::vector<_PERSON_CARD> vecCards;
};

} // namespace TarvelModel
