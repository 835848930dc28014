#include "HostSandbox.h"

#include <HostReset.h>

HostSandbox::HostSandbox()
{
    KestravaControl::resetHost(m_dir.path());
}

// Stop every thread of the stand-in before the folder goes.
HostSandbox::~HostSandbox()
{
    KestravaControl::resetHost(m_dir.path());
}
