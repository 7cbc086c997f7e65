/*
 * Draws shapes, gradients and text into a floating point buffer of premultiplied colour and turns
 * it into straight 8-bit ARGB when it is copied out. The outlined shapes go through toPixels()
 * into pixel space, take a clipped box from pixelBox() and give shape() a signed distance to fill
 * by, while gradients and glyphs reach the buffer through blend(). Neither shape() nor blend()
 * checks bounds, so callers must keep to clip_, which never reaches outside the canvas. Transform
 * and clip are state that later calls read, so set them before drawing. Fonts needs SDL_ttf
 * started before its first open and still running when it is destroyed.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Coverage of a pixel centre at signed distance d (pixels) from an edge.
double coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Distance from p to the segment a-b.
double segmentDistance(double px, double py, Point a, Point b) {
    double vx = b.x - a.x, vy = b.y - a.y;
    double len2 = vx * vx + vy * vy;
    // t is the nearest place along the segment, held to its ends, which is what rounds off a
    // capsule. When both ends coincide the length is 0 and t stays 0, so the division is skipped
    // and the capsule becomes a circle.
    double t = len2 > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
    double dx = px - (a.x + t * vx), dy = py - (a.y + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

// A channel from 0 to 1 as 0 to 255.
Uint32 byte(double v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

// Channels are not clamped here; a value outside 0 to 255 carries on through the arithmetic until
// byte() limits it on output.
Color rgb(int r, int g, int b, double a) {
    return Color{static_cast<float>(r / 255.0), static_cast<float>(g / 255.0), static_cast<float>(b / 255.0),
                 static_cast<float>(a)};
}

// Alpha is mixed like the other channels, and t is not limited: above 1 the result runs past b.
Color mix(const Color& a, const Color& b, double t) {
    auto m = [t](float u, float v) { return static_cast<float>(u + (v - u) * t); };
    return Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// The black carries c's own alpha, so only the colour moves: a channel of 0.8 with f 0.25 becomes
// 0.6.
Color darker(const Color& c, double f) { return mix(c, Color{0, 0, 0, c.a}, f); }

Color lighter(const Color& c, double f) { return mix(c, Color{1, 1, 1, c.a}, f); }

Color withAlpha(Color c, double a) {
    c.a = static_cast<float>(a);
    return c;
}

// The order matters: translate(10, 0).then(scaled(2, 2)) moves by 20, while scaled(2,
// 2).then(translate(10, 0)) moves by 10.
Transform Transform::then(const Transform& o) const {
    return Transform{o.a * a + o.c * b,         o.b * a + o.d * b,         o.a * c + o.c * d,
                     o.b * c + o.d * d,         o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Transform Transform::translate(double x, double y) { return Transform{1, 0, 0, 1, x, y}; }

Transform Transform::rotate(double degrees) {
    double r = degrees * kPi / 180;
    return Transform{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

Transform Transform::scaled(double sx, double sy) { return Transform{sx, 0, 0, sy, 0, 0}; }

// Keeps the font file; fonts are opened when first asked for.
Fonts::Fonts(std::filesystem::path file) : file_(std::move(file)) {}

// Closes every font opened.
Fonts::~Fonts() {
    for (auto& [key, font] : fonts_) {
        // A file that failed to open is kept as a null entry, which must not be closed.
        if (font) TTF_CloseFont(font);
    }
}

// Opens the font at a size and outline once. FreeType opens faces one at a time.
TTF_Font* Fonts::font(int pixelSize, int outline) {
    // The outline is part of the key because it is set on the opened font itself; sharing one
    // handle between outlines would change text drawn elsewhere.
    auto key = std::make_pair(std::max(1, pixelSize), std::max(0, outline));
    auto known = fonts_.find(key);
    // A remembered failure also returns here, as null, so a bad file is tried only once per size
    // and outline.
    if (known != fonts_.end()) return known->second;
    // Being static, this lock is shared by every Fonts object, so threads with their own Fonts
    // still open faces in turn. It does not cover the lookup above, so one Fonts object must stay
    // on one thread.
    static std::mutex opening;
    std::lock_guard<std::mutex> lock(opening);
    TTF_Font* opened = TTF_OpenFont(file_.string().c_str(), key.first);
    if (opened) {
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(opened, key.second);
    }
    fonts_[key] = opened;
    return opened;
}

// A transparent canvas of the given pixels.
Canvas::Canvas(int width, int height, double scale, Fonts* fonts)
    : w_(width), h_(height), scale_(scale), fonts_(fonts), clip_{0, 0, width, height},
      px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

void Canvas::setClip(double x, double y, double w, double h) {
    // Rounds outwards so partly covered pixels stay drawable: at scale 2, x 1.3 and w 2 give
    // columns 2 to 6. A new clip replaces the old one instead of narrowing it.
    clip_ = Box{std::max(0, static_cast<int>(std::floor(x * scale_))), std::max(0, static_cast<int>(std::floor(y * scale_))),
                std::min(w_, static_cast<int>(std::ceil((x + w) * scale_))),
                std::min(h_, static_cast<int>(std::ceil((y + h) * scale_)))};
}

void Canvas::clearClip() { clip_ = Box{0, 0, w_, h_}; }

Transform Canvas::toPixels() const { return design_.then(Transform::scaled(scale_, scale_)); }

Canvas::Box Canvas::pixelBox(double minX, double minY, double maxX, double maxY, double grow) const {
    // The far edges are exclusive, hence the extra 1. If the shape misses the clip, a far edge
    // ends up at or before the near one and the callers' loops do nothing.
    Box b{static_cast<int>(std::floor(minX - grow)), static_cast<int>(std::floor(minY - grow)),
          static_cast<int>(std::ceil(maxX + grow)) + 1, static_cast<int>(std::ceil(maxY + grow)) + 1};
    b.x0 = std::max(b.x0, clip_.x0);
    b.y0 = std::max(b.y0, clip_.y0);
    b.x1 = std::min(b.x1, clip_.x1);
    b.y1 = std::min(b.y1, clip_.y1);
    return b;
}

void Canvas::blend(int x, int y, const Color& c, double cov) {
    if (cov <= 0 || c.a <= 0) return;
    float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    float a = static_cast<float>(c.a * cov);
    // c is straight and the buffer premultiplied, so only c is multiplied by a. Half-transparent
    // red over opaque white gives 1, 0.5, 0.5 with alpha 1.
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::shape(const Box& box, const std::function<double(double, double)>& distance, Color fill, Stroke stroke) {
    // Without a visible stroke this is 0, which makes outer equal inner below and leaves no band.
    const double line = stroke.width > 0 && stroke.color.a > 0 ? stroke.width * toPixels().scale() : 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            double d = distance(x + 0.5, y + 0.5);
            double inner = coverage(d);
            // Moving the edge out by the line width gives fill and outline together. With d 0.2
            // and a line of 2, inner is 0.3, outer 1 and the band 0.7.
            double outer = line > 0 ? coverage(d - line) : inner;
            if (outer <= 0) continue;
            // The outline's band and the fill together, laid over what is there in one step.
            double band = outer - inner;
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            double la = stroke.color.a * band;
            double fa = fill.a * inner;
            // The two shares are added because they cover different parts of the pixel. Blending
            // 0.3 and then 0.7 separately would let 0.21 of the background show through an opaque
            // edge.
            double sa = la + fa;
            if (sa <= 0) continue;
            double keep = 1 - sa;
            p[0] = static_cast<float>(stroke.color.r * la + fill.r * fa + p[0] * keep);
            p[1] = static_cast<float>(stroke.color.g * la + fill.g * fa + p[1] * keep);
            p[2] = static_cast<float>(stroke.color.b * la + fill.b * fa + p[2] * keep);
            p[3] = static_cast<float>(sa + p[3] * keep);
        }
    }
}

void Canvas::rect(double x, double y, double w, double h, Color fill, Stroke stroke) {
    roundRect(x, y, w, h, 0, fill, stroke);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius, Color fill, Stroke stroke) {
    Transform m = toPixels();
    // The distance formula below holds only for upright boxes, so a turned or skewed one is drawn
    // as a four-point polygon, with square corners.
    if (m.b != 0 || m.c != 0) {
        polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, fill, stroke);
        return;
    }
    Point p0 = m.apply({x, y});
    Point p1 = m.apply({x + w, y + h});
    double left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x);
    double top = std::min(p0.y, p1.y), bottom = std::max(p0.y, p1.y);
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double hx = (right - left) / 2, hy = (bottom - top) / 2;
    // The radius cannot exceed half the shorter side: 30 on a 40 by 20 pixel box becomes 10,
    // giving round ends.
    double r = std::min({radius * m.scale(), hx, hy});
    double grow = stroke.width * m.scale() + 1;
    shape(pixelBox(left, top, right, bottom, grow),
          [=](double px, double py) {
              // qx and qy measure from the inner box that the corner circles are centred on. For
              // half sizes 20 and 10 with r 4, the centre gives -16 and -6, so the result is -6 -
              // 4 = -10, the distance to the nearest side.
              double qx = std::abs(px - cx) - (hx - r);
              double qy = std::abs(py - cy) - (hy - r);
              double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
              return outside + std::min(std::max(qx, qy), 0.0) - r;
          },
          fill, stroke);
}

void Canvas::circle(Point centre, double radius, Color fill, Stroke stroke) {
    Transform m = toPixels();
    Point c = m.apply(centre);
    // Uses the mean scale, so a circle stays round even when the transform stretches x and y
    // differently.
    double r = radius * m.scale();
    double grow = stroke.width * m.scale() + 1;
    shape(pixelBox(c.x - r, c.y - r, c.x + r, c.y + r, grow),
          [=](double px, double py) { return std::hypot(px - c.x, py - c.y) - r; }, fill, stroke);
}

void Canvas::capsule(Point a, Point b, double radius, Color fill, Stroke stroke) {
    Transform m = toPixels();
    Point pa = m.apply(a), pb = m.apply(b);
    double r = radius * m.scale();
    // The box below spans only the two end points, so the radius has to be part of the growth.
    double grow = r + stroke.width * m.scale() + 1;
    shape(pixelBox(std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::max(pa.x, pb.x), std::max(pa.y, pb.y), grow),
          [=](double px, double py) { return segmentDistance(px, py, pa, pb) - r; }, fill, stroke);
}

void Canvas::polygon(const std::vector<Point>& points, Color fill, Stroke stroke) {
    if (points.size() < 3) return;
    Transform m = toPixels();
    std::vector<Point> p;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Point& q : points) {
        p.push_back(m.apply(q));
        minX = std::min(minX, p.back().x);
        maxX = std::max(maxX, p.back().x);
        minY = std::min(minY, p.back().y);
        maxY = std::max(maxY, p.back().y);
    }
    double grow = stroke.width * m.scale() + 1;
    // The points are captured by reference, which works because shape() has finished with the
    // function before p goes away.
    shape(pixelBox(minX, minY, maxX, maxY, grow),
          [&p](double px, double py) {
              double best = 1e300;
              bool inside = false;
              // j trails i and starts at the last point, so the closing side is included without
              // repeating the first point.
              for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                  best = std::min(best, segmentDistance(px, py, p[j], p[i]));
                  // Counts sides crossed to the right of the pixel; an odd count is inside. A
                  // level side fails the first test, so the division never meets a zero height.
                  if ((p[i].y > py) != (p[j].y > py) &&
                      px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
                      inside = !inside;
                  }
              }
              return inside ? -best : best;
          },
          fill, stroke);
}

void Canvas::shade(double x, double y, double w, double h, const std::function<Color(double, double)>& paint) {
    // Only two opposite corners are mapped, so this expects a transform without rotation or skew.
    Transform m = toPixels();
    Point p0 = m.apply({x, y});
    Point p1 = m.apply({x + w, y + h});
    double left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x);
    double top = std::min(p0.y, p1.y), bottom = std::max(p0.y, p1.y);
    Box box = pixelBox(left, top, right, bottom, 0);
    for (int py = box.y0; py < box.y1; ++py) {
        double v = (py + 0.5 - top) / std::max(1e-9, bottom - top);
        // The overlap of this pixel row with the rectangle serves as coverage: a top at 2.25 gives
        // row 2 a share of 0.75. Rows that pixelBox() adds beyond the edge come out at 0 or less
        // and are skipped.
        double cy = std::min(py + 1.0, bottom) - std::max(static_cast<double>(py), top);
        if (cy <= 0) continue;
        for (int px = box.x0; px < box.x1; ++px) {
            double cx = std::min(px + 1.0, right) - std::max(static_cast<double>(px), left);
            if (cx <= 0) continue;
            double u = (px + 0.5 - left) / std::max(1e-9, right - left);
            blend(px, py, paint(std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0)), std::min(1.0, cx) * std::min(1.0, cy));
        }
    }
}

void Canvas::stamp(SDL_Surface* glyphs, double left, double top, const Color& c) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    // Whole-pixel placement keeps the glyphs' own smoothing from being blurred again.
    int ox = static_cast<int>(std::lround(left));
    int oy = static_cast<int>(std::lround(top));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int ty = oy + y;
        if (ty < clip_.y0 || ty >= clip_.y1) continue;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            int tx = ox + x;
            if (tx < clip_.x0 || tx >= clip_.x1) continue;
            // Only the glyph's alpha, the top byte in ARGB8888, is used; the colour comes from c.
            blend(tx, ty, c, (row[x] >> 24) / 255.0);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

void Canvas::text(const std::string& line, Point centre, double size, Color fill, Stroke stroke, double maxWidth) {
    if (!fonts_ || line.empty()) return;
    Transform m = toPixels();
    double pixels = size * m.scale();
    int outline = stroke.width > 0 ? std::max(1, static_cast<int>(std::lround(stroke.width * m.scale()))) : 0;
    TTF_Font* font = fonts_->font(static_cast<int>(std::lround(pixels)), 0);
    if (!font) return;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    // The width was measured without an outline, so the outline's room on both sides comes off the
    // limit.
    double limit = maxWidth * m.scale() - 2 * outline;
    if (maxWidth > 0 && w > limit && w > 0) {
        // With a limit of 96 and a width of 192, 20 pixels become 10. The size stops at 4 pixels,
        // so a very long line can still be wider than asked.
        pixels = std::max(4.0, pixels * limit / w);
        font = fonts_->font(static_cast<int>(std::floor(pixels)), 0);
        if (!font) return;
    }
    Point c = m.apply(centre);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* body = TTF_RenderUTF8_Blended(font, line.c_str(), white);
    if (!body) return;
    if (outline > 0) {
        if (TTF_Font* outer = fonts_->font(static_cast<int>(std::floor(pixels)), outline)) {
            if (SDL_Surface* edge = TTF_RenderUTF8_Blended(outer, line.c_str(), white)) {
                // The edge goes down first so the body covers its middle. Each is centred by its
                // own size, and if the edge cannot be made the body is still drawn.
                stamp(edge, c.x - edge->w / 2.0, c.y - edge->h / 2.0, stroke.color);
                SDL_FreeSurface(edge);
            }
        }
    }
    stamp(body, c.x - body->w / 2.0, c.y - body->h / 2.0, fill);
    SDL_FreeSurface(body);
}

// The caller owns the surface and frees it with SDL_FreeSurface; null means it could not be
// created.
SDL_Surface* Canvas::surface() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    copyTo(s, 0, 0, w_, h_, 0, 0);
    return s;
}

// The target must be a 32-bit ARGB8888 surface. Pixels are replaced, not blended, so clear canvas
// areas erase what was there; parts falling outside either side are skipped.
void Canvas::copyTo(SDL_Surface* target, int sx, int sy, int w, int h, int dx, int dy) const {
    SDL_LockSurface(target);
    for (int y = 0; y < h; ++y) {
        int fy = sy + y, ty = dy + y;
        if (fy < 0 || fy >= h_ || ty < 0 || ty >= target->h) continue;
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
        for (int x = 0; x < w; ++x) {
            int fx = sx + x, tx = dx + x;
            if (fx < 0 || fx >= w_ || tx < 0 || tx >= target->w) continue;
            const float* p = &px_[(static_cast<std::size_t>(fy) * w_ + fx) * 4];
            double a = p[3];
            Uint32 out = 0;
            if (a > 0) {
                // Straight colour from premultiplied.
                out = (byte(a) << 24) | (byte(p[0] / a) << 16) | (byte(p[1] / a) << 8) | byte(p[2] / a);
                // An alpha too small to round up to 1 of 255 would leave colour in an invisible
                // pixel, so the whole pixel becomes 0.
                if (byte(a) == 0) out = 0;
            }
            row[tx] = out;
        }
    }
    SDL_UnlockSurface(target);
}

}  // namespace artgen
