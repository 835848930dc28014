#include "ModuleKey.h"

namespace Kestrava {

const char *const kModuleKey = "Kestrava";

} // namespace Kestrava
