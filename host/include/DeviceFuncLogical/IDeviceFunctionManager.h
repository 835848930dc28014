#pragma once

namespace DeviceFuncLogical {

// The host's device-function service, handed out as the resource manager
// named "DeviceFunction".
class IDeviceFunctionManager
{
public:
    virtual ~IDeviceFunctionManager() = default;
};

} // namespace DeviceFuncLogical
