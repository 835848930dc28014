#pragma once

#include <QString>

// The host's per-user configuration folder, ending in a separator.
QString QGetUserConfDirPath();

// The host's sound folder, ending in a separator.
QString QGetSoundDirPath();
