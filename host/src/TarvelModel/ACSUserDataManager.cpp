/*
 * Looks up persons, person codes and door readers in DataState and registers the answering object
 * in a service slot at program start. Look-ups copy their result out under the state's mutex, so
 * callers hold no pointers into the maps. Both GetPersonByID forms also count their calls per
 * thread, hits and misses alike.
 */
#include <TarvelModel/ACSUserDataManager.h>

#include "DataState.h"
#include "KvPluginAPI/ServiceRegistry.h"

#include <thread>

namespace TarvelModel {

namespace {

constexpr int kUserDataManagerSlot = 17;

bool g_registered = [] {
    ServiceRegistry::set(kUserDataManagerSlot, ACSUserDataManager::GetInstance());
    return true;
}();

} // namespace

ACSUserDataManager *ACSUserDataManager::GetInstance()
{
    static ACSUserDataManager manager;
    return &manager;
}

// Scans the persons in ascending id order and compares the main card and the extra cards. If
// persons 3 and 7 both hold the card, 3 is returned. On a miss personID is 0 and personText is
// unchanged.
bool ACSUserDataManager::GetPersonByID(const QString &cardNo, uint &personID, QString &personText)
{
    personID = 0;
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.personLookups[std::this_thread::get_id()];
    // Without this test an empty number would match the first person whose main card number is
    // empty.
    if (cardNo.isEmpty())
        return false;
    for (const auto &entry : state.persons) {
        const _PERSON &person = entry.second;
        bool holds = person.strCardNo == cardNo;
        for (const _PERSON_CARD &card : person.vecCards)
            holds = holds || card.strCardNo == cardNo;
        if (holds) {
            personID = entry.first;
            personText = person.strPersonNo;
            return true;
        }
    }
    return false;
}

bool ACSUserDataManager::GetPersonByID(uint personID, _PERSON &person, bool withCards)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.personLookups[std::this_thread::get_id()];
    const auto it = state.persons.find(personID);
    // Id 0 means nobody, as in the card look-up above, so it is refused even if the map has such
    // an entry.
    if (personID == 0 || it == state.persons.end())
        return false;
    // The extra cards are removed from the caller's struct, not from the stored person; strCardNo
    // stays filled either way.
    person = it->second;
    if (!withCards)
        person.vecCards.clear();
    return true;
}

uint ACSUserDataManager::GetPersonCode(const QString &personCode)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.personCodes.find(personCode);
    // 0 stands for an unknown code, so an entry stored with the value 0 cannot be told from a
    // missing one.
    return it == state.personCodes.end() ? 0 : it->second;
}

QString ACSUserDataManager::GetShowCardNumber(const QString &cardNo)
{
    return cardNo;
}

bool ACSUserDataManager::GetDoorReaderByDoorID(int64_t doorChannelID, _AcsReaderInfo &reader)
{
    DataState &state = DataState::instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.doorReaders.find(doorChannelID);
    if (it == state.doorReaders.end())
        return false;
    reader = it->second;
    return true;
}

} // namespace TarvelModel
