#pragma once
// Small drawing helpers the painters share: paths, arcs, stars, arrows and a repeatable scatter.

#include <cstdint>
#include <vector>

#include "artgen.h"

namespace artgen {

// A thick line through points with round joints, its outline drawn under the whole line at once.
void path(Canvas& c, const std::vector<Point>& points, double width, Color color, Stroke stroke = {});
// Points along a circle's arc from one angle to another (degrees, clockwise from the right).
std::vector<Point> arc(Point centre, double radius, double from, double to, int steps = 16);
// A star's outline of five points.
std::vector<Point> star(Point centre, double outer, double inner);
// An arrow's outline pointing right (or left) filling a box.
std::vector<Point> arrow(const Area& box, bool left);
// A number from 0 to 1 picked by a key alone, the same on every run.
double scatter(std::uint32_t key);
// An area shrunk by a margin on every side.
Area inset(const Area& a, double margin);
// The area of a w by h box centred in another, scaled to fit.
Area fitted(const Area& into, double w, double h);

}  // namespace artgen
