#pragma once

#include <QString>

class QSettings;

// The host's folders. Everything the stand-in keeps on disk lives under one
// root: the host settings file, the database, the print log, the per-user
// configuration folder, pictures, records and sounds. The root is
// $KESTRAVA_HOST_DIR when set, else the user's data folder; tests move it to a
// temporary folder per case through the control API.
namespace HostPaths {

QString root();
void setRoot(const QString &path);

// Sub-folders of the root, created on first use. No trailing separator.
QString dataDir();
QString configDir();
QString logDir();
QString pictureDir();
QString recordDir();
QString soundDir();

// The host's own settings file (INI), root/host.ini.
QString settingsFile();

} // namespace HostPaths
