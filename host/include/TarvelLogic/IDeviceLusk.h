#pragma once

#include <TarvelLogic/IDevice.h>

#include <string>

namespace TarvelLogic {

// The device object of a host type 13 device.
class IDeviceLusk : public IDevice
{
public:
    virtual void reserved65() {}
    virtual void reserved66() {}
    virtual void reserved67() {}
    virtual void reserved68() {}
    virtual void reserved69() {}
    virtual void reserved70() {}
    virtual void reserved71() {}
    virtual void reserved72() {}
    virtual void reserved73() {}
    virtual void reserved74() {}
    virtual std::string GetDeviceText() = 0; // the host's descriptive text // 75

protected:
    ~IDeviceLusk() = default;
};

} // namespace TarvelLogic
