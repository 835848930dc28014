#include <system/DialRegisterSipManager.h>

#include "system/DialRegisterSipState.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>

struct DialRegisterSipManagerDeleter
{
    void operator()(DialRegisterSipManager *p) const { delete p; }
    static DialRegisterSipManager *make() { return new DialRegisterSipManager; }
};

namespace {

QMutex g_lock;
std::unique_ptr<DialRegisterSipManager, DialRegisterSipManagerDeleter> g_instance;
DialRegisterSipState::Counts g_counts;

} // namespace

DialRegisterSipManager *DialRegisterSipManager::GetInstance()
{
    QMutexLocker locker(&g_lock);
    ++g_counts.instances;
    if (!g_instance)
        g_instance.reset(DialRegisterSipManagerDeleter::make());
    return g_instance.get();
}

void DialRegisterSipManager::UnInstance()
{
    QMutexLocker locker(&g_lock);
    ++g_counts.releases;
    g_instance.reset();
}

namespace DialRegisterSipState {

Counts counts()
{
    QMutexLocker locker(&g_lock);
    Counts c = g_counts;
    c.alive = g_instance != nullptr;
    return c;
}

void reset()
{
    QMutexLocker locker(&g_lock);
    g_counts = Counts();
    g_instance.reset();
}

} // namespace DialRegisterSipState
