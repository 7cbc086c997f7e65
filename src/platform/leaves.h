#pragma once
// The leaves of the display list: pictures, rectangles and texts.

#include <memory>
#include <string>

#include "platform/displayObject.h"
#include "platform/textMeasure.h"
#include "platform/types.h"

namespace pf {

// A picture file shown at a logical size; its " (960x640)" twin is used on dense screens.
class Image : public DisplayObject {
public:
    // Makes an image of a file shown at a logical size.
    static std::shared_ptr<Image> create(std::string file, double width, double height);

    DisplayKind kind() const override { return DisplayKind::Image; }
    double width() const override { return width_; }
    double height() const override { return height_; }
    const std::string& file() const { return file_; }

protected:
    Image(std::string file, double width, double height);

private:
    std::string file_;
    double width_;
    double height_;
};

// A filled rectangle with an optional stroke centred on its edge.
class Rect : public DisplayObject {
public:
    // Makes a filled rectangle.
    static std::shared_ptr<Rect> create(double width, double height);

    DisplayKind kind() const override { return DisplayKind::Rect; }
    double width() const override { return width_; }
    double height() const override { return height_; }

    Color fill{255, 255, 255, 1.0};
    Color stroke{0, 0, 0, 0.0};
    double strokeWidth = 0;

protected:
    Rect(double width, double height);

private:
    double width_;
    double height_;
};

// A text in one font, size and colour, wrapped to a width when one is given; its box is what its measure
// says.
class Text : public DisplayObject {
public:
    // Makes a text measured by the backend's measure.
    static std::shared_ptr<Text> create(std::string text, std::string font, double size, double wrapWidth,
                                        TextMeasure measure);

    DisplayKind kind() const override { return DisplayKind::Text; }
    double width() const override { return width_; }
    double height() const override { return height_; }

    const std::string& text() const { return text_; }
    // Changes the text and its box.
    void setText(std::string text);
    const std::string& font() const { return font_; }
    double size() const { return size_; }
    double wrapWidth() const { return wrapWidth_; }

    Color color{255, 255, 255, 1.0};

protected:
    Text(std::string text, std::string font, double size, double wrapWidth, TextMeasure measure);

private:
    // Measures the box of the current text.
    void remeasure();
    std::string text_;
    std::string font_;
    double size_;
    double wrapWidth_;
    TextMeasure measure_;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace pf
