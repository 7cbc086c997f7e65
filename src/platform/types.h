#pragma once
// Plain value types shared by the whole platform layer: colours, rectangles, sheet frames and events.

#include <memory>
#include <string>

namespace pf {

class DisplayObject;
class Sprite;

// A colour on the 0 to 255 scale, alpha 0 to 1.
struct Color {
    int r = 255;
    int g = 255;
    int b = 255;
    double a = 1.0;
};

// A whole-pixel rectangle of a sheet frame.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct IntSize {
    int width = 0;
    int height = 0;
};

// One frame of an image sheet: where its pixels lie in the sheet image and how they sit in the box.
struct Frame {
    std::string name{};
    IntRect spriteColorRect{};
    IntRect textureRect{};
    IntSize spriteSourceSize{};
    bool spriteTrimmed = false;
    bool textureRotated = false;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Text of a phase as the game's scripts know it ("began", "moved", "ended", "cancelled").
const char* phaseName(TouchPhase phase);

// A touch as delivered to listeners: content coordinates, the time stamp of the input in ms.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    double xStart = 0;
    double yStart = 0;
    double time = 0;
    int id = 0;
    DisplayObject* target = nullptr;  // the object whose listener is being called
};

// Frame listeners get the frame's time stamp in ms (frame k of the headless clock: k * 1000 / 30).
struct FrameEvent {
    double time = 0;
    int frame = 0;
};

// Timer ticks: how many ticks this timer has delivered so far (1 on the first), and the frame's time.
struct TimerEvent {
    int count = 0;
    double time = 0;
};

enum class SpritePhase { Began, Next, Ended };

// Text of a sprite event phase as the game's scripts know it ("began", "next", "ended").
const char* phaseName(SpritePhase phase);

// "sprite" events: "began" when a sequence starts, one "next" per new frame, "ended" after the last pass.
struct SpriteEvent {
    SpritePhase phase = SpritePhase::Began;
    int frame = 1;  // 1-based frame of the sequence shown after this event
    Sprite* target = nullptr;
};

// Application events of the device ("applicationStart", "applicationResume", ...).
struct SystemEvent {
    std::string type{};
};

// Key events: phase "down" or "up", key name such as "back".
struct KeyEvent {
    std::string phase{};
    std::string keyName{};
};

}  // namespace pf
