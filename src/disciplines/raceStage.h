#pragma once
// What the race scenes, the single-player frame and the two-player race, lay out and play alike: registry
// sprites and sounds, the scenery rows of a Theme, the speedometer, the start lights' green light, the
// fault sign, the runners' animation switches and the hand-off to the results screen.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "shell/results.h"

namespace shell {
class CharSprite;
class DisciplineScene;
class Game;
class Scene;
}  // namespace shell

namespace disciplines {

// The track x of a distance sign: 48 points to the metre.
double signX(int n);

// The layers every race scene lays its world in, in its root group bottom to top: the sky, the far
// scenery (parallax), the track and the runners.
struct RaceLayers {
    pf::GroupPtr root;
    pf::GroupPtr sky;
    pf::GroupPtr parallax;
    pf::GroupPtr track;
    pf::GroupPtr runners;
};

// New race layers, each in the root group in its place.
RaceLayers makeRaceLayers(shell::Game& game);

// What a race scene that lays its world in race layers shows of them.
class LaidInLayers {
public:
    const pf::GroupPtr& root() const { return layers_.root; }
    const pf::GroupPtr& trackLayer() const { return layers_.track; }
    const pf::GroupPtr& parallaxLayer() const { return layers_.parallax; }
    const pf::GroupPtr& runnerLayer() const { return layers_.runners; }

protected:
    RaceLayers layers_;
};
// The Theme of a new race (one of the three at random) or of a further attempt (the one given), which
// becomes the game's CURRENT_THEME.
std::string chooseTheme(shell::Game& game, const std::string* given);

// A new sprite of the game registry at (x, y), inserted on top of group when there is one.
pf::SpritePtr place(shell::Game& game, const pf::GroupPtr& group, const std::string& key, double x, double y);
// Plays an effect by Sound key (0 once, -1 endlessly).
void playSfx(shell::Game& game, const std::string& key, int loops);

// Clock digits made once in their group for texts of one layout: "timer_point" where the layout has the
// point and, at every other place (index in the text, x), a digit that shows any figure, so that showing a
// text makes no sprites.
class DigitRow {
public:
    // Makes the group, not yet shown, and its sprites at each (index, x) of texts laid out like `layout`, at y.
    void build(shell::Game& game, const std::string& layout,
               const std::vector<std::pair<std::size_t, double>>& places, double y);
    // Shows the figures of a text of the layout.
    void show(const std::string& text);
    const pf::GroupPtr& group() const { return group_; }

private:
    pf::GroupPtr group_;
    std::vector<std::pair<std::size_t, pf::SpritePtr>> digits_;  // the index in the text each shows
};

// A sized image at (x, y) on top of layer.
std::shared_ptr<pf::Image> addImage(shell::Game& game, const pf::GroupPtr& layer, const std::string& file,
                                    double width, double height, double x, double y);
// A row of count images, the i-th (from 0) named by file(i) and standing at x 240 + 480 i.
void addRow(shell::Game& game, const pf::GroupPtr& layer, const std::function<std::string(int)>& file, int count,
            double width, double height, double y);
// The sky of a Theme along the top of the screen.
void addSky(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme);
// The far scenery row (y 40) and the near one (y 103) of a Theme.
void addScenery(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, int farImages,
                int nearImages);
// Pairs of track tiles of a Theme: the track (y 130) and its front edge (y 290), one pair a screen wide.
void addTrack(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, int pairs);
// The distance signs of a Theme, "mark" n at signX(n).
void addSigns(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, std::span<const int> signs);
// The start line at x 120 and the end line at endLineX, on the signs' line.
void addLines(shell::Game& game, const pf::GroupPtr& layer, double endLineX);
// The advert boards of a Theme along the track, one every 120 points: banner2, banner3, banner4, banner1, ...
void addBanners(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, int count);

// The speedometer's back, bar and front at (x, y) on top of group; the bar, when there is one.
pf::SpritePtr addSpeedometer(shell::Game& game, const pf::GroupPtr& group, double x, double y);
// Masks the speedometer's bar with the speed bar mask at a scale.
void maskSpeedBar(pf::Sprite& bar, double scale);
// Moves a masked bar's mask so that the bar shows `fraction` of its travel (in points at the scale), the
// mask standing `offset` further left.
void showOnBar(const pf::SpritePtr& bar, double fraction, double travel, double scale, double offset = 0);

// Removes the start light shown, if any, and places the light of a registry key at (x, y) on top of root.
pf::SpritePtr replaceLight(shell::Game& game, const pf::SpritePtr& shown, const pf::GroupPtr& root,
                           const std::string& key, double x, double y);
// Shows a runner's animation of a registry key at (x, y), with its runner fields at 0.
void standAt(shell::CharSprite& runner, const std::string& key, double x, double y);
// Switches a runner to the animation of a registry key where it stands, or at (x, y) while it shows nothing.
void switchInPlace(shell::CharSprite& runner, const std::string& key, double x, double y);

// The fault sign at the centre, transparent and not yet shown.
std::shared_ptr<pf::Image> makeFaultSign(shell::Game& game);
// A fault sign made by makeFaultSign fades in over fadeMs on top of root, with the false-start sound;
// `shown` runs when it has.
void fadeInFaultSign(const shell::Scene& scene, const pf::GroupPtr& root, const std::shared_ptr<pf::Image>& fault,
                     double fadeMs, std::function<void()> shown);
// A new fault sign fades in over fadeMs at the centre, on top of root, with the false-start sound; `shown`
// runs when it has. Returns the sign.
std::shared_ptr<pf::Image> showFaultSign(const shell::Scene& scene, const pf::GroupPtr& root, double fadeMs,
                                         std::function<void()> shown);
// Lays the results screen of a scene's race on top of its root group and fades it in over fadeMs; an
// overlay given as `covered` goes first.
void showResultsScreen(shell::DisciplineScene& scene, const pf::GroupPtr& root, const shell::ResultList& results,
                       int discipline, std::optional<std::string> theme, double fadeMs,
                       const pf::GroupPtr& covered = nullptr);

}  // namespace disciplines
