#pragma once
// How a text's box is measured: the backend's measure, or an estimate from the font size.

#include <functional>
#include <string>

namespace pf {

// Measures a text's box; the backend provides it (the headless one estimates from the font size).
using TextMeasure = std::function<void(const std::string& text, const std::string& font, double size,
                                       double wrapWidth, double& outWidth, double& outHeight)>;

// The estimate used without a font: 0.6 x size per character, wrapped to the wrap width when one is
// given, 1.2 x size per line.
TextMeasure estimatingTextMeasure();

}  // namespace pf
