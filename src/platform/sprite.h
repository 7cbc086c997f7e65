#pragma once
// Sprites: animated pictures cut from an image sheet, and the sequences they play.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/blockRecycler.h"
#include "platform/displayObject.h"
#include "platform/inlineFunction.h"
#include "platform/listeners.h"
#include "platform/types.h"

namespace pf {

// One image cut into frames.
struct ImageSheet {
    std::string file{};  // the sheet image, as asked for (no automatic twin: sheets pick their own file)
    std::vector<Frame> frames{};
};

// How a sprite walks through its sheet's frames.
struct Sequence {
    std::string name{};
    int start = 1;                // 1-based first frame within the sheet's frames
    int count = 1;                // frames in the sequence (never more than the sheet holds from start)
    std::optional<double> time{};  // ms for one pass; absent: one frame per display frame
    int loopCount = 1;            // passes; 0 endless
};

// An animated picture cut from an image sheet. Its box is the source size of its current frame,
// centred on the reference point unless that is moved.
class Sprite : public DisplayObject {
public:
    // Room for a guarded callback that captures a few values, such as a std::function and a flag.
    using SpriteListener = InlineFunction<void(const SpriteEvent&), 64>;

    // Makes a sprite showing the first frame of its sequence, not playing.
    static std::shared_ptr<Sprite> create(std::shared_ptr<const ImageSheet> sheet, Sequence sequence);
    // The same over a sequence shared by many sprites of one sheet, in memory handed out by `memory`, so that
    // sprites made again and again need the heap only while their number grows.
    static std::shared_ptr<Sprite> create(std::shared_ptr<const ImageSheet> sheet,
                                          std::shared_ptr<const Sequence> sequence,
                                          const std::shared_ptr<BlockRecycler>& memory);
    // Gives `memory` blocks for `count` sprites made by the call above all at once (while a game starts), so that
    // as many can live later without the heap.
    static void warmUp(const std::shared_ptr<BlockRecycler>& memory, std::size_t count);

    DisplayKind kind() const override { return DisplayKind::Sprite; }
    // The current frame's box width.
    double width() const override;
    // The current frame's box height.
    double height() const override;

    // Starts the sequence, or resumes it on the frame shown after pause() or setFrame(); either way
    // "began" comes with the next sprite step. After the last pass it starts again from frame 1.
    // Calling it while playing changes nothing.
    void play();
    // Stops the animation on the frame it shows.
    void pause();
    // Shows frame n (1-based within the sequence) and stops the animation where it is; a later play() goes
    // on from there.
    void setFrame(int n);
    int frame() const { return frame_; }
    bool isPlaying() const { return playing_; }
    const Sequence& sequence() const { return *sequence_; }
    const ImageSheet& sheet() const { return *sheet_; }
    // The sheet frame shown now.
    const Frame* currentFrame() const;

    // Adds a "sprite" listener; a removed sprite takes none.
    ListenerId addSpriteListener(SpriteListener listener);

    // Advances to the frame time `now` and reports the events of this step, in order (platform use):
    // "began" on the first step after play(), one "next" per frame boundary passed, "ended" in the step
    // that reaches the end of the last pass.
    void step(double now, std::vector<SpriteEvent>& out);
    // Calls the "sprite" listeners with one event.
    void dispatchSprite(const SpriteEvent& event);

protected:
    // Keeps the sequence within the frames the sheet holds.
    Sprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence);
    // Shares the sequence when it keeps within the sheet's frames already, else keeps a copy that does.
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::shared_ptr<const Sequence> sequence);
    // Drops the touch and "sprite" listeners.
    void dropListeners() override;

private:
    // Keeps a sequence's start, count and loop count within the sheet's frames.
    void keepWithinSheet(int& start, int& count, int& loopCount) const;

    std::shared_ptr<const ImageSheet> sheet_;
    Sequence ownSequence_;
    std::shared_ptr<const Sequence> sharedSequence_;
    const Sequence* sequence_ = &ownSequence_;  // the shared sequence, or the own one
    int frame_ = 1;
    bool playing_ = false;
    bool beganPending_ = false;
    double startTime_ = 0;   // time of the sequence's first frame in the current run
    int framesShown_ = 0;    // frames shown since startTime_
    bool ended_ = false;     // the last pass is over; play() starts again from frame 1
    // Length of one frame of the sequence in ms: the pass time shared out over the frames, or one display
    // frame without a time.
    double frameLength() const;
    ListenerList<SpriteListener> spriteListeners_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace pf
