#pragma once

#include "os/OsServices.h"

namespace HostOs {

// The system's own services (one for the process's life).
IOsServices *systemServices();
// Puts services in force; null restores the system's own.
void install(IOsServices *services);

} // namespace HostOs
