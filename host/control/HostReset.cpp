#include "HostReset.h"

#include "system/HostPaths.h"

#include <utility>
#include <vector>

namespace KestravaControl {

namespace {

struct Hook
{
    const char *area;
    std::function<void()> run;
};

std::vector<Hook> &hooks()
{
    static std::vector<Hook> all;
    return all;
}

} // namespace

bool addResetHook(const char *area, std::function<void()> hook)
{
    hooks().push_back({area, std::move(hook)});
    return true;
}

void resetHost(const QString &rootFolder)
{
    HostPaths::setRoot(rootFolder);
    for (const Hook &hook : hooks())
        hook.run();
}

QString hostRoot()
{
    return HostPaths::root();
}

} // namespace KestravaControl
