/*
 * Supplies the default GetRight, which returns a copy of a fixed text.
 */
#include <KvPluginAPI/IClientUIPluginAPI.h>

namespace KvPluginAPI {

std::string IClientUIPluginAPI::GetRight()
{
    static const std::string defaultRight("Default Right");
    return defaultRight;
}

} // namespace KvPluginAPI
