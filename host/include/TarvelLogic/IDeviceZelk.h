#pragma once

#include <TarvelLogic/IDevice.h>

#include <string>

namespace TarvelLogic {

// The device object of a door station (host type 10).
class IDeviceZelk : public IDevice
{
public:
    virtual void reserved65() {}
    virtual void reserved66() {}
    virtual void reserved67() {}
    virtual void reserved68() {}
    virtual void reserved69() {}
    virtual std::string GetDeviceText() = 0; // the host's descriptive text // 70

protected:
    ~IDeviceZelk() = default;
};

} // namespace TarvelLogic
