#pragma once
// The two animation registries: athlete records for Character sprites, and the game registry that
// builds a free-standing sprite per key for everything else.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/animationRecords.h"
#include "shell/sheetData.h"

namespace shell {

// " (960x640)" when scaleFactor is above 1.5, else empty.
std::string resolutionSuffix(double scaleFactor);

// The image sheet and the sequence a record makes at a resolution.
struct SpriteParts {
    std::shared_ptr<const pf::ImageSheet> sheet;
    pf::Sequence sequence;
};

// The sheet image cut by the record's frames, shared by every sprite of the record at that resolution;
// the sequence's start and count are kept within the picked frames. No value (one log line) when the
// sheet is missing or the record picks no frame of it.
std::optional<SpriteParts> buildSpriteParts(pf::Platform& platform, SheetLibrary& sheets,
                                            const AnimationRecord& record, const std::string& suffix);

// Builds a sprite from a record with a resolution suffix (not yet inserted, not playing), halved at high
// resolution. A missing sheet builds nothing (nullptr) and logs one line.
pf::SpritePtr buildSprite(pf::Platform& platform, SheetLibrary& sheets, const AnimationRecord& record,
                          const std::string& suffix);

class CharAnimations {
public:
    CharAnimations();
    // The key's record, or nullptr for a key the registry does not hold.
    const AnimationRecord* getAnimation(const std::string& key) const;
    const RecordTable& records() const { return records_; }

private:
    RecordTable records_;
};

class GameAnimations {
public:
    // Fixes the registry's resolution suffix from scaleFactor now.
    GameAnimations(pf::Platform& platform, SheetLibrary& sheets, double scaleFactor);
    // A new sprite for the key; nullptr and one log line for a key without a record.
    pf::SpritePtr getAnimation(const std::string& key) const;
    // A new still sprite whose frame n is the first picture of the n-th key, so that it changes between
    // them by setFrame (a clock digit); the keys must draw on one sheet. nullptr and one log line when a
    // key has no record, the keys draw on different sheets or the sheet lacks a picture.
    pf::SpritePtr getFrames(const std::vector<std::string>& keys) const;
    const AnimationRecord* record(const std::string& key) const;
    const RecordTable& records() const { return records_; }
    const std::string& suffix() const { return suffix_; }

private:
    pf::Platform& platform_;
    SheetLibrary& sheets_;
    RecordTable records_;
    std::string suffix_;
};

}  // namespace shell
