#pragma once
// What a scene being built will show besides its display tree: the objects made for it (their pictures and
// masks, and those of what they hold, count even when they are put on the stage only in play) and the
// picture files it announced (the sheet of an animation it makes only in play). Noted from the start of a
// scene's build until it is built, and kept until the next build starts; only the window's renderer reads
// them, to load those pictures with the scene's.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/displayObject.h"

namespace pf {

class SceneHold {
public:
    // Forgets the last scene's notes and notes what is made from now on.
    void begin() {
        building_ = true;
        objects_.clear();
        pictures_.clear();
    }
    // Stops noting, and forgets the objects noted that are gone already (made and dropped while building).
    void end() {
        building_ = false;
        std::erase_if(objects_, [](const std::weak_ptr<const DisplayObject>& object) { return object.expired(); });
    }
    // Notes an object made while a scene is built; nothing otherwise.
    void note(const std::shared_ptr<const DisplayObject>& object) {
        if (building_ && object) objects_.push_back(object);
    }
    // Notes a picture file (drawn as named, as a sprite sheet's) while a scene is built; nothing otherwise.
    void notePicture(const std::string& file) {
        if (building_ && std::find(pictures_.begin(), pictures_.end(), file) == pictures_.end()) pictures_.push_back(file);
    }
    // The objects made while the last scene was built, those still alive.
    const std::vector<std::weak_ptr<const DisplayObject>>& objects() const { return objects_; }
    // The picture files the last scene announced while it was built.
    const std::vector<std::string>& pictures() const { return pictures_; }

private:
    bool building_ = false;
    std::vector<std::weak_ptr<const DisplayObject>> objects_;
    std::vector<std::string> pictures_;
};

}  // namespace pf
