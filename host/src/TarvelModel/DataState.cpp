/*
 * Holds the one shared state object and puts it back to its starting values, letting held writers
 * go on.
 */
#include "DataState.h"

DataState &DataState::instance()
{
    static DataState state;
    return state;
}

void DataState::reset()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Cleared before the notify, because woken writers test this flag again. recordWritesHeld is
    // left alone: each waiting writer lowers it itself, and zeroing it here would take it below
    // zero.
    recordWriteHold = false;
    recordHoldChanged.notify_all();
    recordDb = InstanceCount();
    videoTalk = InstanceCount();
    park = InstanceCount();
    recordWritesFail = false;
    recordWriteDelayMs = 0;
    recordWrites = 0;
    batchFailAtRow = -1;
    batches = 0;
    batchHold = false;
    batchHoldChanged.notify_all();
    personLookups.clear();
    queries.clear();
    deletedDevNums.clear();
    buildings.clear();
    persons.clear();
    personCodes.clear();
    doorReaders.clear();
    acsDevices.clear();
}
