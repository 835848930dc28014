#pragma once

// Where the stand-in's service objects announce themselves to the service
// directory ("OrvanPluginManager"): each area puts its object at the directory
// getter slot that hands it out (10 device manager, 13 door manager, ...), and
// the directory's getters read it back. An empty slot reads null, as a host
// that cannot supply the service would answer.
namespace ServiceRegistry {

void set(int slot, void *service);
void *get(int slot);

template <typename T> T *getAs(int slot)
{
    return static_cast<T *>(get(slot));
}

} // namespace ServiceRegistry
