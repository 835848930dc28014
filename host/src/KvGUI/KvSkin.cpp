#include <KvGUI/KvSkin.h>

#include "KvGUI/SkinState.h"

#include <system/QSystem.h>

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_lock;
QString g_skin;

} // namespace

namespace KvGUI {

QString GetSkinVersion()
{
    QMutexLocker locker(&g_lock);
    return g_skin.isEmpty() ? SkinState::defaultSkin() : g_skin;
}

} // namespace KvGUI

namespace SkinState {

// The skin named in the host settings ("DustyBlue" unless set there).
QString defaultSkin()
{
    return QSystem::GetInstance()->m_strSkinName;
}

void setSkin(const QString &name)
{
    QMutexLocker locker(&g_lock);
    g_skin = name;
}

} // namespace SkinState
