#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The outline as one fat line, then the line itself over it, so the joints show no seams.
void path(Canvas& c, const std::vector<Point>& points, double width, Color color, Stroke stroke) {
    if (points.empty()) return;
    auto draw = [&](double radius, Color col) {
        if (points.size() == 1) c.circle(points[0], radius, col);
        for (std::size_t i = 1; i < points.size(); ++i) c.capsule(points[i - 1], points[i], radius, col);
    };
    if (stroke.width > 0) draw(width / 2 + stroke.width, stroke.color);
    draw(width / 2, color);
}

// Evenly spaced points from one angle to the other.
std::vector<Point> arc(Point centre, double radius, double from, double to, int steps) {
    std::vector<Point> out;
    for (int i = 0; i <= steps; ++i) {
        double a = (from + (to - from) * i / steps) * kPi / 180;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

// Outer and inner corners in turn, the first pointing up.
std::vector<Point> star(Point centre, double outer, double inner) {
    std::vector<Point> out;
    for (int i = 0; i < 10; ++i) {
        double a = (-90 + 36 * i) * kPi / 180;
        double r = i % 2 ? inner : outer;
        out.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return out;
}

// A shaft and a head, mirrored for the left.
std::vector<Point> arrow(const Area& b, bool left) {
    std::vector<Point> p = {{0, 0.35}, {0.5, 0.35}, {0.5, 0.05}, {1, 0.5}, {0.5, 0.95}, {0.5, 0.65}, {0, 0.65}};
    for (Point& q : p) q = {b.x + (left ? 1 - q.x : q.x) * b.w, b.y + q.y * b.h};
    return p;
}

// A hash of the key spread over 0 to 1.
double scatter(std::uint32_t key) {
    key ^= key >> 16;
    key *= 0x7feb352du;
    key ^= key >> 15;
    key *= 0x846ca68bu;
    key ^= key >> 16;
    return key / 4294967295.0;
}

Area inset(const Area& a, double m) { return Area{a.x + m, a.y + m, std::max(0.0, a.w - 2 * m), std::max(0.0, a.h - 2 * m)}; }

Area fitted(const Area& into, double w, double h) {
    double k = std::min(into.w / w, into.h / h);
    return Area{into.x + (into.w - w * k) / 2, into.y + (into.h - h * k) / 2, w * k, h * k};
}

}  // namespace artgen
