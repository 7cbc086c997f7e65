/*
 * Turns animation records into sprites at one of two resolutions. A record's sheet is cut to its
 * picked frames and paired with a sequence, and RecordSprites keeps that pair under the record's
 * address, so that later sprites share it. Both registries fill their table first and prepare the
 * sprites from it afterwards, since the kept parts point at the table's entries. Athlete sprites
 * leave here unscaled, while sprites of the game registry are halved when the suffix asks for it.
 */
#include "shell/animationRegistry.h"

#include <algorithm>

#include "shell/artNames.h"

namespace shell {

namespace {

// The comparison is strict: a scale factor of exactly 1.5 still gets the plain sheets, 1.51 the
// large ones.
constexpr double kHighResolutionAbove = 1.5;

// The record of a key in a table, or nullptr.
const AnimationRecord* findRecord(const RecordTable& records, const std::string& key) {
    auto found = records.find(key);
    return found == records.end() ? nullptr : &found->second;
}

// Halves a sprite made from a high-resolution sheet (any suffix), so that it shows at its logical size.
void halveAtHighResolution(pf::Sprite& sprite, const std::string& suffix) {
    if (suffix.empty()) return;
    sprite.xScale = 0.5;
    sprite.yScale = 0.5;
}

// The parts of buildSpriteParts, telling `log` why there are none when there is a log; without one the sheets
// are cut ahead of use and say nothing either.
std::optional<SpriteParts> cutParts(SheetLibrary& sheets, const AnimationRecord& record, const std::string& suffix,
                                    pf::Log* log) {
    // Sheet data and sheet image carry the same suffix, so the frame rectangles fit the pixels
    // they cut.
    const std::string name = record.name + suffix;
    const std::string file = record.imageSheet + suffix + ".png";
    std::shared_ptr<const pf::ImageSheet> sheet =
        log ? sheets.imageSheet(name, file, record.frames) : sheets.cutAhead(name, file, record.frames);
    if (!sheet) return std::nullopt;
    // This has to come before the clamps below: with no frames their upper bound would be 0, under
    // the lower bound 1, which std::clamp does not allow.
    if (sheet->frames.empty()) {
        if (log) log->line("sprites: \"" + name + "\" has none of the frames the record picks");
        return std::nullopt;
    }
    const int frameCount = static_cast<int>(sheet->frames.size());
    pf::Sequence sequence;
    sequence.name = record.name;
    // start and count are positions within the picked frames. With five frames, start 7 and count
    // 3 become start 5 and count 1, as 5 - 5 + 1 leaves room for a single frame.
    sequence.start = std::clamp(record.start, 1, frameCount);
    sequence.count = std::clamp(record.count, 1, frameCount - sequence.start + 1);
    sequence.time = record.time;
    sequence.loopCount = record.loopCount;
    return SpriteParts{std::move(sheet), std::move(sequence)};
}

}  // namespace

std::string resolutionSuffix(double scaleFactor) {
    return scaleFactor > kHighResolutionAbove ? kImageTwinSuffix : "";
}

std::optional<SpriteParts> buildSpriteParts(pf::Platform& platform, SheetLibrary& sheets,
                                            const AnimationRecord& record, const std::string& suffix) {
    return cutParts(sheets, record, suffix, &platform.log());
}

pf::SpritePtr buildSprite(pf::Platform& platform, SheetLibrary& sheets, const AnimationRecord& record,
                          const std::string& suffix) {
    std::optional<SpriteParts> parts = buildSpriteParts(platform, sheets, record, suffix);
    if (!parts) return nullptr;
    // The parts are built anew on each call and nothing is kept by the record's address, so the
    // record may be a temporary, as in getFrames.
    pf::SpritePtr sprite = platform.newSprite(parts->sheet, parts->sequence);
    halveAtHighResolution(*sprite, suffix);
    return sprite;
}

// Sprites of records that live at once before their memory needs the heap (the busiest scene, the crawl
// with its marks, holds about 220).
constexpr std::size_t kSpritesKept = 256;

// Sprites of records at one resolution suffix, none built yet.
RecordSprites::RecordSprites(pf::Platform& platform, SheetLibrary& sheets, std::string suffix)
    : platform_(platform),
      sheets_(sheets),
      suffix_(std::move(suffix)),
      memory_(std::make_shared<pf::BlockRecycler>()) {
    // Sets memory aside for kSpritesKept sprites up front, before the first one is made.
    pf::Sprite::warmUp(memory_, kSpritesKept);
}

void RecordSprites::prepare(const RecordTable& records) {
    for (const auto& [key, record] : records) {
        // Records already kept are skipped, so preparing a table again builds just what is still
        // lacking.
        if (keeps(record)) continue;
        // The null log keeps cutParts quiet. A record that fails here is tried again, with
        // logging, in make.
        if (std::optional<SpriteParts> parts = cutParts(sheets_, record, suffix_, nullptr)) keep(record, std::move(*parts));
    }
}

pf::SpritePtr RecordSprites::make(const AnimationRecord& record) {
    // The key is the record's address, not its content. A record must therefore stay where it is
    // while this maker lives: another record at the same address would be given the old one's
    // parts. Entries of a std::map keep their address when others are added.
    auto kept = kept_.find(&record);
    if (kept == kept_.end()) {
        std::optional<SpriteParts> parts = buildSpriteParts(platform_, sheets_, record, suffix_);
        if (!parts) return nullptr;
        kept = keep(record, std::move(*parts));
    }
    // Sheet and sequence are shared with the record's other sprites. The scale is left to the
    // caller: GameAnimations halves the sprite, CharSprite sets scale and reference point
    // together.
    pf::SpritePtr sprite = pf::Sprite::create(kept->second.sheet, kept->second.sequence, memory_);
    // The sprite was not made through platform_.newSprite, so the platform is told about it here.
    platform_.noteSceneObject(sprite);
    return sprite;
}

void RecordSprites::hold(const AnimationRecord& record) const {
    auto kept = kept_.find(&record);
    // This looks up kept parts without building any, so it has an effect only after prepare or
    // make has succeeded for the record.
    if (kept != kept_.end()) platform_.holdPicture(kept->second.sheet->file);
}

RecordSprites::KeptParts::iterator RecordSprites::keep(const AnimationRecord& record, SpriteParts parts) {
    // The sequence moves into shared const storage, so a new sprite takes a pointer to it instead
    // of a copy.
    return kept_
        .emplace(&record, Kept{std::move(parts.sheet), std::make_shared<const pf::Sequence>(std::move(parts.sequence))})
        .first;
}

bool RecordSprites::serves(const pf::Platform& platform, const SheetLibrary& sheets, const std::string& suffix) const {
    // Platform and sheets are compared by identity, the suffix by its text.
    return &platform == &platform_ && &sheets == &sheets_ && suffix == suffix_;
}

// Fills the athlete registry; the fixed start-sequence records come last and win.
CharAnimations::CharAnimations() {
    addSheetAthleteRecords(records_);
    addFixedAthleteRecords(records_);
}

const AnimationRecord* CharAnimations::getAnimation(const std::string& key) const {
    return findRecord(records_, key);
}

RecordSprites& CharAnimations::sprites(pf::Platform& platform, SheetLibrary& sheets, const std::string& suffix) const {
    // A linear search is enough, as there is one maker per combination of platform, sheets and
    // suffix asked for so far.
    for (const auto& made : sprites_) {
        if (made->serves(platform, sheets, suffix)) return *made;
    }
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    RecordSprites& made = *sprites_.emplace_back(std::make_unique<RecordSprites>(platform, sheets, suffix));
    // Cuts the sheets of the whole table at once, which makes the first call for a combination the
    // expensive one.
    made.prepare(records_);
    return made;
}

GameAnimations::GameAnimations(pf::Platform& platform, SheetLibrary& sheets, double scaleFactor)
    : platform_(platform),
      sheets_(sheets),
      suffix_(resolutionSuffix(scaleFactor)),
      sprites_(platform, sheets, suffix_) {
    addSheetGameRecords(records_);
    addFixedGameRecords(records_);
    // Runs after both fills, because the parts are kept by the address of entries in records_ and
    // a record added later would not be prepared.
    sprites_.prepare(records_);
}

pf::SpritePtr GameAnimations::getAnimation(const std::string& key) const {
    const AnimationRecord* found = record(key);
    if (!found) {
        platform_.log().line("sprites: no game animation \"" + key + "\"");
        return nullptr;
    }
    pf::SpritePtr sprite = sprites_.make(*found);
    if (sprite) halveAtHighResolution(*sprite, suffix_);
    return sprite;
}

void GameAnimations::holdAnimation(const std::string& key) const {
    if (const AnimationRecord* found = record(key)) sprites_.hold(*found);
}

pf::SpritePtr GameAnimations::getFrames(const std::vector<std::string>& keys) const {
    // Collects one picture per key into a temporary record, which is then built like any other.
    AnimationRecord figures;
    for (const std::string& key : keys) {
        const AnimationRecord* found = record(key);
        if (!found) {
            platform_.log().line("sprites: no game animation \"" + key + "\"");
            return nullptr;
        }
        // The list is empty only for the first key, which sets the sheet that the later keys have
        // to match.
        if (figures.frames.empty()) {
            figures.name = found->name;
            figures.imageSheet = found->imageSheet;
        } else if (found->name != figures.name || found->imageSheet != figures.imageSheet) {
            platform_.log().line("sprites: \"" + key + "\" draws on another sheet than \"" + keys.front() + "\"");
            return nullptr;
        }
        // Finds the sheet position of the key's first picture. Frames {5, 6, 7} with start 2 give
        // frames[1] = 6. With an empty list, meaning all frames, or a start past its end, start
        // itself is the position.
        const int start = std::max(found->start, 1);
        const bool picks = !found->frames.empty() && start <= static_cast<int>(found->frames.size());
        figures.frames.push_back(picks ? found->frames[start - 1] : start);
    }
    figures.count = static_cast<int>(figures.frames.size());
    pf::SpritePtr sprite = buildSprite(platform_, sheets_, figures, suffix_);
    // A sheet may yield fewer pictures than were picked. Frame n would then no longer belong to
    // the n-th key, so the sprite is given up rather than shown with shifted pictures.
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
