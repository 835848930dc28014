#include "media/QRealPlayCtrlPrivate.h"

#include <TarvelLogic/IDeviceManager.h>

#include "KvPluginAPI/ServiceRegistry.h"

// The device manager sits at its service directory slot (10).
QString hostDeviceName(qint64 deviceId)
{
    auto *devices = ServiceRegistry::getAs<TarvelLogic::IDeviceManager>(10);
    if (!devices)
        return QString();
    HostDeviceInfo info;
    if (devices->GetDeviceInfo(deviceId, info) != 0)
        return QString();
    return QString::fromStdString(info.strName);
}
