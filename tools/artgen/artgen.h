#pragma once
// Shared vocabulary of the artwork generator: what one painter is asked to draw, the catalogues of
// pictures, sheet frames and sounds, and the colours of the three Themes.

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "shell/artNames.h"

namespace artgen {

using shell::kThemes;
inline const std::string kTwinSuffix = shell::kImageTwinSuffix;

// A rectangle in design units.
struct Area {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    Point centre() const { return {x + w / 2, y + h / 2}; }
};

// What a painter draws: a picture or one sheet frame, by its low-resolution name.
struct Piece {
    std::string name;
    int theme = 0;   // 0 Day, 1 Evening, 2 Night (0 when the name carries no Theme)
    int number = 0;  // the figure the name ends in: frame number, metres, digit, board (0 when none)
    Area box;        // the whole picture, or the frame's box
    Area color;      // where the frame's pixels go inside the box (the whole box for a picture)
};

using Painter = std::function<void(Canvas&, const Piece&)>;

// A picture the game shows by file name, drawn at its size and, with `twin`, at twice it under the
// " (960x640)" name. "{T}" in the name stands for each Theme in turn.
struct PictureEntry {
    std::string name;
    double w = 0, h = 0;
    Painter paint;
    bool twin = true;
};

// The painter of every sheet frame whose name starts with `prefix`, "{T}" in it standing for any Theme; the
// longest prefix that fits a name paints it.
struct FrameEntry {
    std::string prefix;
    Painter paint;
};

// Makes a sound's samples at a sample rate, each -1 to 1.
using Synth = std::function<std::vector<float>(int sampleRate)>;

// A sound file the game plays by name.
struct SoundEntry {
    std::string name;
    Synth make;
};

// Every picture the game shows by file name.
std::vector<PictureEntry> pictureCatalogue();
// A painter for every kind of sheet frame; the sheet data files say which frames there are and where.
std::vector<FrameEntry> frameCatalogue();
// Every sound the game plays.
std::vector<SoundEntry> soundCatalogue();

// The Theme named in a text (0 when none), and the number a frame or picture name ends in.
int themeOf(const std::string& name);
int numberOf(const std::string& name);

// Colours of one Theme.
struct Palette {
    Color skyTop, skyBottom, stand, crowd, wall, track, trackLine, grass, grassDark, water, waterDeep;
    Color shirt, shorts, skin, hair, shoe;
    Color board, boardText;
};
const Palette& palette(int theme);

// Colours every picture shares.
inline const Color kInk = rgb(28, 28, 36);
inline const Color kWhite = rgb(250, 250, 246);
inline const Color kRed = rgb(226, 42, 36);
inline const Color kOrange = rgb(255, 150, 20);
inline const Color kGreen = rgb(40, 200, 70);
inline const Color kGrey = rgb(150, 154, 160);
inline const Color kGold = rgb(245, 196, 40);
inline const Color kSilver = rgb(200, 206, 214);
inline const Color kBronze = rgb(196, 120, 60);

// The outline most pieces get, scaled to a picture of the given height.
Stroke outline(double height);

}  // namespace artgen
