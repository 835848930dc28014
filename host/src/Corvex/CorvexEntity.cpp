#include <Corvex/ICORVEXEntity.h>

#include "KvPluginAPI/ServiceRegistry.h"

namespace {

// The SDK's one entity, handed out by the service directory's getter 2.
Corvex::ICORVEXEntity g_entity;

const bool g_registered = [] {
    ServiceRegistry::set(2, &g_entity);
    return true;
}();

} // namespace
