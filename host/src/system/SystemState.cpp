#include "SystemState.h"

#include "system/QSystem.h"

namespace SystemState {

State &state()
{
    static State instance;
    return instance;
}

void reset()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.messages.clear();
    s.utcOffsets.clear();
    s.userLoggedIn = true;
    s.userId = 1;
    s.userName = QStringLiteral("admin");
    s.userRights = ~uint64_t(0);
    s.resources.clear();
    s.refusedKinds.clear();
    s.visibility.clear();
}

QByteArray accountKey()
{
    QSystem::GetInstance(); // reads the key from the settings on first use
    QMutexLocker locker(&state().lock);
    return state().accountKey;
}

} // namespace SystemState
