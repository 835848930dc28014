#pragma once

#include <TarvelLogic/IDeviceManager.h>

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Scripting and inspection of the host's device manager, for tests and the
// demo host. Deliveries go to the observers on the device manager's host
// thread; the waits return false when their timeout passes.
namespace KestravaControl {

// The device manager the host hands to the module.
TarvelLogic::IDeviceManager *deviceManager();

struct SiteChannel
{
    int64_t channelId = 0; // 0: made from the device id
    int number = 0;
    int type = 6; // 3 reader, 6 door
    std::string name;
};

struct SiteDevice
{
    int64_t id = 0;
    std::string name; // UTF-8
    std::string ip;
    int port = 8000;
    int hostType = 0; // 10 one-door station, 10 to 13 access-capable
    bool online = true;
    std::vector<SiteChannel> channels;
    std::string text; // what door stations and type 13 devices describe themselves with
};

// Adds a device to the table (no message goes out); false with a reason for a
// bad or duplicate id.
bool addDevice(const SiteDevice &device, QString *error = nullptr);

// Changes the device's online state and tells the observers (1041).
bool setDeviceOnline(int64_t id, bool online);

// Takes the device out of the table and tells the observers (1020, with its
// host type and the result).
bool deleteDevice(int64_t id, int result = 0);

// Changes name, address and port and tells the observers (1021).
bool modifyDevice(int64_t id, const std::string &name, const std::string &ip, int port,
                  int result = 0);

std::vector<SiteDevice> devices();
bool hasDevice(int64_t id);

// Every SetDeviceCallState call, oldest first, and the mark it left.
std::vector<std::pair<int64_t, bool>> callStateMarks();
bool deviceInCall(int64_t id);

// Device objects handed out by GetDevice and given back with Release since
// the last reset.
int deviceObjectsAcquired();
int deviceObjectsReleased();

// GetDevice gives no device object for this device from now on, as a host
// may fail to for a device it lists as online; everything else about the
// device stays as it is. 0 lifts the refusal, as does a reset.
void refuseDeviceObject(int64_t id);

int deviceObserverCount();

// Waits until every message sent so far has reached the observers.
bool waitDeviceDeliveries(int timeoutMs = 5000);

} // namespace KestravaControl
