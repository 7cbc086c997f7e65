/*
 * Checks the sheet data files against a fixed catalogue of names, boxes, positions and relations,
 * and returns the breaches as lines of text. loadSheets parses the files into a map keyed by file
 * stem; checkAll compares the names, runs checkFormat on each file, then hands the map and its
 * error list to a Checker that the family functions share. readFrames is the one way from JSON to
 * frames, and the Checker caches its result. A missing or malformed sheet is reported in the first
 * pass and skipped by the family rules. Positions count from 1 in arguments and messages.
 */
#include "sheets/sheetRules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace sheetrules {

namespace {

using Json = nlohmann::ordered_json;

// Index 2 is taken as Night in the family functions, and sheets that hold all Themes store their
// blocks in this order, so block t starts at a multiple of t. Reordering would shift both.
const char* const kThemes[3] = {"(01-Day)", "(02-Evening)", "(03-Night)"};
const std::string kTwin = " (960x640)";
// Must stay below kTwin: both are built at start-up in the order they appear, and this array
// copies that string.
const std::string kResolutions[2] = {"", kTwin};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    // Right and bottom are the first column and row past the rectangle. For {38, 30, 34, 110} the
    // bottom is 30 + 110 = 140, and that is the figure the ground-line rules compare.
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool operator==(const Rect&) const = default;
};

// The colour rectangle places the visible piece inside the frame's box, and the texture rectangle
// places the same piece in the sheet image. Scenes see the first; the packing rules look only at
// the second.
struct Frame {
    std::string name;
    Rect c, t;  // colour and texture rectangles
    int bw = 0, bh = 0;
    bool trimmed = true, rotated = false;
};
using Frames = std::vector<Frame>;

std::string str(const Rect& r) {
    std::ostringstream s;
    s << r.x << "," << r.y << "," << r.w << "," << r.h;
    return s.str();
}

// Pads to two digits, as the frame names do: 7 gives "07" and 12 gives "12".
std::string two(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// Cuts the last four characters, so the name has to end in ".png"; readFrames refuses names that
// do not. "A.png" becomes "A (960x640).png".
std::string twinName(const std::string& png) { return png.substr(0, png.size() - 4) + kTwin + ".png"; }

// Horizontal or vertical distance between two rectangles, the larger; negative when they overlap.
int separation(const Rect& a, const Rect& b) {
    // Takes the larger of the two gaps, not the diagonal. For {2, 2, 10, 10} and {14, 2, 10, 10}
    // the columns are 14 - 12 = 2 apart and the rows -10, so the result is 2. Touching rectangles
    // give 0, and a negative value means they overlap on both axes.
    return std::max(std::max(b.x - a.right(), a.x - b.right()), std::max(b.y - a.bottom(), a.y - b.bottom()));
}

// A name made of the suffix alone does not count as a twin, because there would be no standard
// sheet to go with it.
bool isTwin(const std::string& name) { return name.size() > kTwin.size() && name.ends_with(kTwin); }

// ------------------------------------------------------------------------------------------------------
// The Frame record form.

bool wholeNumber(const Json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// Order counts as well as presence. That works because Json is the ordered variant, which keeps
// the fields as the file has them; the plain json type would sort them. The size is compared
// first, so the iterator cannot run past the end.
bool keysAre(const Json& o, std::initializer_list<const char*> keys) {
    if (!o.is_object() || o.size() != keys.size()) return false;
    auto it = o.begin();
    for (const char* k : keys) {
        if (it.key() != k) return false;
        ++it;
    }
    return true;
}

// The fields are known to exist before they are read by name, which a constant JSON object
// requires.
bool readRect(const Json& o, Rect& r) {
    if (!keysAre(o, {"x", "y", "width", "height"})) return false;
    for (auto& [k, v] : o.items()) {
        if (!wholeNumber(v) || v.get<long long>() < 0) return false;
    }
    r = {o["x"].get<int>(), o["y"].get<int>(), o["width"].get<int>(), o["height"].get<int>()};
    return true;
}

// The frames of a file, or the first thing wrong with its form.
bool readFrames(const Json& data, Frames& out, std::string& why) {
    // Stops at the first fault, and by then earlier frames may already be in the output list.
    // Callers therefore use the list only when the result is true.
    if (!keysAre(data, {"frames"}) || !data["frames"].is_array()) {
        why = "the file is not an object whose only field is the list \"frames\"";
        return false;
    }
    int pos = 0;
    for (const Json& f : data["frames"]) {
        ++pos;
        std::string at = "frame " + std::to_string(pos) + ": ";
        if (!keysAre(f, {"name", "spriteColorRect", "textureRect", "spriteSourceSize", "spriteTrimmed", "textureRotated"})) {
            why = at + "fields missing or out of order";
            return false;
        }
        Frame fr;
        if (!f["name"].is_string() || !f["name"].get<std::string>().ends_with(".png")) {
            why = at + "name is not a \".png\" file name";
            return false;
        }
        fr.name = f["name"].get<std::string>();
        if (!readRect(f["spriteColorRect"], fr.c) || !readRect(f["textureRect"], fr.t)) {
            why = at + "a rectangle is not x, y, width, height in whole non-negative numbers";
            return false;
        }
        const Json& box = f["spriteSourceSize"];
        // The order of the conditions matters: the fields must exist and be whole numbers before
        // they are read. A box of zero size is refused here, while a zero-sized rectangle passes
        // and is reported by checkFormat.
        if (!keysAre(box, {"width", "height"}) || !wholeNumber(box["width"]) || !wholeNumber(box["height"]) ||
            box["width"].get<long long>() <= 0 || box["height"].get<long long>() <= 0) {
            why = at + "spriteSourceSize is not width, height in whole positive numbers";
            return false;
        }
        fr.bw = box["width"].get<int>();
        fr.bh = box["height"].get<int>();
        if (!f["spriteTrimmed"].is_boolean() || !f["textureRotated"].is_boolean()) {
            why = at + "spriteTrimmed and textureRotated must be true or false";
            return false;
        }
        fr.trimmed = f["spriteTrimmed"].get<bool>();
        fr.rotated = f["textureRotated"].get<bool>();
        out.push_back(fr);
    }
    return true;
}

// ------------------------------------------------------------------------------------------------------
// The sheets and what each holds.

class Checker {
public:
    // Keeps references to the files and to the error list, so both must outlive the checker.
    Checker(const SheetFiles& files, std::vector<std::string>& errors) : files_(files), errors_(errors) {}

    // The frames of a sheet, or null when its file is missing or malformed (reported elsewhere).
    const Frames* get(const std::string& name) {
        // A failed sheet is cached as an empty optional and not parsed again. The pointers handed
        // out stay valid while further sheets are loaded, because a std::map does not move its
        // entries; rules that hold two sheets at once depend on this.
        auto cached = frames_.find(name);
        if (cached != frames_.end()) return cached->second ? &*cached->second : nullptr;
        auto f = files_.find(name);
        std::optional<Frames> frames;
        if (f != files_.end()) {
            Frames list;
            std::string why;
            if (readFrames(f->second, list, why)) frames = list;
        }
        frames_[name] = frames;
        return frames ? &*frames_[name] : nullptr;
    }

    void fail(const std::string& sheet, const std::string& what) { errors_.push_back(sheet + ": " + what); }

    // ---- single-sheet rules ----
    bool count(const std::string& s, const Frames& f, std::size_t n) {
        // The result lets callers guard fixed positions such as frame 16, so a wrong count gives
        // one message and no read past the end.
        if (f.size() == n) return true;
        fail(s, "holds " + std::to_string(f.size()) + " frames, not " + std::to_string(n));
        return false;
    }
    // The list is given in standard names, and for a twin the suffix is added here, so one list
    // serves both resolutions. Only the shared length is compared; a caller that cares about the
    // number of frames calls count as well.
    void names(const std::string& s, const Frames& f, const std::vector<std::string>& low) {
        bool twin = isTwin(s);
        for (std::size_t i = 0; i < std::min(f.size(), low.size()); ++i) {
            std::string want = twin ? twinName(low[i]) : low[i];
            if (f[i].name != want) fail(s, "frame " + std::to_string(i + 1) + " is \"" + f[i].name + "\", not \"" + want + "\"");
        }
    }
    // The box function receives a position from 1 and answers for the standard sheet, and a twin
    // is expected to have double. A non-zero twinBox replaces the doubling with a fixed square:
    // tiles of 98 would double to 196, but their twin must have 195.
    void boxes(const std::string& s, const Frames& f, const std::function<std::pair<int, int>(int)>& lowBox, int twinBox = 0) {
        bool twin = isTwin(s);
        for (std::size_t i = 0; i < f.size(); ++i) {
            auto [w, h] = lowBox(static_cast<int>(i) + 1);
            if (twin) {
                w = twinBox ? twinBox : 2 * w;
                h = twinBox ? twinBox : 2 * h;
            }
            if (f[i].bw != w || f[i].bh != h) {
                fail(s, "frame " + std::to_string(i + 1) + " has a box of " + std::to_string(f[i].bw) + " by " +
                            std::to_string(f[i].bh) + ", not " + std::to_string(w) + " by " + std::to_string(h));
            }
        }
    }
    void oneBox(const std::string& s, const Frames& f, int w, int h) {
        boxes(s, f, [&](int) { return std::pair{w, h}; });
    }
    void allTrimmed(const std::string& s, const Frames& f, const std::set<int>& whole = {}) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            bool shouldBeWhole = whole.count(static_cast<int>(i) + 1) > 0;
            // Fails in both directions: a listed frame marked trimmed, and an unlisted frame
            // marked untrimmed. Positions in the set count from 1.
            if (f[i].trimmed == shouldBeWhole) {
                fail(s, "frame " + std::to_string(i + 1) + (shouldBeWhole ? " should fill its whole box" : " should be trimmed"));
            }
        }
    }
    // Margins and gaps of the texture rectangles; frames listed in `shared` may coincide.
    void packing(const std::string& s, const Frames& f, int margin = 2, int gap = 2, bool sharedOk = false) {
        // Each pair is visited once, with j below i. The flag lets any pair coincide, not
        // particular ones, so sheets that share pictures add a check of their own for which frames
        // may do so.
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i].t.x < margin || f[i].t.y < margin) fail(s, "frame " + std::to_string(i + 1) + " lies nearer than " + std::to_string(margin) + " to the left or top edge");
            for (std::size_t j = 0; j < i; ++j) {
                // Equal rectangles must be dealt with before the gap is measured, since their
                // separation is negative and they would be reported a second time as lying too
                // near.
                if (f[i].t == f[j].t) {
                    if (!sharedOk) fail(s, "frames " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " share a texture rectangle");
                    continue;
                }
                if (separation(f[i].t, f[j].t) < gap) {
                    fail(s, "frames " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " lie nearer than " + std::to_string(gap) + " pixels");
                }
            }
        }
    }
    void even(const std::string& s, const Frames& f) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            const Rect& t = f[i].t;
            if (t.x % 2 || t.y % 2 || t.w % 2 || t.h % 2) fail(s, "frame " + std::to_string(i + 1) + " has an odd texture position or size");
        }
    }
    // Goes further than packing: the nearest neighbour must be exactly 2 away, so wasted space
    // fails too. A frame with no neighbour keeps the huge start value and fails as well.
    void tight(const std::string& s, const Frames& f) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            int nearest = 1 << 30;
            for (std::size_t j = 0; j < f.size(); ++j) {
                if (i != j) nearest = std::min(nearest, separation(f[i].t, f[j].t));
            }
            if (nearest != 2) fail(s, "frame " + std::to_string(i + 1) + " is " + std::to_string(nearest) + " pixels from its nearest neighbour, not 2");
        }
    }
    // Measures the right and bottom extent from the image's origin over the given frames, and it
    // must match exactly. A last of 0 means up to the final frame. Passing 1 and 7 pins the stated
    // frames while leaving later ones free to lie further out.
    void reach(const std::string& s, const Frames& f, int w, int h, int first = 1, int last = 0) {
        if (last == 0) last = static_cast<int>(f.size());
        int right = 0, bottom = 0;
        for (int p = first; p <= last && p <= static_cast<int>(f.size()); ++p) {
            right = std::max(right, f[p - 1].t.right());
            bottom = std::max(bottom, f[p - 1].t.bottom());
        }
        if (right != w || bottom != h) {
            fail(s, "frames " + std::to_string(first) + " to " + std::to_string(last) + " reach " + std::to_string(right) + " by " +
                        std::to_string(bottom) + ", not " + std::to_string(w) + " by " + std::to_string(h));
        }
    }
    // The smallest power-of-two image holding the texture rectangles.
    void image(const std::string& s, const Frames& f, int w, int h) {
        int right = 0, bottom = 0;
        for (const Frame& fr : f) {
            right = std::max(right, fr.t.right());
            bottom = std::max(bottom, fr.t.bottom());
        }
        // Rounds up to a power of two and leaves exact powers alone: 254 and 256 both give 256,
        // while 257 gives 512. The rule therefore allows some freedom in packing, which reach does
        // not.
        auto pow2 = [](int v) {
            int p = 1;
            while (p < v) p *= 2;
            return p;
        };
        if (pow2(right) != w || pow2(bottom) != h) {
            fail(s, "needs an image of " + std::to_string(pow2(right)) + " by " + std::to_string(pow2(bottom)) + ", not " +
                        std::to_string(w) + " by " + std::to_string(h));
        }
    }
    void bottoms(const std::string& s, const Frames& f, int first, int last, const std::function<bool(int pos, int bottom)>& ok,
                 const std::string& rule) {
        // The test gets the position as well as the row, so one call can demand a different row of
        // each frame. The rule text only explains the message. A short sheet ends the loop early.
        for (int p = first; p <= last && p <= static_cast<int>(f.size()); ++p) {
            if (!ok(p, f[p - 1].c.bottom())) fail(s, "frame " + std::to_string(p) + " ends on row " + std::to_string(f[p - 1].c.bottom()) + " (" + rule + ")");
        }
    }
    // Pins one known frame as an anchor against a sheet that is consistent but wrong as a whole. A
    // sheet too short for the position is passed over, and the texture rectangle is compared only
    // when given.
    void telling(const std::string& s, int pos, Rect colour, std::optional<Rect> tex = std::nullopt) {
        const Frames* f = get(s);
        if (!f || static_cast<int>(f->size()) < pos) return;
        const Frame& fr = (*f)[pos - 1];
        if (fr.c != colour) fail(s, "frame " + std::to_string(pos) + " has the colour rectangle " + str(fr.c) + ", not " + str(colour));
        if (tex && fr.t != *tex) fail(s, "frame " + std::to_string(pos) + " has the texture rectangle " + str(fr.t) + ", not " + str(*tex));
    }

    // ---- rules between sheets ----
    void sameColour(const std::string& a, int pa, const std::string& b, int pb, const std::string& why) {
        // Compares only the place inside the box. The two sheets are packed separately, but when
        // one sequence hands over to the next, equal colour rectangles keep the figure from
        // jumping.
        const Frames* fa = get(a);
        const Frames* fb = get(b);
        if (!fa || !fb || static_cast<int>(fa->size()) < pa || static_cast<int>(fb->size()) < pb) return;
        if ((*fa)[pa - 1].c != (*fb)[pb - 1].c) {
            fail(a, "frame " + std::to_string(pa) + " colour " + str((*fa)[pa - 1].c) + " differs from " + b + " frame " +
                        std::to_string(pb) + " " + str((*fb)[pb - 1].c) + " (" + why + ")");
        }
    }
    // Frame by frame equal colour rectangles (and texture rectangles when asked) over a range.
    void equalRects(const std::string& a, const std::string& b, bool tex, int first = 1, int last = 0, int offset = 0) {
        // Faults are filed under b, with a as the model. The offset moves only b's position, so a
        // sheet can be compared with itself: positions 1 to 7 with an offset of 7 are set against
        // 8 to 14.
        const Frames* fa = get(a);
        const Frames* fb = get(b);
        if (!fa || !fb) return;
        if (last == 0) last = static_cast<int>(std::min(fa->size(), fb->size()));
        for (int p = first; p <= last; ++p) {
            if (p + offset > static_cast<int>(fb->size()) || p > static_cast<int>(fa->size())) break;
            const Frame& x = (*fa)[p - 1];
            const Frame& y = (*fb)[p + offset - 1];
            if (x.c != y.c || (tex && x.t != y.t)) {
                fail(b, "frame " + std::to_string(p + offset) + " should have the rectangles of " + a + " frame " + std::to_string(p));
            }
        }
    }
    void notIdentical(const std::string& a, const std::string& b) {
        const Frames* fa = get(a);
        const Frames* fb = get(b);
        if (!fa || !fb) return;
        // Another number of frames already counts as different. The loop stops at the first frame
        // that differs, so one changed rectangle is enough to pass; ownRects is the stricter rule.
        bool same = fa->size() == fb->size();
        for (std::size_t i = 0; same && i < fa->size(); ++i) same = (*fa)[i].c == (*fb)[i].c && (*fa)[i].t == (*fb)[i].t;
        if (same) fail(b, "has exactly the rectangles of " + a + "; it should have its own");
    }
    // Position for position, b's frames have rectangles of their own, not a's.
    void ownRects(const std::string& a, const std::string& b) {
        const Frames* fa = get(a);
        const Frames* fb = get(b);
        if (!fa || !fb) return;
        // Asks it of each position in turn. A frame fails only when both rectangles match, so an
        // equal colour rectangle stored at another place passes.
        for (std::size_t i = 0; i < std::min(fa->size(), fb->size()); ++i) {
            if ((*fa)[i].c == (*fb)[i].c && (*fa)[i].t == (*fb)[i].t) fail(b, "frame " + std::to_string(i + 1) + " has the rectangles of " + a + " frame " + std::to_string(i + 1));
        }
    }
    // Night against Day, position for position: extra width and height in ranges, and the same bottom row.
    void largerBy(const std::string& day, const std::string& night, int first, int last, int wLo, int wHi, int hLo, int hHi,
                  bool sameRows, int offset = 0) {
        const Frames* fd = get(day);
        const Frames* fn = get(night);
        if (!fd || !fn) return;
        for (int p = first; p <= last; ++p) {
            if (p > static_cast<int>(fd->size()) || p + offset > static_cast<int>(fn->size())) break;
            const Rect& d = (*fd)[p - 1].c;
            const Rect& n = (*fn)[p + offset - 1].c;
            // Signed, Night minus Day, with both ends of the ranges allowed. For the first
            // long-jump frame {13, 34, 56, 106} becomes {11, 30, 58, 110}: 2 wider, 4 taller.
            int dw = n.w - d.w, dh = n.h - d.h;
            if (dw < wLo || dw > wHi || dh < hLo || dh > hHi) {
                fail(night, "frame " + std::to_string(p + offset) + " is " + std::to_string(dw) + " wider and " + std::to_string(dh) +
                                " taller than " + day + " frame " + std::to_string(p));
            }
            // Height may only be gained upwards: in that long-jump frame 34 + 106 and 30 + 110
            // both end on row 140.
            if (sameRows && n.bottom() != d.bottom()) fail(night, "frame " + std::to_string(p + offset) + " does not stand on the Day row");
        }
    }
    // Twin against standard: each colour value within tol of twice the standard one.
    void twinNear(const std::string& low, int tol, bool notDouble = false) {
        const Frames* fl = get(low);
        const Frames* fh = get(low + kTwin);
        if (!fl || !fh) return;
        for (std::size_t i = 0; i < std::min(fl->size(), fh->size()); ++i) {
            const Rect& l = (*fl)[i].c;
            const Rect& h = (*fh)[i].c;
            // The worst of the four values decides. Running frame 9 is {17, 32, 50, 108}; doubled
            // it is {34, 64, 100, 216}, and the twin has {35, 66, 98, 214}, so it strays by 2 and
            // passes a tolerance of 4.
            int worst = std::max({std::abs(h.x - 2 * l.x), std::abs(h.y - 2 * l.y), std::abs(h.w - 2 * l.w), std::abs(h.h - 2 * l.h)});
            if (worst > tol) fail(low + kTwin, "frame " + std::to_string(i + 1) + " strays " + std::to_string(worst) + " pixels from twice the standard rectangle");
            // An exact double suggests rectangles that were multiplied and not trimmed from the
            // larger art, so some sheets forbid it.
            if (notDouble && worst == 0) fail(low + kTwin, "frame " + std::to_string(i + 1) + " is an exact double of the standard rectangle");
        }
    }
    void twinRatio(const std::string& low, double lo, double hi) {
        const Frames* fl = get(low);
        const Frames* fh = get(low + kTwin);
        if (!fl || !fh) return;
        for (std::size_t i = 0; i < std::min(fl->size(), fh->size()); ++i) {
            const Rect& l = (*fl)[i].c;
            const Rect& h = (*fh)[i].c;
            double rw = double(h.w) / l.w, rh = double(h.h) / l.h;
            // The small allowance keeps a ratio of exactly 2, or one right on the lower bound,
            // from failing through floating-point rounding.
            if (rw < lo - 1e-9 || rw > hi + 1e-9 || rh < lo - 1e-9 || rh > hi + 1e-9) {
                fail(low + kTwin, "frame " + std::to_string(i + 1) + " is not 1.93 to 2 times its standard size");
            }
        }
    }

private:
    const SheetFiles& files_;
    std::vector<std::string>& errors_;
    // An empty optional records a sheet already looked up and found unusable, which is not the
    // same as a name never asked for.
    std::map<std::string, std::optional<Frames>> frames_;
};

// Both ends are included: "Char - Running", "(01-Day)", 1 and 12 give "Char - Running (01-Day) -
// Anim01.png" up to Anim12.
std::vector<std::string> numbered(const std::string& title, const std::string& theme, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(title + " " + theme + " - Anim" + two(n) + ".png");
    return out;
}

// ------------------------------------------------------------------------------------------------------
// Athlete sheets.

void startAndRun(Checker& c) {
    // Checks the start and the running cycle for each Theme and resolution first, then how the
    // Themes relate, then single anchor frames.
    for (int t = 0; t < 3; ++t) {
        std::string T = kThemes[t];
        for (const std::string& res : kResolutions) {
            std::string ready = "ready_set_anim " + T + res;
            if (const Frames* f = c.get(ready)) {
                if (c.count(ready, *f, 16)) {
                    // Seven, five and four names make the sixteen. Position 7 is thus the last "On
                    // Your Mark" drawing and position 8 the first "Get Set" one, and they must be
                    // one picture under two names.
                    auto n = numbered("Char - Run - 01-On Your Mark", T, 1, 7);
                    for (auto& x : numbered("Char - Run - 02-Get Set", T, 1, 5)) n.push_back(x);
                    for (auto& x : numbered("Char - Run - 03-Go", T, 1, 4)) n.push_back(x);
                    c.names(ready, *f, n);
                    if ((*f)[6].t != (*f)[7].t || (*f)[6].c != (*f)[7].c) c.fail(ready, "frames 7 and 8 are not one picture");
                }
                c.oneBox(ready, *f, 100, 150);
                c.allTrimmed(ready, *f);
                // Sharing is switched on for the sake of frames 7 and 8; the loops below take it
                // back for other pairs. Their indices count from 0, so the permitted pair is i = 7
                // and j = 6.
                c.packing(ready, *f, 2, 2, true);
                for (std::size_t i = 0; i < f->size(); ++i) {
                    for (std::size_t j = 0; j < i; ++j) {
                        if ((*f)[i].t == (*f)[j].t && !(i == 7 && j == 6)) c.fail(ready, "only frames 7 and 8 may share a picture");
                    }
                }
                c.even(ready, *f);
                res.empty() ? c.reach(ready, *f, 254, 502) : c.reach(ready, *f, 510, 1012);
                // The feet stay on one row through the whole sequence: frame 1 ends at 30 + 110 =
                // 140. The twin is trimmed from its own art, so there 279 is accepted beside 280.
                c.bottoms(ready, *f, 1, 16, [&](int, int b) { return res.empty() ? b == 140 : (b == 279 || b == 280); }, "the ground line");
            }
            c.sameColour(ready, 16, "run_anim " + T + res, 12, "the push-off hands over to the running cycle");

            std::string run = "run_anim " + T + res;
            if (const Frames* f = c.get(run)) {
                if (c.count(run, *f, 12)) c.names(run, *f, numbered("Char - Running", T, 1, 12));
                c.oneBox(run, *f, 100, 150);
                c.allTrimmed(run, *f);
                c.packing(run, *f);
                c.even(run, *f);
                res.empty() ? c.reach(run, *f, 224, 458) : c.reach(run, *f, 508, 904);
                c.bottoms(run, *f, 1, 12, [&](int, int b) { return res.empty() ? b == 140 : (b == 279 || b == 280); }, "the ground line");
            }
        }
        c.twinNear("ready_set_anim " + T, 4);
        c.twinNear("run_anim " + T, 4);
    }
    // Evening must repeat Day exactly, texture places included, while Night must be trimmed and
    // packed on its own. For the start this is asked of the twins alone; the running cycle below
    // is held to it in both resolutions.
    c.equalRects("ready_set_anim (01-Day)" + kTwin, "ready_set_anim (02-Evening)" + kTwin, true);
    c.notIdentical("ready_set_anim (01-Day)" + kTwin, "ready_set_anim (03-Night)" + kTwin);
    c.ownRects("ready_set_anim (01-Day)" + kTwin, "ready_set_anim (03-Night)" + kTwin);
    for (const std::string& res : kResolutions) {
        c.equalRects("run_anim (01-Day)" + res, "run_anim (02-Evening)" + res, true);
        c.notIdentical("run_anim (01-Day)" + res, "run_anim (03-Night)" + res);
        c.ownRects("run_anim (01-Day)" + res, "run_anim (03-Night)" + res);
    }
    c.telling("ready_set_anim (01-Day)", 1, {38, 30, 34, 110}, Rect{134, 190, 34, 110});
    c.telling("ready_set_anim (01-Day)", 7, {7, 80, 86, 60}, Rect{2, 2, 86, 60});
    c.telling("ready_set_anim (01-Day)", 8, {7, 80, 86, 60}, Rect{2, 2, 86, 60});
    c.telling("ready_set_anim (01-Day)" + kTwin, 1, {79, 60, 64, 220}, Rect{2, 764, 64, 220});
    c.telling("run_anim (01-Day)", 9, {17, 32, 50, 108}, Rect{116, 224, 50, 108});
    c.telling("run_anim (01-Day)", 12, {6, 30, 66, 110}, Rect{82, 2, 66, 110});
    c.telling("run_anim (01-Day)" + kTwin, 9, {35, 66, 98, 214}, Rect{408, 438, 98, 214});
}

void hurdleAthletes(Checker& c) {
    for (const std::string& res : kResolutions) {
        bool twin = !res.empty();
        std::string jump = "hurdles_jumping" + res;
        if (const Frames* f = c.get(jump)) {
            if (c.count(jump, *f, 21)) {
                std::vector<std::string> n;
                // Three blocks of seven in Theme order give the 21 names. The offsets 7 and 14 in
                // the rules below rest on this layout.
                for (const char* T : kThemes) {
                    for (auto& x : numbered("Char - Jumping Hurdle", T, 1, 7)) n.push_back(x);
                }
                c.names(jump, *f, n);
            }
            c.oneBox(jump, *f, 100, 150);
            c.allTrimmed(jump, *f);
            c.packing(jump, *f);
            twin ? c.reach(jump, *f, 680, 894) : c.reach(jump, *f, 466, 456);
            c.bottoms(jump, *f, 1, 21, [&](int, int b) { return twin ? (b >= 280 && b <= 283) : (b >= 140 && b <= 142); }, "the ground row");
        }
        c.equalRects(jump, jump, false, 1, 7, 7);  // Evening block: the Day block's colour rectangles
        // Sets the Night block, frames 15 to 21, against the Day block of the same sheet: taller
        // in each frame, never narrower, and ending on the same row.
        c.largerBy(jump, jump, 1, 7, 0, twin ? 8 : 4, twin ? 6 : 2, twin ? 8 : 4, true, 14);
        // The last frame of each block, 7, 14 and 21, must match frame 10 of that Theme's running
        // cycle, where the athlete lands.
        for (int t = 0; t < 3; ++t) c.sameColour(jump, 7 * (t + 1), "run_anim " + std::string(kThemes[t]) + res, 10, "landing into the running cycle");

        std::string crash = "hurdles_crashing" + res;
        if (const Frames* f = c.get(crash)) {
            // Only the seven Day frames are laid down in detail. The number of frames after them
            // is free, so the sheet is tested for a minimum, and names and reach are limited to
            // the first seven.
            if (f->size() < 7) {
                c.fail(crash, "holds fewer than the seven Day frames");
            } else {
                c.names(crash, *f, numbered("Char - Falling Hurdle", "(01-Day)", 1, 7));
                twin ? c.reach(crash, *f, 996, 822, 1, 7) : c.reach(crash, *f, 502, 478, 1, 7);
                c.bottoms(crash, *f, 1, 7, [&](int, int b) { return twin ? (b >= 278 && b <= 283) : (b >= 139 && b <= 142); }, "the ground row");
            }
            // The one falling sheet serves every Theme's figure, so each Theme has falling frames of its own.
            for (const char* T : kThemes) {
                std::string title = std::string("Char - Falling Hurdle ") + T + " - Anim";
                if (std::none_of(f->begin(), f->end(), [&](const Frame& x) { return x.name.starts_with(title); })) {
                    c.fail(crash, std::string("holds no falling frame of the ") + T + " figure");
                }
            }
            c.oneBox(crash, *f, 100, 150);
            c.allTrimmed(crash, *f);
            c.packing(crash, *f);
        }
    }
    c.twinNear("hurdles_jumping", 4);
    c.twinNear("hurdles_crashing", 4);
    c.telling("hurdles_jumping", 1, {22, 30, 46, 110}, Rect{118, 2, 46, 110});
    c.telling("hurdles_jumping" + kTwin, 1, {44, 62, 92, 218}, Rect{176, 672, 92, 218});
}

void jumpAthletes(Checker& c) {
    // Indexed by Night, then by twin, then by frame. The bottom row shrinks as the athlete leaves
    // the ground: the Day figure goes from 140 to 114. Night matches Day for five frames and ends
    // two rows lower on the last two.
    const std::vector<int> highRows[2][2] = {{{140, 137, 124, 126, 123, 118, 114}, {280, 274, 248, 252, 245, 236, 228}},
                                             {{140, 137, 124, 126, 123, 120, 116}, {280, 274, 248, 252, 245, 239, 231}}};
    // Indexed by twin only, because here all three Themes share the same rows.
    const std::vector<int> longRows[2] = {{140, 139, 130, 129, 131, 134, 136}, {280, 278, 260, 257, 261, 268, 272}};
    for (int t = 0; t < 3; ++t) {
        std::string T = kThemes[t];
        bool night = t == 2;
        for (int r = 0; r < 2; ++r) {
            std::string res = r ? kTwin : "";
            std::string hj = "highjump" + T + res;
            if (const Frames* f = c.get(hj)) {
                if (f->size() < 7) {
                    c.fail(hj, "holds fewer than seven frames");
                } else {
                    c.names(hj, *f, numbered("Char - HighJumping", T, 1, 7));
                    const auto& rows = highRows[night][r];
                    c.bottoms(hj, *f, 1, 7, [&](int p, int b) { return b == rows[p - 1]; }, "the take-off rows");
                    // Extent of the first seven frames by resolution and Theme. Day and Evening
                    // share the figures, as their rectangles must be equal; Night has its own
                    // packing.
                    int w = r ? (night ? 390 : 416) : (night ? 178 : 184);
                    int h = r ? (night ? 662 : 852) : (night ? 414 : 510);
                    c.reach(hj, *f, w, h, 1, 7);
                }
                c.oneBox(hj, *f, 140, 150);
                c.allTrimmed(hj, *f);
                c.packing(hj, *f);
            }
            std::string lj = "longjump_" + T + res;
            if (const Frames* f = c.get(lj)) {
                if (f->size() < 7) {
                    c.fail(lj, "holds fewer than seven frames");
                } else {
                    c.names(lj, *f, numbered("Char - Long-Jumping", T, 1, 7));
                    const auto& rows = longRows[r];
                    c.bottoms(lj, *f, 1, 7, [&](int p, int b) { return b == rows[p - 1]; }, "the take-off rows");
                    int w = r ? (night ? 350 : 324) : (night ? 166 : 168);
                    int h = r ? (night ? 882 : 856) : (night ? 446 : 434);
                    c.reach(lj, *f, w, h, 1, 7);
                }
                c.oneBox(lj, *f, 100, 150);
                c.allTrimmed(lj, *f);
                c.packing(lj, *f);
            }
            // Frame 1 of the long jump has to sit where frame 8 of the running cycle does, so the
            // switch at the board does not shift the figure.
            c.sameColour(lj, 1, "run_anim " + T + res, 8, "the take-off starts from the running cycle");
        }
        c.twinNear("highjump" + T, 4);
        c.twinNear("longjump_" + T, 4);
    }
    for (const std::string& res : kResolutions) {
        bool twin = !res.empty();
        for (const char* fam : {"highjump", "longjump_"}) {
            std::string day = fam + std::string("(01-Day)") + res, eve = fam + std::string("(02-Evening)") + res,
                        nig = fam + std::string("(03-Night)") + res;
            c.equalRects(day, eve, true);
            c.notIdentical(day, nig);
            c.ownRects(day, nig);
            const Frames* fd = c.get(day);
            const Frames* fn = c.get(nig);
            // The sheets may hold more than the seven stated frames, but Day and Night have to
            // agree on how many, since the first-seven rules would not notice a difference.
            if (fd && fn && fd->size() != fn->size()) c.fail(nig, "holds another number of frames than the Day sheet");
            if (std::string(fam) == "highjump") {
                // The bottom rows are not compared for the high jump, because Night's last two
                // differ from Day's. The long jump in the other branch shares one table of rows,
                // so it can ask for equal ones.
                c.largerBy(day, nig, 1, 7, twin ? 2 : 0, twin ? 10 : 6, twin ? 6 : 2, twin ? 10 : 6, false);
            } else {
                c.largerBy(day, nig, 1, 7, twin ? 2 : 0, twin ? 12 : 6, twin ? 6 : 2, twin ? 8 : 4, true);
            }
        }
        const Frames* low = c.get(std::string("highjump(01-Day)"));
        const Frames* high = c.get("highjump(01-Day)" + kTwin);
        if (low && high && low->size() != high->size()) c.fail("highjump(01-Day)" + kTwin, "holds another number of frames than its standard twin");
    }
    c.telling("highjump(01-Day)", 1, {16, 34, 52, 106}, Rect{2, 116, 52, 106});
    c.telling("highjump(01-Day)" + kTwin, 1, {35, 70, 100, 210}, Rect{2, 228, 100, 210});
    c.telling("highjump(03-Night)", 1, {17, 32, 52, 108}, Rect{2, 120, 52, 108});
    c.telling("longjump_(01-Day)", 1, {13, 34, 56, 106}, Rect{2, 116, 56, 106});
    c.telling("longjump_(01-Day)" + kTwin, 1, {29, 68, 108, 212}, Rect{2, 226, 108, 212});
    c.telling("longjump_(03-Night)", 1, {11, 30, 58, 110}, Rect{2, 118, 58, 110});
}

void javelinAthletes(Checker& c) {
    struct Fam {
        const char* sheet;
        const char* title;
        int count;
        int reach[2][2][2];  // [twin][night] -> w, h
    };
    // The reach figures are read as [twin][night], so the inner pairs are Day (and Evening) first,
    // then Night: javelin_run reaches 508 by 556 by day and 510 by 678 by night.
    const Fam fams[] = {{"javelin_run", "Char - Javelin Intro", 15, {{{508, 556}, {510, 678}}, {{1012, 1102}, {1008, 1350}}}},
                        {"javelin_run_loop", "Char - Javelin Run", 12, {{{452, 448}, {464, 464}}, {{890, 878}, {918, 910}}}},
                        {"javelin_throw", "Char - Javelin Throw", 12, {{{510, 456}, {470, 484}}, {{988, 900}, {928, 948}}}}};
    for (const Fam& fam : fams) {
        for (int t = 0; t < 3; ++t) {
            std::string T = kThemes[t];
            bool night = t == 2;
            for (int r = 0; r < 2; ++r) {
                std::string s = fam.sheet + T + (r ? kTwin : "");
                const Frames* f = c.get(s);
                if (!f) continue;
                if (c.count(s, *f, fam.count)) c.names(s, *f, numbered(fam.title, T, 1, fam.count));
                c.oneBox(s, *f, 220, 190);
                c.allTrimmed(s, *f);
                c.packing(s, *f);
                c.reach(s, *f, fam.reach[r][night][0], fam.reach[r][night][1]);
                if (std::none_of(f->begin(), f->end(), [](const Frame& x) { return x.t.x == 2 && x.t.y == 2; })) c.fail(s, "has no rectangle at 2, 2");
                // The common bottom edge, with its few stated exceptions.
                int usual = r ? (night ? 355 : 354) : (night ? 178 : 177);
                // Counts the frames that end exactly one row above the usual edge. Any other row
                // is a fault at once. Frame 1 of the Day run-up ends at 23 + 154 = 177, the usual
                // row of the standard sheets.
                int exceptions = 0;
                for (const Frame& x : *f) {
                    if (x.c.bottom() == usual - 1) ++exceptions;
                    else if (x.c.bottom() != usual) c.fail(s, "\"" + x.name + "\" ends on row " + std::to_string(x.c.bottom()));
                }
                std::string family = fam.sheet;
                // The number of exceptions must match exactly, so a frame that moves onto the
                // usual row is reported just like an extra one that leaves it.
                int allowed = 0;
                if (!r && night && family == "javelin_throw") allowed = 1;
                if (r && !night && (family == "javelin_run_loop" || family == "javelin_throw")) allowed = 2;
                if (r && night && family == "javelin_throw") allowed = 1;
                if (exceptions != allowed) c.fail(s, std::to_string(exceptions) + " frames end a row higher, not " + std::to_string(allowed));
                if (family == "javelin_throw" && f->size() == 12) {
                    // Frames 1 to 8 must be wide and frames 9 to 12 narrow: by day the first is
                    // 146 wide and the last 60. The loop condition leaves the twin out, as these
                    // bounds are in standard pixels.
                    int wideLo = night ? 126 : 122, wideHi = night ? 160 : 158, narrowLo = night ? 64 : 60, narrowHi = night ? 78 : 76;
                    for (int p = 1; p <= 12 && !r; ++p) {
                        int w = (*f)[p - 1].c.w;
                        bool ok = p <= 8 ? (w >= wideLo && w <= wideHi) : (w >= narrowLo && w <= narrowHi);
                        if (!ok) c.fail(s, "throw frame " + std::to_string(p) + " is " + std::to_string(w) + " wide");
                    }
                }
            }
            // Measures size, not place: 86 by 306 against 44 by 154 gives ratios of about 1.95 and
            // 1.99, both inside the range.
            c.twinRatio(fam.sheet + T, 1.93, 2.0);
        }
        for (const std::string& res : kResolutions) {
            std::string day = fam.sheet + std::string("(01-Day)") + res, nig = fam.sheet + std::string("(03-Night)") + res;
            c.equalRects(day, fam.sheet + std::string("(02-Evening)") + res, true);
            // The lower bounds are 0, so this alone would accept an unchanged frame; the loop
            // below demands that the colour rectangle differs. Bottom rows are not compared
            // because the usual Night row is one lower.
            c.largerBy(day, nig, 1, fam.count, 0, res.empty() ? 6 : 12, 0, res.empty() ? 6 : 12, false);
            const Frames* fd = c.get(day);
            const Frames* fn = c.get(nig);
            if (fd && fn) {
                bool sameTex = fd->size() == fn->size();
                for (std::size_t i = 0; i < fd->size() && i < fn->size(); ++i) {
                    if ((*fd)[i].c == (*fn)[i].c) c.fail(nig, "frame " + std::to_string(i + 1) + " is not larger than its Day counterpart");
                    if ((*fd)[i].t.x == (*fn)[i].t.x && (*fd)[i].t.y == (*fn)[i].t.y) {
                        c.fail(nig, "frame " + std::to_string(i + 1) + " lies at its Day counterpart's place, not elsewhere in the sheet");
                    }
                    sameTex = sameTex && (*fd)[i].t == (*fn)[i].t;
                }
                if (sameTex) c.fail(nig, "is not packed on its own");
            }
        }
    }
    for (int t = 0; t < 3; ++t) {
        for (const std::string& res : kResolutions) {
            std::string T = kThemes[t];
            // The last run-up frame and the last cycle frame must agree, as in {9, 67, 148, 110}
            // by day, so the cycle can start again from its first frame without a jump.
            c.sameColour("javelin_run" + T + res, 15, "javelin_run_loop" + T + res, 12, "the run-up start hands over to the run cycle");
            // The throw is entered from frame 8 of the cycle. Changing that frame in either sheet
            // breaks the handover in the other.
            c.sameColour("javelin_throw" + T + res, 1, "javelin_run_loop" + T + res, 8, "the throw starts from the run cycle");
        }
    }
    c.telling("javelin_run(01-Day)", 1, {117, 23, 44, 154}, Rect{448, 2, 44, 154});
    c.telling("javelin_run(01-Day)", 15, {9, 67, 148, 110}, Rect{2, 2, 148, 110});
    c.telling("javelin_run_loop(01-Day)", 12, {9, 67, 148, 110}, Rect{154, 2, 148, 110});
    c.telling("javelin_throw(01-Day)", 1, {11, 71, 146, 106}, Rect{150, 106, 146, 106});
    c.telling("javelin_throw(01-Day)", 12, {107, 71, 60, 106}, Rect{80, 334, 60, 106});
    c.telling("javelin_run(01-Day)" + kTwin, 1, {235, 48, 86, 306}, Rect{880, 318, 86, 306});
}

// Colour rectangles of the Themes agree frame by frame except at the listed positions, which differ by at
// most `tol` in every value and do differ somewhere.
void themesAgreeExcept(Checker& c, const std::string& family, const std::string& res, const std::set<int>& except, int tol) {
    // Day is the model; without it nothing is compared.
    const Frames* day = c.get(family + "(01-Day)" + res);
    if (!day) return;
    std::vector<const Frames*> all;
    for (const char* T : kThemes) all.push_back(c.get(family + T + res));
    for (std::size_t i = 0; i < day->size(); ++i) {
        int p = static_cast<int>(i) + 1;
        bool differs = false;
        for (int t = 1; t < 3; ++t) {
            // A Theme whose sheet is missing or too short is passed over for this position, so the
            // other one is still compared.
            if (!all[t] || all[t]->size() <= i) continue;
            const Rect& a = (*day)[i].c;
            const Rect& b = (*all[t])[i].c;
            int worst = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.w - b.w), std::abs(a.h - b.h)});
            differs = differs || worst > 0;
            if (!except.count(p) && worst > 0) c.fail(family + kThemes[t] + res, "frame " + std::to_string(p) + " should agree with the Day sheet");
            if (except.count(p) && worst > tol) c.fail(family + kThemes[t] + res, "frame " + std::to_string(p) + " differs by more than " + std::to_string(tol));
        }
        // One Theme differing is enough. This keeps the list of exceptions honest: a position that
        // has come to agree must be taken off it. The fault is filed under Night whichever Theme
        // was expected to differ.
        if (except.count(p) && !differs) c.fail(family + "(03-Night)" + res, "frame " + std::to_string(p) + " should differ between the Themes");
    }
}

void swimmers(Checker& c) {
    for (int t = 0; t < 3; ++t) {
        std::string T = kThemes[t];
        for (int r = 0; r < 2; ++r) {
            std::string res = r ? kTwin : "";
            std::string dive = "swim_ready" + T + res;
            if (const Frames* f = c.get(dive)) {
                if (c.count(dive, *f, 19)) {
                    c.names(dive, *f, numbered("Char - Swim - Diving", T, 1, 19));
                    // The standing athlete ends on row 115. In the twin the first frame ends on
                    // 230, from 8 + 222, and the other seven on 229, so the position decides.
                    c.bottoms(dive, *f, 1, 8, [&](int p, int b) { return r ? b == (p == 1 ? 230 : 229) : b == 115; }, "the standing line");
                    for (int p = 1; p <= 8; ++p) {
                        int x = (*f)[p - 1].c.x;
                        if (r ? (x != 28 && x != 29) : (x != 13 && x != 14)) c.fail(dive, "frame " + std::to_string(p) + " leaves the standing line's left edge");
                    }
                    // From frame 9 on the diver must be below the standing line in every frame, so
                    // the standing and diving sequences split cleanly between 8 and 9. Frames 16
                    // and 19 are then held to exact rows.
                    c.bottoms(dive, *f, 9, 19, [&](int, int b) { return b > (r ? 230 : 115); }, "the dive leaves the standing line");
                    c.bottoms(dive, *f, 16, 16, [&](int, int b) { return b == (r ? 339 : 170); }, "the deepest frame");
                    c.bottoms(dive, *f, 19, 19, [&](int, int b) { return b == (r ? 330 : 165); }, "the last frame");
                    int x19 = (*f)[18].c.x;
                    if (r ? (x19 != 216 && x19 != 217) : (x19 != 107 && x19 != 108)) c.fail(dive, "frame 19 starts at x " + std::to_string(x19));
                }
                c.oneBox(dive, *f, 240, 180);
                c.allTrimmed(dive, *f);
                c.packing(dive, *f);
                c.even(dive, *f);
                // Only the power-of-two image size is fixed here, not the exact extent, so these
                // frames may be repacked within it.
                r ? c.image(dive, *f, 512, 1024) : c.image(dive, *f, 256, 512);
            }
            std::string swim = "swim" + T + res;
            if (const Frames* f = c.get(swim)) {
                if (c.count(swim, *f, 17)) c.names(swim, *f, numbered("Char - Swim - Swimming", T, 1, 17));
                c.oneBox(swim, *f, 140, 100);
                c.allTrimmed(swim, *f);
                c.packing(swim, *f);
                for (const Frame& x : *f) {
                    // One band for the whole cycle, so the swimmer neither bobs out of the water
                    // line nor drifts sideways between frames.
                    bool in = r ? (x.c.x >= 5 && x.c.right() <= 273 && x.c.y >= 52 && x.c.bottom() <= 161)
                                : (x.c.x >= 2 && x.c.right() <= 137 && x.c.y >= 25 && x.c.bottom() <= 81);
                    if (!in) c.fail(swim, "\"" + x.name + "\" leaves the swimmer's band");
                }
                bool night = t == 2;
                int w = r ? 510 : 254;
                int h = r ? (night ? 804 : 784) : (night ? 432 : 430);
                c.reach(swim, *f, w, h);
            }
            std::string end = "swim_end" + T + res;
            if (const Frames* f = c.get(end)) {
                if (c.count(end, *f, 11)) {
                    c.names(end, *f, numbered("Char - Swim - Ending", T, 1, 11));
                    for (const Frame& x : *f) {
                        int right = x.c.right();
                        // The right edge stays nearly fixed while the left edge moves inwards,
                        // from 9 to 86 in the standard sheet. Frame 1 ends at 9 + 122 = 131, the
                        // outer limit.
                        if (r ? (right < 255 || right > 261) : (right < 128 || right > 131)) c.fail(end, "\"" + x.name + "\" leaves the front line");
                    }
                    if ((*f)[0].c.x != (r ? 19 : 9) || (*f)[10].c.x != (r ? 172 : 86)) c.fail(end, "the left edge does not move from the first to the last stated place");
                }
                c.oneBox(end, *f, 140, 100);
                c.allTrimmed(end, *f);
                c.packing(end, *f);
                c.even(end, *f);
                r ? c.image(end, *f, 512, 1024) : c.image(end, *f, 256, 512);
            }
            c.sameColour(end, 1, swim, 1, "the finish takes over from the first crawl drawing");
        }
        c.twinNear("swim_ready" + T, 4);
        // The crawl is the one swimming sheet that also forbids exact doubles; the dive and the
        // finish may contain them.
        c.twinNear("swim" + T, 4, true);
        c.twinNear("swim_end" + T, 4);
    }
    // The listed positions differ between the two resolutions because each was trimmed from its
    // own art. They have to differ somewhere, and by no more than 2 in any value.
    themesAgreeExcept(c, "swim_ready", "", {17, 19}, 2);
    themesAgreeExcept(c, "swim_ready", kTwin, {12, 13, 16, 17, 19}, 2);
    themesAgreeExcept(c, "swim_end", "", {4, 5, 8, 9}, 2);
    themesAgreeExcept(c, "swim_end", kTwin, {8, 9, 11}, 2);
    for (const std::string& res : kResolutions) c.equalRects("swim(01-Day)" + res, "swim(02-Evening)" + res, true);
    // The Night crawl: frame 3 trimmed two rows taller, frames 1 and 9 two rows lower; in the twin eleven
    // frames elsewhere and frames 2 and 10 trimmed wider.
    const Frames* day = c.get("swim(01-Day)");
    const Frames* night = c.get("swim(03-Night)");
    if (day && night && day->size() == 17 && night->size() == 17) {
        for (int p = 1; p <= 17; ++p) {
            // The Day rectangles are copied so that they can be changed into what Night should
            // hold and then compared exactly. This keeps the exceptions in one place and holds the
            // other frames to the Day values.
            Rect dc = (*day)[p - 1].c, dt = (*day)[p - 1].t;
            const Rect& nc = (*night)[p - 1].c;
            const Rect& nt = (*night)[p - 1].t;
            if (p == 3) {
                // Grows upwards only: {8, 31, 124, 38} and {8, 29, 124, 40} both end on row 69.
                // The stored piece has to grow by the same two rows, since both rectangles must
                // have one size.
                dc = {8, 29, 124, 40};
                dt.h += 2;
            }
            if (p == 1 || p == 9) dt.y += 2;
            if (nc != dc || nt != dt) c.fail("swim(03-Night)", "frame " + std::to_string(p) + " breaks the Night rule");
        }
        c.telling("swim(01-Day)", 3, {8, 31, 124, 38});
    }
    const Frames* dayH = c.get("swim(01-Day)" + kTwin);
    const Frames* nightH = c.get("swim(03-Night)" + kTwin);
    if (dayH && nightH && dayH->size() == 17 && nightH->size() == 17) {
        // Works both ways: a listed frame must have left its Day place, and a frame not listed
        // must have kept it.
        const std::set<int> elsewhere = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 17};
        for (int p = 1; p <= 17; ++p) {
            Rect dc = (*dayH)[p - 1].c;
            const Rect& nc = (*nightH)[p - 1].c;
            bool moved = (*dayH)[p - 1].t.x != (*nightH)[p - 1].t.x || (*dayH)[p - 1].t.y != (*nightH)[p - 1].t.y;
            if (moved != (elsewhere.count(p) > 0)) c.fail("swim(03-Night)" + kTwin, "frame " + std::to_string(p) + (moved ? " should keep" : " should leave") + " its Day place");
            if (p == 2 || p == 10) {
                if (dc.x != 20 || dc.w != 238) c.fail("swim(01-Day)" + kTwin, "frame " + std::to_string(p) + " should start at 20 and be 238 wide");
                // Widened on the left alone: 20 + 238 and 18 + 240 both end at 258. The Day values
                // are checked first, so a change in them is reported as a Day fault.
                dc.x = 18;
                dc.w = 240;
            }
            if (nc != dc) c.fail("swim(03-Night)" + kTwin, "frame " + std::to_string(p) + " breaks the Night rule");
        }
    }
    c.telling("swim_ready(01-Day)", 1, {13, 3, 34, 112}, Rect{218, 256, 34, 112});
    c.telling("swim_ready(01-Day)" + kTwin, 1, {29, 8, 64, 222}, Rect{2, 796, 64, 222});
    c.telling("swim(01-Day)", 1, {9, 32, 122, 40}, Rect{126, 390, 122, 40});
    c.telling("swim(01-Day)" + kTwin, 1, {19, 66, 242, 78}, Rect{2, 658, 242, 78});
    for (const char* T : kThemes) {
        // Without a texture rectangle, so only the place in the box is fixed. It equals the first
        // crawl frame, from which the finish takes over.
        c.telling("swim_end" + std::string(T), 1, {9, 32, 122, 40});
        c.telling("swim_end" + std::string(T) + kTwin, 1, {19, 66, 242, 78});
    }
    c.telling("swim_end(01-Day)", 1, {9, 32, 122, 40}, Rect{2, 2, 122, 40});
    c.telling("swim_end(01-Day)" + kTwin, 1, {19, 66, 242, 78}, Rect{2, 2, 242, 78});
}

// ------------------------------------------------------------------------------------------------------
// Scenery and interface sheets.

// A scenery sheet and its twin: count, names and boxes, trimming, packing, reach.
void scenery(Checker& c, const std::string& sheet, const std::vector<std::string>& names,
             const std::function<std::pair<int, int>(int)>& box, std::array<int, 2> reach, std::array<int, 2> twinReach,
             const std::set<int>& whole = {}, const std::set<int>& twinWhole = {}, bool tight = false, int twinBox = 0) {
    // Runs the same rules on both resolutions. The box function is given for the standard sheet
    // and doubled inside boxes, while the reach and the whole-box positions are passed separately,
    // because each sheet is trimmed and packed on its own.
    for (int r = 0; r < 2; ++r) {
        std::string s = sheet + (r ? kTwin : "");
        const Frames* f = c.get(s);
        if (!f) continue;
        if (c.count(s, *f, names.size())) c.names(s, *f, names);
        c.boxes(s, *f, box, r ? twinBox : 0);
        c.allTrimmed(s, *f, r ? twinWhole : whole);
        c.packing(s, *f);
        if (tight) c.tight(s, *f);
        auto [w, h] = r ? twinReach : reach;
        c.reach(s, *f, w, h);
    }
}

// Frame names as text in byte order.
void sortedNames(Checker& c, const std::string& sheet, int first, int last) {
    // Compares strictly, so a repeated name fails too. Byte order puts "100M.png" before
    // "10M.png", because the character 0 sorts before M, and "50M.png" before "5M.png".
    const Frames* f = c.get(sheet);
    if (!f) return;
    for (int p = first + 1; p <= last && p <= static_cast<int>(f->size()); ++p) {
        if (!((*f)[p - 2].name < (*f)[p - 1].name)) c.fail(sheet, "frames " + std::to_string(p - 1) + " and " + std::to_string(p) + " are not in name order");
    }
}

// The first column and the first row lie exactly 2 pixels in.
void firstRowAndColumn(Checker& c, const std::string& sheet) {
    const Frames* f = c.get(sheet);
    if (!f || f->empty()) return;
    // Looks at the smallest x and y over all frames, which may come from two different frames.
    // Packing only demands at least 2; this also refuses a sheet that starts further in.
    int minX = 1 << 30, minY = 1 << 30;
    for (const Frame& x : *f) {
        minX = std::min(minX, x.t.x);
        minY = std::min(minY, x.t.y);
    }
    if (minX != 2 || minY != 2) c.fail(sheet, "its first column or row does not lie 2 pixels in");
}

void track(Checker& c) {
    // Two layers of three Themes with four adverts each make 24 names. The near layer fills
    // positions 1 to 12, and that is where the box function changes from 100 by 75 to 60 by 45.
    std::vector<std::string> banner;
    for (const char* layer : {"Back01", "Back03"}) {
        for (const char* T : kThemes) {
            for (int k = 1; k <= 4; ++k) banner.push_back(std::string("Game - ") + layer + " " + T + " - Advert" + two(k) + ".png");
        }
    }
    scenery(c, "banners", banner, [](int p) { return p <= 12 ? std::pair{100, 75} : std::pair{60, 45}; }, {252, 492}, {490, 936});
    c.telling("banners", 1, {3, 2, 94, 63}, Rect{98, 327, 94, 63});
    c.telling("banners" + kTwin, 1, {8, 4, 186, 126}, Rect{190, 642, 186, 126});
    c.telling("banners", 13, {1, 0, 58, 39}, Rect{194, 371, 58, 39});
    c.telling("banners" + kTwin, 13, {5, 2, 112, 76}, Rect{2, 860, 112, 76});

    // Already in the byte order of the finished names, which sortedNames confirms below. An entry
    // added at its numeric place would break that order and shift the positions after it.
    const char* dist[] = {"100", "10", "110", "150", "200", "20", "250", "300", "30", "350", "400", "40", "50", "60", "70", "80", "90"};
    const char* sheets[] = {"distance_signs_day", "distance_signs_evening", "distance_signs_night"};
    for (int t = 0; t < 3; ++t) {
        std::vector<std::string> n;
        for (const char* d : dist) n.push_back(std::string("Game - Back02 ") + kThemes[t] + " - " + d + "M.png");
        scenery(c, sheets[t], n, [](int) { return std::pair{120, 120}; }, {212, 972}, {420, 1926});
        for (int r = 0; r < 2; ++r) {
            std::string s = sheets[t] + std::string(r ? kTwin : "");
            if (const Frames* f = c.get(s)) {
                for (std::size_t i = 0; i < f->size(); ++i) {
                    Rect want = r ? Rect{16, 15, 208, 212} : Rect{8, 8, 104, 106};
                    if ((*f)[i].c != want) c.fail(s, "frame " + std::to_string(i + 1) + " should show the board at " + str(want));
                }
            }
            sortedNames(c, s, 1, 17);
            firstRowAndColumn(c, s);
            // The three Themes keep the same board at the same position and place, so a record can
            // use one position list for all of them.
            if (t > 0) c.equalRects(sheets[0] + std::string(r ? kTwin : ""), s, true);
        }
    }
    c.telling("distance_signs_day", 2, {8, 8, 104, 106}, Rect{2, 866, 104, 106});
    c.telling("distance_signs_day" + kTwin, 2, {16, 15, 208, 212}, Rect{2, 1714, 208, 212});

    std::vector<std::string> lines;
    for (int k = 1; k <= 4; ++k) lines.push_back("Game - Back02 (01-02-03-All) - Line" + two(k) + ".png");
    scenery(c, "start_end_line", lines, [](int) { return std::pair{120, 120}; }, {204, 184}, {402, 360});
    for (int r = 0; r < 2; ++r) {
        std::string s = "start_end_line" + std::string(r ? kTwin : "");
        if (const Frames* f = c.get(s)) {
            for (const Frame& x : *f) {
                // Height and top edge are fixed while the width has a range, because the four
                // markings differ in width only.
                bool ok = r ? (x.c.y == 57 && x.c.h == 178 && x.c.w >= 182 && x.c.w <= 202) : (x.c.y == 28 && x.c.h == 90 && x.c.w >= 92 && x.c.w <= 102);
                if (!ok) c.fail(s, "\"" + x.name + "\" is not a line marking of the stated height and width");
            }
        }
        firstRowAndColumn(c, s);
    }
    for (const std::string& s : {std::string("banners"), "banners" + kTwin}) firstRowAndColumn(c, s);
    // The twins are trimmed from the larger art on their own: no visible part is an exact double.
    for (const char* s : {"banners", "distance_signs_day", "distance_signs_evening", "distance_signs_night", "start_end_line"}) {
        // The tolerance of about a million pixels switches off the nearness test on purpose; only
        // the ban on exact doubles remains.
        c.twinNear(s, 1 << 20, true);
    }
    c.telling("start_end_line", 1, {3, 28, 92, 90}, Rect{100, 94, 92, 90});
    c.telling("start_end_line" + kTwin, 1, {7, 57, 182, 178}, Rect{194, 182, 182, 178});
}

void fieldEvents(Checker& c) {
    std::vector<std::string> hurdle;
    for (const char* T : kThemes) {
        for (int k = 1; k <= 7; ++k) hurdle.push_back(std::string("Game - Back02 ") + T + " - Hurdle" + two(k) + ".png");
    }
    // Frames 2 and 4 of each block of seven: 2 and 4, 9 and 11, 16 and 18. They fill their whole
    // box in both resolutions, so they must be marked untrimmed.
    const std::set<int> tipping = {2, 4, 9, 11, 16, 18};
    scenery(c, "hurdle_animation", hurdle, [](int) { return std::pair{120, 120}; }, {502, 488}, {990, 968}, tipping, tipping, true);
    c.twinNear("hurdle_animation", 4);
    // Each Theme's hurdle stands on its first frame and lies on frames 3, 5, 6 and 7.
    for (int r = 0; r < 2; ++r) {
        std::string s = "hurdle_animation" + std::string(r ? kTwin : "");
        const Frames* f = c.get(s);
        if (!f || f->size() != 21) continue;
        // Index 7 * t is the first frame of Theme t, counting from 0, and k positions into the
        // block is therefore 7 * t + k - 1. For Night, frames 15, 17, 19, 20 and 21 are checked.
        for (int t = 0; t < 3; ++t) {
            const Rect& standing = (*f)[7 * t].c;
            if (standing.h <= standing.w) c.fail(s, "frame " + std::to_string(7 * t + 1) + " does not show the hurdle upright");
            for (int k : {3, 5, 6, 7}) {
                const Rect& lying = (*f)[7 * t + k - 1].c;
                if (lying.w <= lying.h) c.fail(s, "frame " + std::to_string(7 * t + k) + " does not show the hurdle lying");
            }
        }
    }
    c.telling("hurdle_animation", 1, {8, 9, 66, 106}, Rect{262, 312, 66, 106});
    c.telling("hurdle_animation" + kTwin, 1, {19, 19, 128, 210}, Rect{510, 492, 128, 210});
    c.telling("hurdle_animation", 2, {0, 0, 120, 120});
    c.telling("hurdle_animation" + kTwin, 4, {0, 0, 240, 240});

    std::vector<std::string> red;
    for (const char* T : kThemes) {
        // "5" stands last because of the byte order of the full names, not because of its
        // distance.
        for (const char* d : {"10", "20", "30", "40", "50", "5"}) red.push_back(std::string("Game - Back02 ") + T + " - Countdown (Alt) " + d + "M.png");
    }
    scenery(c, "red_signs", red, [](int) { return std::pair{60, 50}; }, {254, 180}, {510, 252}, {}, {}, true);
    sortedNames(c, "red_signs", 1, 6);
    c.twinNear("red_signs", 4);
    c.telling("red_signs", 6, {3, 0, 56, 48}, Rect{118, 2, 56, 48});

    for (const char* T : kThemes) {
        std::vector<std::string> signs = {"Game - Back02 (01-02-03) - Javelin - Line.png"};
        for (const char* d : {"100", "10", "20", "30", "40", "50", "60", "70", "80", "90"}) {
            signs.push_back(std::string("Game - Back02 ") + T + " - Javelin - " + d + "M.png");
        }
        std::string s = "javelin_distance_signs" + std::string(T);
        scenery(c, s, signs, [](int p) { return p == 1 ? std::pair{130, 110} : std::pair{60, 40}; }, {220, 218}, {434, 428}, {}, {}, true);
        // A tolerance of 0 makes these twins exact doubles, unlike the trackside boards, for which
        // a double is a fault.
        c.twinNear(s, 0);
        for (int r = 0; r < 2; ++r) {
            std::string name = s + (r ? kTwin : "");
            if (const Frames* f = c.get(name)) {
                // Starts at index 1 because the first frame is the line marking, which has its own
                // box and rectangle.
                for (std::size_t i = 1; i < f->size(); ++i) {
                    Rect want = r ? Rect{22, 8, 88, 72} : Rect{11, 4, 44, 36};
                    if ((*f)[i].c != want) c.fail(name, "sign " + std::to_string(i + 1) + " should have the colour rectangle " + str(want));
                }
            }
            c.equalRects("javelin_distance_signs(01-Day)" + std::string(r ? kTwin : ""), name, true);
        }
    }
    c.telling("javelin_distance_signs(01-Day)", 1, {3, 0, 126, 102}, Rect{2, 2, 126, 102});

    std::vector<std::string> jav;
    for (const char* T : kThemes) {
        for (int k = 1; k <= 2; ++k) jav.push_back(std::string("Char - Javelin ") + T + " - Anim" + two(k) + ".png");
    }
    // The Night javelin's first frame, position 5, fills its box in the standard sheet only. In
    // the twin it is 300 by 18 in a box of 300 by 20 and so still counts as trimmed.
    scenery(c, "javelin_item", jav, [](int) { return std::pair{150, 10}; }, {152, 52}, {302, 86}, {5}, {}, true);
    c.twinNear("javelin_item", 4);
    c.telling("javelin_item", 1, {2, 3, 146, 4}, Rect{2, 48, 146, 4});
    c.telling("javelin_item" + kTwin, 5, {0, 0, 300, 18});
}

void interface(Checker& c) {
    std::vector<std::string> gui = {"GUI - Speed - Back.png", "GUI - Speed - Bar.png", "GUI - Speed - Bar (Locked).png", "GUI - Speed - Front.png",
                                    "GUI - Stamina - Back.png", "GUI - Stamina - Bar.png", "GUI - Stamina - Front.png",
                                    "GUI - Timer - Art (Small Shadow Bottom).png", "GUI - Timer - Art.png"};
    for (int d = 0; d <= 9; ++d) gui.push_back("GUI - Timer - Number " + std::to_string(d) + ".png");
    gui.push_back("GUI - Timer - Punkt.png");
    // The positions follow the name list: 1 to 4 speed, 5 to 7 stamina, 8 and 9 the timer's art,
    // 10 to 19 the digits and 20 the point. Inserting a name moves these limits and the digit loop
    // below.
    scenery(c, "ingame_gui", gui, [](int p) {
        return p <= 4 ? std::pair{205, 16} : p <= 7 ? std::pair{105, 10} : p <= 9 ? std::pair{100, 45} : std::pair{20, 25};
    }, {249, 119}, {506, 248});
    for (int r = 0; r < 2; ++r) {
        std::string s = "ingame_gui" + std::string(r ? kTwin : "");
        if (const Frames* f = c.get(s); f && f->size() == 20) {
            for (int p = 10; p <= 19; ++p) {
                if ((*f)[p - 1].c.w > (r ? 28 : 14)) c.fail(s, "digit " + std::to_string(p - 10) + " is wider than 14 points");
            }
            // The twin's bar is 400 wide and not 402, although the back piece does measure 402.
            // The difference of 2 stays within the tolerance of 4 used below.
            if ((*f)[1].c.w != (r ? 400 : 201)) c.fail(s, "the speed bar should be " + std::string(r ? "400" : "201") + " wide");
        }
    }
    c.twinNear("ingame_gui", 4);
    c.telling("ingame_gui", 1, {2, 2, 201, 12}, Rect{2, 32, 201, 12});
    c.telling("ingame_gui" + kTwin, 1, {4, 4, 402, 24}, Rect{2, 32, 402, 24});

    std::vector<std::string> lights;
    for (int k = 1; k <= 7; ++k) lights.push_back("GUI - Ready Set Go - Anim" + two(k) + ".png");
    scenery(c, "startsignals", lights, [](int) { return std::pair{95, 40}; }, {186, 160}, {372, 304});
    for (int r = 0; r < 2; ++r) {
        std::string s = "startsignals" + std::string(r ? kTwin : "");
        if (const Frames* f = c.get(s)) {
            // Lights are swapped in place, so the first one sets the rectangle for the rest. An
            // empty sheet never enters the loop, so the first frame is not read then.
            for (const Frame& x : *f) {
                if (x.c != (*f)[0].c) c.fail(s, "\"" + x.name + "\" has another colour rectangle than the first light");
            }
        }
    }
    c.twinNear("startsignals", 4);
    c.telling("startsignals", 1, {2, 0, 91, 38}, Rect{2, 122, 91, 38});
    c.telling("startsignals" + kTwin, 1, {5, 2, 180, 74}, Rect{2, 230, 180, 74});

    std::vector<std::string> tiles;
    for (const char* part : {"Discipline 100m (Back)", "Discipline 100m-400m (Front)", "Discipline 200m (Back)", "Discipline 300m (Back)",
                             "Discipline 400m (Back)", "Discipline High Jump (Back)", "Discipline High Jump (Front)",
                             "Discipline Hurdles (Back)", "Discipline Hurdles (Front)", "Discipline Javelin (Back)",
                             "Discipline Javelin (Front)", "Discipline Long Jump (Back)", "Discipline Long Jump (Front)",
                             "Discipline Swimming (Back)", "Discipline Swimming (Front)", "Icon Border (Bronze)", "Icon Border (Gold)",
                             "Icon Border (Locked)", "Icon Border (Normal)", "Icon Border (Silver)"}) {
        tiles.push_back(std::string("GUI - Selection Screen - ") + part + ".png");
    }
    // The tile boxes are square, 98 in the standard sheet and 195 in the twin, so the usual
    // doubling to 196 is overridden by the last argument.
    scenery(c, "levelmenu", tiles, [](int) { return std::pair{98, 98}; }, {332, 506}, {652, 1018}, {}, {}, false, 195);
    sortedNames(c, "levelmenu", 1, 20);
    c.twinNear("levelmenu", 4);  // near twice the standard pieces, trimmed on their own
    c.telling("levelmenu", 1, {5, 3, 78, 80}, Rect{254, 240, 78, 80});
    c.telling("levelmenu" + kTwin, 1, {10, 6, 155, 159}, Rect{497, 467, 155, 159});

    // The logo: twenty positions over seven drawings; positions of one drawing are one record.
    const int shows[20] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    // Twenty names over seven drawings, so names repeat in this list. Positions 13 and 17 are the
    // first to show drawings 4 and 6.
    std::vector<std::string> logo;
    for (int d : shows) logo.push_back("Screen - Splash - HalvorskAnim" + two(d) + ".png");
    for (int r = 0; r < 2; ++r) {
        std::string s = "intro_gfx" + std::string(r ? kTwin : "");
        const Frames* f = c.get(s);
        if (!f) continue;
        if (c.count(s, *f, 20)) c.names(s, *f, logo);
        // The logo has the same 340 box in both resolutions, which is why the twin size is given
        // and not doubled.
        c.boxes(s, *f, [](int) { return std::pair{340, 340}; }, 340);
        c.allTrimmed(s, *f);
        c.packing(s, *f, 2, 2, true);
        c.reach(s, *f, 614, 962);
        if (f->size() == 20) {
            for (int i = 0; i < 20; ++i) {
                for (int j = 0; j < i; ++j) {
                    bool one = shows[i] == shows[j];
                    bool equal = (*f)[i].c == (*f)[j].c && (*f)[i].t == (*f)[j].t;
                    // Equality is demanded in both directions: positions 1 and 4 show drawing 1
                    // and must be one record, positions 1 and 2 must not. This takes over from
                    // packing, which was told to let any frames coincide.
                    if (one != equal) c.fail(s, "positions " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + (one ? " should be one record" : " should be two pictures"));
                }
            }
        }
    }
    // The twin repeats the standard logo rectangle for rectangle, so changing one file means
    // changing the other.
    if (const Frames* low = c.get("intro_gfx"); low) c.equalRects("intro_gfx", "intro_gfx" + kTwin, true);
    c.telling("intro_gfx", 1, {95, 32, 148, 106}, Rect{466, 116, 148, 106});

    // Rhythm marks: the first seven frames exactly as stated.
    struct Given {
        const char* name;
        Rect lowC, lowT, highC, highT;
    };
    // Both resolutions side by side. The twin rectangles are not plain doubles: the first colour
    // rectangle doubles to {0, 2, 60, 56}, but the twin has {0, 3, 58, 54}.
    const Given given[7] = {
        {"GUI - Rythm - Button Green (End) - Anim01.png", {0, 1, 30, 28}, {184, 4, 30, 28}, {0, 3, 58, 54}, {326, 4, 58, 54}},
        {"GUI - Rythm - Button Green (End) - Anim02.png", {0, 3, 28, 24}, {72, 38, 28, 24}, {0, 7, 54, 46}, {4, 418, 54, 46}},
        {"GUI - Rythm - Button Green (End) - Anim03.png", {0, 4, 26, 22}, {138, 66, 26, 22}, {0, 9, 52, 42}, {64, 350, 52, 42}},
        {"GUI - Rythm - Button Green (End) - Anim04.png", {0, 5, 26, 20}, {126, 120, 26, 20}, {0, 10, 50, 40}, {178, 340, 50, 40}},
        {"GUI - Rythm - Button Green (End) - Anim05.png", {0, 5, 26, 20}, {158, 118, 26, 20}, {0, 10, 50, 40}, {178, 294, 50, 40}},
        {"GUI - Rythm - Button Green (Start) - Anim01.png", {0, 1, 30, 28}, {148, 4, 30, 28}, {2, 3, 58, 54}, {262, 4, 58, 54}},
        {"GUI - Rythm - Button Green (Start) - Anim02.png", {2, 3, 28, 24}, {38, 38, 28, 24}, {6, 7, 54, 46}, {4, 366, 54, 46}},
    };
    for (int r = 0; r < 2; ++r) {
        std::string s = "rythm" + std::string(r ? kTwin : "");
        const Frames* f = c.get(s);
        if (!f) continue;
        if (f->size() < 7) {
            c.fail(s, "holds fewer than the seven stated frames");
            continue;
        }
        for (int i = 0; i < 7; ++i) {
            const Frame& x = (*f)[i];
            std::string want = r ? twinName(given[i].name) : given[i].name;
            if (x.name != want) c.fail(s, "frame " + std::to_string(i + 1) + " is \"" + x.name + "\", not \"" + want + "\"");
            c.telling(s, i + 1, r ? given[i].highC : given[i].lowC, r ? given[i].highT : given[i].lowT);
            if (x.bw != (r ? 60 : 30) || x.bh != (r ? 60 : 30)) c.fail(s, "frame " + std::to_string(i + 1) + " has the wrong box");
        }
        c.allTrimmed(s, *f);
        // A gap of 0 lets neighbours touch but not overlap. The margin of 2 to the image edge
        // still holds.
        c.packing(s, *f, 2, 0);
        sortedNames(c, s, 1, 7);
        // Past the seven stated frames the standard sheet is the model. Its names go in unchanged,
        // because names adds the suffix itself for a twin. The standard sheet is not compared with
        // itself.
        if (const Frames* low = c.get("rythm"); low && r == 1) {
            if (low->size() != f->size()) c.fail(s, "holds another number of frames than the standard sheet");
            c.names(s, *f, [&] {
                std::vector<std::string> n;
                for (const Frame& x : *low) n.push_back(x.name);
                return n;
            }());
            for (std::size_t i = 0; i < std::min(low->size(), f->size()); ++i) {
                if ((*f)[i].bw != 2 * (*low)[i].bw || (*f)[i].bh != 2 * (*low)[i].bh) c.fail(s, "frame " + std::to_string(i + 1) + " does not double its box");
            }
        }
    }
    // The narrower tolerance fits the stated frames: in the first, each value strays from its
    // double by at most 2.
    c.twinNear("rythm", 2);
}

// Every twin holds its standard sheet's pictures at the same positions with " (960x640)" in the names and,
// but for the logo and the tiles, boxes twice as wide and high.
void twins(Checker& c, const std::vector<std::string>& names) {
    // Covers each pair of sheets in the catalogue with one general rule, including those whose own
    // function states only part of their frames. Twins in the list are passed over, since they are
    // reached through their standard name.
    for (const std::string& s : names) {
        if (isTwin(s)) continue;
        const Frames* low = c.get(s);
        const Frames* high = c.get(s + kTwin);
        if (!low || !high) continue;
        if (low->size() != high->size()) {
            c.fail(s + kTwin, "holds " + std::to_string(high->size()) + " frames against " + std::to_string(low->size()));
            // With unequal counts the positions no longer correspond, so a frame-by-frame
            // comparison would only bury the one message that matters.
            continue;
        }
        for (std::size_t i = 0; i < low->size(); ++i) {
            if ((*high)[i].name != twinName((*low)[i].name)) c.fail(s + kTwin, "frame " + std::to_string(i + 1) + " is not the twin of \"" + (*low)[i].name + "\"");
            // The names of these two are still compared; only the doubling is left out, as the
            // logo keeps its box of 340 and the tiles go from 98 to 195.
            if (s == "intro_gfx" || s == "levelmenu") continue;
            if ((*high)[i].bw != 2 * (*low)[i].bw || (*high)[i].bh != 2 * (*low)[i].bh) c.fail(s + kTwin, "frame " + std::to_string(i + 1) + " does not double its box");
        }
    }
}

}  // namespace

// Eleven sheets for each of three Themes and fifteen without one make 48, and with the twins 96
// names. A new sheet has to be added here, or checkAll reports its file as unknown.
std::vector<std::string> expectedNames() {
    std::vector<std::string> low;
    for (const char* T : kThemes) {
        std::string t = T;
        for (const std::string& s : {"ready_set_anim " + t, "run_anim " + t, "highjump" + t, "longjump_" + t, "javelin_run" + t,
                                     "javelin_run_loop" + t, "javelin_throw" + t, "swim_ready" + t, "swim" + t, "swim_end" + t,
                                     "javelin_distance_signs" + t}) {
            low.push_back(s);
        }
    }
    for (const char* s : {"hurdles_jumping", "hurdles_crashing", "banners", "distance_signs_day", "distance_signs_evening",
                          "distance_signs_night", "hurdle_animation", "ingame_gui", "intro_gfx", "javelin_item", "levelmenu",
                          "red_signs", "rythm", "start_end_line", "startsignals"}) {
        low.push_back(s);
    }
    std::vector<std::string> all;
    for (const std::string& s : low) {
        all.push_back(s);
        all.push_back(s + kTwin);
    }
    // The order is needed: checkAll looks names up with a binary search, which gives wrong answers
    // on an unsorted list.
    std::sort(all.begin(), all.end());
    return all;
}

SheetFiles loadSheets(const std::string& root) {
    SheetFiles files;
    for (const char* folder : {"athlete", "scenery"}) {
        std::filesystem::path dir = std::filesystem::path(root) / "sheets" / folder;
        // A missing folder is not an error at this point; its sheets are absent from the result
        // and checkAll then reports each as missing.
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // The key is the file name without ".json", and the folder is not part of it. A file
            // that does not parse is stored as a discarded value, without an exception, so that
            // checkFormat can name it.
            files[entry.path().stem().string()] = Json::parse(in, nullptr, false);
        }
    }
    return files;
}

// Judges one file without knowing which sheet it is, apart from the image bounds. Data that does
// not parse or has the wrong form gives a single message, because nothing after it could be read.
std::vector<std::string> checkFormat(const std::string& name, const Json& data) {
    std::vector<std::string> errors;
    if (data.is_discarded()) return {name + ": does not parse as JSON"};
    Frames frames;
    std::string why;
    if (!readFrames(data, frames, why)) return {name + ": " + why};
    if (frames.empty()) errors.push_back(name + ": holds no frames");
    bool twin = isTwin(name);
    // A standard sheet may use up to 512 by 1024 pixels and a twin twice that each way. The logo
    // has 1024 by 1024 in both resolutions, matching its equal rectangles.
    int imageW = name.starts_with("intro_gfx") ? 1024 : twin ? 1024 : 512;
    int imageH = name.starts_with("intro_gfx") ? 1024 : twin ? 2048 : 1024;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        std::string at = name + ": frame " + std::to_string(i + 1) + " ";
        if (f.c.w != f.t.w || f.c.h != f.t.h) errors.push_back(at + "has colour and texture rectangles of different sizes");
        if (f.c.right() > f.bw || f.c.bottom() > f.bh) errors.push_back(at + "has a colour rectangle outside its box");
        bool whole = f.c == Rect{0, 0, f.bw, f.bh};
        // The flag must be the opposite of filling the box, so equal values are the fault: marked
        // trimmed yet whole, or marked untrimmed yet smaller.
        if (f.trimmed == whole) errors.push_back(at + (whole ? "fills its box but is marked trimmed" : "is marked untrimmed but does not fill its box"));
        if (f.rotated) errors.push_back(at + "is stored turned");
        if (f.t.right() > imageW || f.t.bottom() > imageH) errors.push_back(at + "lies outside the sheet image bounds");
        if (f.t.w == 0 || f.t.h == 0) errors.push_back(at + "is empty");
        for (std::size_t j = 0; j < i; ++j) {
            // Two frames may share a stored piece only if they also show it at the same place.
            // Otherwise they may touch but not overlap; the wider gaps are left to the family
            // rules.
            if (f.t == frames[j].t) {
                if (f.c != frames[j].c) errors.push_back(at + "shares a texture rectangle with frame " + std::to_string(j + 1) + " but not its picture");
            } else if (separation(f.t, frames[j].t) < 0) {
                errors.push_back(at + "overlaps frame " + std::to_string(j + 1));
            }
        }
    }
    return errors;
}

// An empty result means that no rule was broken. Missing files come first, then the form of each
// file, then the rules for the game's sheets, so basic faults stand above those they may cause.
std::vector<std::string> checkAll(const SheetFiles& files) {
    std::vector<std::string> errors;
    const auto names = expectedNames();
    for (const std::string& n : names) {
        if (!files.count(n)) errors.push_back(n + ": missing");
    }
    int whole = 0;
    for (const auto& [name, data] : files) {
        if (!std::binary_search(names.begin(), names.end(), name)) errors.push_back(name + ": not a sheet of the game");
        auto e = checkFormat(name, data);
        errors.insert(errors.end(), e.begin(), e.end());
        Frames frames;
        std::string why;
        if (readFrames(data, frames, why)) {
            // Counts the untrimmed flags as the files state them, over all files that can be read;
            // whether a flag is right is checkFormat's concern.
            for (const Frame& f : frames) whole += f.trimmed ? 0 : 1;
        }
    }
    // The sum follows from the sheet rules: six tipping hurdle frames in each of two resolutions
    // make 12, and the Night javelin in the standard sheet makes 13. Changing a set of whole-box
    // positions means changing this number.
    if (whole != 13) errors.push_back("the game holds " + std::to_string(whole) + " whole-box frames, not 13");
    // Works on the same list, so its messages follow those already gathered. The order of the
    // calls below affects only the order of the messages, as the checker's cache is filled on
    // demand.
    Checker c(files, errors);
    startAndRun(c);
    hurdleAthletes(c);
    jumpAthletes(c);
    javelinAthletes(c);
    swimmers(c);
    track(c);
    fieldEvents(c);
    interface(c);
    twins(c, names);
    return errors;
}

}  // namespace sheetrules
