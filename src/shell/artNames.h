#pragma once
// The names the game's art is known by, shared by the game and the tools that draw and describe it: the
// Themes a sheet or picture comes in, and the suffix of an image's twin for dense screens.

#include "platform/imageTwin.h"

namespace shell {

// The three Themes, in their order (Day, Evening, Night).
inline constexpr const char* kThemes[3] = {"(01-Day)", "(02-Evening)", "(03-Night)"};

using pf::kImageTwinSuffix;

}  // namespace shell
