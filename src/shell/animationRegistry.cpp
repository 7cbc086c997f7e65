#include "shell/animationRegistry.h"

#include <algorithm>

#include "shell/artNames.h"

namespace shell {

namespace {

constexpr double kHighResolutionAbove = 1.5;

// The record of a key in a table, or nullptr.
const AnimationRecord* findRecord(const RecordTable& records, const std::string& key) {
    auto found = records.find(key);
    return found == records.end() ? nullptr : &found->second;
}

}  // namespace

// The sheets' resolution suffix for a scale factor.
std::string resolutionSuffix(double scaleFactor) {
    return scaleFactor > kHighResolutionAbove ? kImageTwinSuffix : "";
}

// The picked frames of the record's sheet, cut from its image, with a sequence over them.
std::optional<SpriteParts> buildSpriteParts(pf::Platform& platform, SheetLibrary& sheets,
                                            const AnimationRecord& record, const std::string& suffix) {
    std::shared_ptr<const pf::ImageSheet> sheet =
        sheets.imageSheet(record.name + suffix, record.imageSheet + suffix + ".png", record.frames);
    if (!sheet) return std::nullopt;
    if (sheet->frames.empty()) {
        platform.log().line("sprites: \"" + record.name + suffix + "\" has none of the frames the record picks");
        return std::nullopt;
    }
    const int frameCount = static_cast<int>(sheet->frames.size());
    pf::Sequence sequence;
    sequence.name = record.name;
    sequence.start = std::clamp(record.start, 1, frameCount);
    sequence.count = std::clamp(record.count, 1, frameCount - sequence.start + 1);
    sequence.time = record.time;
    sequence.loopCount = record.loopCount;
    return SpriteParts{std::move(sheet), std::move(sequence)};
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

// One sprite over the first pictures of the keys, in their order, at the registry's resolution.
pf::SpritePtr GameAnimations::getFrames(const std::vector<std::string>& keys) const {
    AnimationRecord figures;
    for (const std::string& key : keys) {
        const AnimationRecord* found = record(key);
        if (!found) {
            platform_.log().line("sprites: no game animation \"" + key + "\"");
            return nullptr;
        }
        if (figures.frames.empty()) {
            figures.name = found->name;
            figures.imageSheet = found->imageSheet;
        } else if (found->name != figures.name || found->imageSheet != figures.imageSheet) {
            platform_.log().line("sprites: \"" + key + "\" draws on another sheet than \"" + keys.front() + "\"");
            return nullptr;
        }
        const int start = std::max(found->start, 1);
        const bool picks = !found->frames.empty() && start <= static_cast<int>(found->frames.size());
        figures.frames.push_back(picks ? found->frames[start - 1] : start);
    }
    figures.count = static_cast<int>(figures.frames.size());
    pf::SpritePtr sprite = buildSprite(platform_, sheets_, figures, suffix_);
    if (sprite && static_cast<int>(sprite->sheet().frames.size()) != figures.count) {
        platform_.log().line("sprites: \"" + figures.name + suffix_ + "\" lacks a picture of \"" + keys.front() + "\" to \"" +
                             keys.back() + "\"");
        return nullptr;
    }
    return sprite;
}

// The record of a game key, or nullptr.
const AnimationRecord* GameAnimations::record(const std::string& key) const {
    return findRecord(records_, key);
}

}  // namespace shell
