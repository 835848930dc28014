#include "OsRegistry.h"

#include "LinuxOsServices.h"

#include <atomic>

namespace HostOs {

namespace {
std::atomic<IOsServices *> g_installed{nullptr};
}

IOsServices *systemServices()
{
    static LinuxOsServices linuxServices;
    return &linuxServices;
}

void install(IOsServices *services)
{
    g_installed.store(services);
}

IOsServices *services()
{
    IOsServices *installed = g_installed.load();
    return installed ? installed : systemServices();
}

} // namespace HostOs
