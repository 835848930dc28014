#pragma once

namespace Kestrava {

// The module key: the plug-in's name towards the host, its metadata key and
// its folder under the skin.
extern const char *const kModuleKey;

} // namespace Kestrava
