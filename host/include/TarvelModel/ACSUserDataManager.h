#pragma once

#include <TarvelModel/AcsReaderInfo.h>
#include <TarvelModel/Person.h>

#include <QString>

#include <cstdint>

namespace TarvelModel {

// The host's access-control users: persons, their codes and cards, and the
// readers of each door. Thread-safe.
class ACSUserDataManager
{
public:
    static ACSUserDataManager *GetInstance();

    // The person holding the card (id 0 when none) and the person's number.
    bool GetPersonByID(const QString &cardNo, uint &personID, QString &personText);
    // The person with the id; false (and the record untouched) when none.
    bool GetPersonByID(uint personID, _PERSON &person, bool withCards);
    // The person with the person code; 0 when none.
    uint GetPersonCode(const QString &personCode);
    // The card number as the host shows it.
    QString GetShowCardNumber(const QString &cardNo);
    // The stored readers of the door channel; false when none are stored.
    bool GetDoorReaderByDoorID(int64_t doorChannelID, _AcsReaderInfo &reader);

private:
    ACSUserDataManager() = default;
};

} // namespace TarvelModel
