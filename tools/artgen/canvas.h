#pragma once
// A picture being drawn: colour in floating point, flat shapes with smooth edges and outlines, text from
// one TrueType font, written out as a PNG. Shapes are given in design units (the game's points); the
// canvas turns them into pixels by its scale and the current transform.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

// A colour with straight alpha, each channel 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

// A colour from 0 to 255 channels and an alpha from 0 to 1.
Color rgb(int r, int g, int b, double a = 1.0);
// The colour t of the way from a to b.
Color mix(const Color& a, const Color& b, double t);
// The colour moved a share f towards black.
Color darker(const Color& c, double f);
// The colour moved a share f towards white.
Color lighter(const Color& c, double f);
// The colour with another alpha.
Color withAlpha(Color c, double a);

struct Point {
    double x = 0, y = 0;
};

// An affine map of design points: x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The mean length one unit takes.
    double scale() const { return std::sqrt(std::abs(a * d - b * c)); }
    // This map followed by `outer`.
    Transform then(const Transform& outer) const;
    static Transform translate(double x, double y);
    // Turns by degrees, clockwise on the screen.
    static Transform rotate(double degrees);
    static Transform scaled(double sx, double sy);
};

// A line drawn around a shape, outside its edge, `width` design units wide.
struct Stroke {
    Color color{};
    double width = 0;
};

// One TrueType font at the sizes asked for; shared by the canvases of one thread.
class Fonts {
public:
    explicit Fonts(std::filesystem::path file);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The font at a pixel size with an outline of `outline` pixels; null when the file does not open.
    TTF_Font* font(int pixelSize, int outline);

private:
    std::filesystem::path file_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

class Canvas {
public:
    // A transparent canvas of width by height pixels, `scale` pixels to the design unit.
    Canvas(int width, int height, double scale, Fonts* fonts);

    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }
    // The canvas in design units.
    double width() const { return w_ / scale_; }
    double height() const { return h_ / scale_; }
    double scale() const { return scale_; }

    // The map of design points on top of the pixel scale; identity at first.
    void setTransform(const Transform& t) { design_ = t; }
    const Transform& transform() const { return design_; }
    // Limits drawing to a rectangle of design units (at the pixel scale, ignoring the transform).
    void setClip(double x, double y, double w, double h);
    void clearClip();

    void rect(double x, double y, double w, double h, Color fill, Stroke stroke = {});
    void roundRect(double x, double y, double w, double h, double radius, Color fill, Stroke stroke = {});
    void circle(Point centre, double radius, Color fill, Stroke stroke = {});
    // A thick line with round ends.
    void capsule(Point a, Point b, double radius, Color fill, Stroke stroke = {});
    void polygon(const std::vector<Point>& points, Color fill, Stroke stroke = {});
    // A rectangle whose colour at each place comes from `paint(u, v)`, u and v running 0 to 1 across it.
    void shade(double x, double y, double w, double h, const std::function<Color(double u, double v)>& paint);
    // A line of text centred on a point, `size` design units high, shrunk to `maxWidth` when it is wider.
    void text(const std::string& line, Point centre, double size, Color fill, Stroke stroke = {},
              double maxWidth = 0);

    // The pixels as a new straight-alpha ARGB8888 surface.
    SDL_Surface* surface() const;
    // Copies w by h pixels from (sx, sy) into a surface at (dx, dy).
    void copyTo(SDL_Surface* target, int sx, int sy, int w, int h, int dx, int dy) const;

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    // The pixel box around pixel-space corners, grown by `grow` pixels and cut to the canvas and clip.
    Box pixelBox(double minX, double minY, double maxX, double maxY, double grow) const;
    // Fills the pixels of a box by a signed distance (pixels, negative inside), with its outline.
    void shape(const Box& box, const std::function<double(double, double)>& distance, Color fill, Stroke stroke);
    // Lays a colour over one pixel with a coverage from 0 to 1.
    void blend(int x, int y, const Color& c, double coverage);
    // The full map from design units to pixels.
    Transform toPixels() const;
    // Lays a rendered text's alpha over the canvas in a colour, its top left corner at (left, top).
    void stamp(SDL_Surface* glyphs, double left, double top, const Color& c);

    int w_, h_;
    double scale_;
    Fonts* fonts_;
    Transform design_;
    Box clip_;
    std::vector<float> px_;  // premultiplied r, g, b, a per pixel
};

}  // namespace artgen
