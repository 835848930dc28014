#pragma once

#include <string>

namespace KvPluginAPI {

// Root of every plug-in interface the host calls.
struct IPluginAPI
{
    virtual ~IPluginAPI() = default;
    virtual std::string GetName() = 0;
};

} // namespace KvPluginAPI
