#pragma once

#include <TarvelLogic/IDevice.h>
#include <TarvelLogic/IDeviceManager.h>

#include <cstdint>
#include <memory>

// Gives a host device object back (IDevice::Release) when its holder goes,
// on every path out of the scope that took it.
struct HostDeviceRelease
{
    void operator()(TarvelLogic::IDevice *pDevice) const { pDevice->Release(); }
};

using HostDevicePtr = std::unique_ptr<TarvelLogic::IDevice, HostDeviceRelease>;

// The host's device object of the id, held; empty without a device manager
// or for a device the host does not know.
inline HostDevicePtr AcquireHostDevice(TarvelLogic::IDeviceManager *pDeviceManager,
                                       int64_t devUniqueID)
{
    return HostDevicePtr(pDeviceManager ? pDeviceManager->GetDevice(devUniqueID) : nullptr);
}
