#pragma once

#include <TarvelModel/AcsReaderInfo.h>
#include <TarvelModel/Person.h>
#include <TarvelModel/VIParkDataManagerEx.h>

#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// GetInstance and UnInstance calls of one data singleton.
struct InstanceCount
{
    int gets = 0;
    int releases = 0;
    bool released = false; // UnInstance came after the last GetInstance
};

// A door or sub-controller of an access-control device with sub-controllers.
struct SubControl
{
    bool bidirection = false;
    std::vector<int> readers;
};

// What the access-control services know of one device.
struct AcsDevice
{
    bool expand = false;                   // has sub-controllers
    bool bidirection = false;              // entry and exit readers
    std::map<int, SubControl> subControls; // by channel number
};

// The in-memory state behind the data managers that are not in the database,
// and the switches and counts the control API reads and sets. Guarded by one
// mutex.
class DataState
{
public:
    static DataState &instance();

    std::mutex mutex;

    InstanceCount recordDb;
    InstanceCount videoTalk;
    InstanceCount park;

    // Record writes: fail all, and a delay before each write.
    bool recordWritesFail = false;
    int recordWriteDelayMs = 0;
    int recordWrites = 0; // WriteVIReccord calls
    // While set, each write waits for its release; recordWritesHeld counts
    // the writes waiting, recordHoldChanged wakes them.
    bool recordWriteHold = false;
    int recordWritesHeld = 0;
    std::condition_variable recordHoldChanged;
    // Event batches: the row index at which a batch fails, -1 never.
    int batchFailAtRow = -1;
    int batches = 0;
    // While set, each batch waits for its release, as a record write does.
    bool batchHold = false;
    int batchesHeld = 0;
    std::condition_variable batchHoldChanged;
    // Person look-ups (either form of GetPersonByID), by calling thread.
    std::map<std::thread::id, int> personLookups;
    std::vector<std::string> queries; // SQL texts run through the query operations
    std::vector<int64_t> deletedDevNums;

    std::vector<TarvelModel::VIBuildingInfo> buildings;

    std::map<uint, TarvelModel::_PERSON> persons;
    std::map<QString, uint> personCodes;
    std::map<int64_t, TarvelModel::_AcsReaderInfo> doorReaders; // by door channel id
    std::map<int64_t, AcsDevice> acsDevices;

    void reset();

private:
    DataState() = default;
};
