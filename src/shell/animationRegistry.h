#pragma once
// The two animation registries: athlete records for Character sprites, and the game registry that
// builds a free-standing sprite per key for everything else.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/blockRecycler.h"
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

// Sprites of a registry's records at one resolution: the image sheets and sequences of the registry's records
// are built ahead (prepare), any other record's with its first sprite, and kept for every sprite after, which
// comes from recycled memory, so that sprites made again and again (a flash per touch, a runner's change of
// animation) need nothing new, not even the first time a record is used in play.
class RecordSprites {
public:
    RecordSprites(pf::Platform& platform, SheetLibrary& sheets, std::string suffix);
    RecordSprites(const RecordSprites&) = delete;
    RecordSprites& operator=(const RecordSprites&) = delete;

    // Builds and keeps the parts of every record of the table that can be built, saying nothing: a record that
    // cannot be built keeps nothing, and logs when a sprite of it is asked for, as without this.
    void prepare(const RecordTable& records);
    // A new sprite of a record that lives as long as this maker (not inserted, not playing, unscaled); nullptr
    // and one log line, every time, when it cannot be built.
    pf::SpritePtr make(const AnimationRecord& record);
    // Announces the record's sheet to the platform as a picture of the scene being built, which will make
    // sprites of the record only in play; nothing for a record whose parts are not kept (cannot be built).
    void hold(const AnimationRecord& record) const;
    // Whether the record's parts are built and kept, so that its next sprite needs nothing new but its memory.
    bool keeps(const AnimationRecord& record) const { return kept_.count(&record) != 0; }
    // Whether these sprites are made for the platform, the sheets and the resolution suffix.
    bool serves(const pf::Platform& platform, const SheetLibrary& sheets, const std::string& suffix) const;

private:
    // A record's built parts.
    struct Kept {
        std::shared_ptr<const pf::ImageSheet> sheet;
        std::shared_ptr<const pf::Sequence> sequence;
    };

    using KeptParts = std::map<const AnimationRecord*, Kept>;

    // Keeps a record's built parts, its sequence shared by all its sprites.
    KeptParts::iterator keep(const AnimationRecord& record, SpriteParts parts);

    pf::Platform& platform_;
    SheetLibrary& sheets_;
    std::string suffix_;
    KeptParts kept_;
    std::shared_ptr<pf::BlockRecycler> memory_;
};

class CharAnimations {
public:
    CharAnimations();
    // The key's record, or nullptr for a key the registry does not hold.
    const AnimationRecord* getAnimation(const std::string& key) const;
    const RecordTable& records() const { return records_; }
    // The maker of this registry's sprites for a platform, its sheets and a resolution suffix, made and prepared
    // for every record on first use.
    RecordSprites& sprites(pf::Platform& platform, SheetLibrary& sheets, const std::string& suffix) const;

private:
    RecordTable records_;
    mutable std::vector<std::unique_ptr<RecordSprites>> sprites_;
};

class GameAnimations {
public:
    // Fixes the registry's resolution suffix from scaleFactor now.
    GameAnimations(pf::Platform& platform, SheetLibrary& sheets, double scaleFactor);
    // A new sprite for the key; nullptr and one log line for a key without a record.
    pf::SpritePtr getAnimation(const std::string& key) const;
    // Announces to the platform, while a scene is built, the sheet of the key's sprites that the scene will
    // make only in play, so that it loads with the scene's pictures; nothing for a key without a record.
    void holdAnimation(const std::string& key) const;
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
    mutable RecordSprites sprites_;
};

}  // namespace shell
