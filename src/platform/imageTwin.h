#pragma once
// The name of an image's twin for dense screens, shared by the game and the tools that draw and describe
// the images.

namespace pf {

// What an image's dense-screen twin adds to its name, before ".png" (sheet data files add it before ".json").
inline constexpr const char* kImageTwinSuffix = " (960x640)";

}  // namespace pf
