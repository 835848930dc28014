#pragma once

#include <string>

namespace KvPluginAPI {

// A named resource manager the host hands to a plug-in root. Plug-ins find
// the one they need by name and cast it to the interface it also implements.
class IAbstractResourceManager
{
public:
    virtual std::string GetName() = 0;
    virtual ~IAbstractResourceManager() = default;
};

} // namespace KvPluginAPI
