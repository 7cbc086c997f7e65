#include "shell/animationRegistry.h"

#include <algorithm>

namespace shell {

namespace {

constexpr double kHighResolutionAbove = 1.5;
constexpr const char* kHighResolutionSuffix = " (960x640)";

// The record of a key in a table, or nullptr.
const AnimationRecord* findRecord(const RecordTable& records, const std::string& key) {
    auto found = records.find(key);
    return found == records.end() ? nullptr : &found->second;
}

}  // namespace

// The sheets' resolution suffix for a scale factor.
std::string resolutionSuffix(double scaleFactor) {
    return scaleFactor > kHighResolutionAbove ? kHighResolutionSuffix : "";
}

// The picked frames of the record's sheet, cut from its image, with a sequence over them.
std::optional<SpriteParts> buildSpriteParts(pf::Platform& platform, SheetLibrary& sheets,
                                            const AnimationRecord& record, const std::string& suffix) {
    std::optional<std::vector<pf::Frame>> all = sheets.getSpriteSheetData(record.name + suffix);
    if (!all) return std::nullopt;
    std::vector<pf::Frame> picked;
    if (record.frames.empty()) {
        picked = std::move(*all);
    } else {
        for (int position : record.frames) {
            if (position >= 1 && position <= static_cast<int>(all->size())) picked.push_back((*all)[position - 1]);
        }
    }
    if (picked.empty()) {
        platform.log().line("sprites: \"" + record.name + suffix + "\" has none of the frames the record picks");
        return std::nullopt;
    }
    const int frameCount = static_cast<int>(picked.size());
    pf::Sequence sequence;
    sequence.name = record.name;
    sequence.start = std::clamp(record.start, 1, frameCount);
    sequence.count = std::clamp(record.count, 1, frameCount - sequence.start + 1);
    sequence.time = record.time;
    sequence.loopCount = record.loopCount;
    return SpriteParts{platform.newImageSheet(record.imageSheet + suffix + ".png", std::move(picked)),
                       std::move(sequence)};
}

// A free-standing sprite of the record, at half scale when it comes from a high-resolution sheet.
pf::SpritePtr buildSprite(pf::Platform& platform, SheetLibrary& sheets, const AnimationRecord& record,
                          const std::string& suffix) {
    std::optional<SpriteParts> parts = buildSpriteParts(platform, sheets, record, suffix);
    if (!parts) return nullptr;
    pf::SpritePtr sprite = platform.newSprite(parts->sheet, parts->sequence);
    if (!suffix.empty()) {
        sprite->xScale = 0.5;
        sprite->yScale = 0.5;
    }
    return sprite;
}

// Fills the athlete registry; the fixed start-sequence records come last and win.
CharAnimations::CharAnimations() {
    addSheetAthleteRecords(records_);
    addFixedAthleteRecords(records_);
}

// The record of an athlete key, or nullptr.
const AnimationRecord* CharAnimations::getAnimation(const std::string& key) const {
    return findRecord(records_, key);
}

// Fills the game registry (the fixed records win) and fixes its resolution from scaleFactor now.
GameAnimations::GameAnimations(pf::Platform& platform, SheetLibrary& sheets, double scaleFactor)
    : platform_(platform), sheets_(sheets), suffix_(resolutionSuffix(scaleFactor)) {
    addSheetGameRecords(records_);
    addFixedGameRecords(records_);
}

// A new sprite for the key at the registry's resolution; nullptr and a log line for an unknown key.
pf::SpritePtr GameAnimations::getAnimation(const std::string& key) const {
    const AnimationRecord* found = record(key);
    if (!found) {
        platform_.log().line("sprites: no game animation \"" + key + "\"");
        return nullptr;
    }
    return buildSprite(platform_, sheets_, *found, suffix_);
}

// The record of a game key, or nullptr.
const AnimationRecord* GameAnimations::record(const std::string& key) const {
    return findRecord(records_, key);
}

}  // namespace shell
