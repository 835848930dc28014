#include "HostPaths.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

QMutex g_lock;
QString g_root;

QString defaultRoot()
{
    const QByteArray env = qgetenv("KESTRAVA_HOST_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kestrava-host");
}

QString subDir(const char *name)
{
    const QString path = HostPaths::root() + QLatin1Char('/') + QLatin1String(name);
    QDir().mkpath(path);
    return path;
}

} // namespace

namespace HostPaths {

QString root()
{
    QMutexLocker locker(&g_lock);
    if (g_root.isEmpty())
        g_root = QDir::cleanPath(defaultRoot());
    QDir().mkpath(g_root);
    return g_root;
}

void setRoot(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_root = QDir::cleanPath(path);
}

QString dataDir()
{
    return subDir("data");
}
QString configDir()
{
    return subDir("config");
}
QString logDir()
{
    return subDir("log");
}
QString pictureDir()
{
    return subDir("pictures");
}
QString recordDir()
{
    return subDir("records");
}
QString soundDir()
{
    return subDir("sounds");
}

QString settingsFile()
{
    return root() + QStringLiteral("/host.ini");
}

} // namespace HostPaths
