#pragma once

#include <QString>

// The host's current skin name behind KvGUI::GetSkinVersion. An empty name
// stands for the default skin.
namespace SkinState {

QString defaultSkin();
void setSkin(const QString &name);

} // namespace SkinState
