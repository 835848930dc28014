/*
 * Holds one unowned pointer per slot in a mutex-guarded table. Setting a slot again replaces its
 * pointer, and slots outside 0 to 63 are ignored or read null.
 */
#include "ServiceRegistry.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>

namespace {

constexpr int kSlots = 64;
QMutex g_lock;
std::array<void *, kSlots> g_services{};

} // namespace

namespace ServiceRegistry {

void set(int slot, void *service)
{
    if (slot < 0 || slot >= kSlots)
        return;
    QMutexLocker locker(&g_lock);
    g_services[slot] = service;
}

void *get(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    QMutexLocker locker(&g_lock);
    return g_services[slot];
}

} // namespace ServiceRegistry
