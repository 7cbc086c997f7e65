/*
 * Builds the image, rectangle and text leaves behind shared pointers and keeps a text's box in
 * step with its content. Images and rectangles take their size as given, while a text gets its
 * width and height from a measure that runs at construction and again after each change of text.
 */
#include "platform/leaves.h"

#include <utility>

namespace pf {

std::shared_ptr<Image> Image::create(std::string file, double width, double height) {
    // The constructor is protected, so std::make_shared could not reach it; the pointer takes over
    // a plain new instead.
    return std::shared_ptr<Image>(new Image(std::move(file), width, height));
}

Image::Image(std::string file, double width, double height)
    : file_(std::move(file)), width_(width), height_(height) {}

std::shared_ptr<Rect> Rect::create(double width, double height) {
    return std::shared_ptr<Rect>(new Rect(width, height));
}

Rect::Rect(double width, double height) : width_(width), height_(height) {}

std::shared_ptr<Text> Text::create(std::string text, std::string font, double size, double wrapWidth,
                                   TextMeasure measure) {
    return std::shared_ptr<Text>(new Text(std::move(text), std::move(font), size, wrapWidth, std::move(measure)));
}

Text::Text(std::string text, std::string font, double size, double wrapWidth, TextMeasure measure)
    : text_(std::move(text)), font_(std::move(font)), size_(size), wrapWidth_(wrapWidth), measure_(std::move(measure)) {
    remeasure();
}

void Text::setText(std::string text) {
    text_ = std::move(text);
    remeasure();
}

void Text::remeasure() {
    // Calling an empty std::function throws, so the estimating measure is stored in its place and
    // serves later calls too.
    if (!measure_) measure_ = estimatingTextMeasure();
    measure_(text_, font_, size_, wrapWidth_, width_, height_);
}

}  // namespace pf
