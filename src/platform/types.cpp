// Names of the event phases as the game's scripts know them.

#include "platform/types.h"

namespace pf {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

const char* phaseName(SpritePhase phase) {
    switch (phase) {
        case SpritePhase::Began: return "began";
        case SpritePhase::Next: return "next";
        case SpritePhase::Ended: return "ended";
    }
    return "";
}

}  // namespace pf
