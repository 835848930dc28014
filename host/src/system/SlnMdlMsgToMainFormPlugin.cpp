#include "system/SlnMdlMsgToMainFormPlugin.h"

#include "SystemState.h"

SlnMdlMsgToMainFormPlugin *SlnMdlMsgToMainFormPlugin::GetInstance()
{
    static SlnMdlMsgToMainFormPlugin instance;
    return &instance;
}

SlnMdlMsgToMainFormPlugin::SlnMdlMsgToMainFormPlugin() = default;

void SlnMdlMsgToMainFormPlugin::ControlVIWidgetVIsiable(VIWidgetState eState, const QString &strNum)
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    s.visibility.append({int(eState), strNum});
}
