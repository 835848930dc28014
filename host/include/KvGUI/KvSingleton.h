#pragma once

namespace KvGUI {

// Access to the host's process-wide service objects. Each service's header
// declares its specialisation of Instance(); the host library defines it, so
// the plug-in and the host share one object.
template <typename T> class KvSingleton
{
public:
    static T *Instance();

    KvSingleton() = delete;
};

} // namespace KvGUI
