#include "system/HostFolders.h"

#include "HostPaths.h"

QString QGetUserConfDirPath()
{
    return HostPaths::configDir() + QLatin1Char('/');
}

QString QGetSoundDirPath()
{
    return HostPaths::soundDir() + QLatin1Char('/');
}
