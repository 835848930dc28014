#pragma once

#include <QString>

namespace KvGUI {

// The name of the host's current skin, which is also its folder under
// "./Skin/". It can change while the host runs, so callers read it anew.
QString GetSkinVersion();

} // namespace KvGUI
