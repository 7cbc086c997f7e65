/*
 * Builds the shared pieces of a race scene: layers, scenery, signs, clock digits, speedometer,
 * fault sign and results screen. Most helpers make a sprite or image, position it and insert it
 * into the group they are given, so the order of calls decides what covers what. Registry sprites
 * may be missing and come back null, while sized images are used without a check. Fades go through
 * the game's transition manager.
 */
#include "disciplines/raceStage.h"

#include "disciplines/sprintAlgorithm.h"
#include "shell/charSprite.h"
#include "shell/game.h"
#include "shell/scene.h"

namespace disciplines {

namespace {

constexpr double kTileWidth = 480;
constexpr double kFirstTileX = 240;
constexpr double kSignY = 176;
constexpr double kStartLineX = 120;
constexpr double kBannerY = 254;
constexpr double kBannerSpacing = 120;
constexpr double kFaultX = 240, kFaultY = 160;

}  // namespace

// Up to 11, n counts tens of metres: 3 stands at 30 m, x 1440. Above that n is metres: 50 stands
// at x 2400.
double signX(int n) { return SprintAlgorithm::kPixelsPerMetre * (n <= 11 ? 10.0 * n : n); }

RaceLayers makeRaceLayers(shell::Game& game) {
    pf::Platform& platform = game.platform;
    RaceLayers layers{platform.newGroup(), platform.newGroup(), platform.newGroup(), platform.newGroup(),
                      platform.newGroup()};
    // Insertion order is drawing order: the sky lies at the bottom, the runners on top.
    for (const pf::GroupPtr& layer : {layers.sky, layers.parallax, layers.track, layers.runners}) {
        layers.root->insert(layer);
    }
    return layers;
}

std::string chooseTheme(shell::Game& game, const std::string* given) {
    // A given theme skips the random draw; otherwise range 1 to 3 less 1 indexes the three themes.
    std::string theme = given ? *given : shell::kThemes[game.platform.random().range(1, 3) - 1];
    game.CURRENT_THEME = theme;
    return theme;
}

// Null when the registry is absent or has no such sprite, so check the result before using it.
// Without a group the sprite is positioned but left for the caller to insert.
pf::SpritePtr place(shell::Game& game, const pf::GroupPtr& group, const std::string& key, double x, double y) {
    pf::SpritePtr sprite = game.GAME_ANIMS ? game.GAME_ANIMS->getAnimation(key) : nullptr;
    if (!sprite) return nullptr;
    sprite->x = x;
    sprite->y = y;
    if (group) group->insert(sprite);
    return sprite;
}

void playSfx(shell::Game& game, const std::string& key, int loops) {
    if (game.AUDIO) game.AUDIO->playSfx(key, loops);
}

// Call it once per row: digits_ isn't cleared, so a second call would add to the digits of the
// first. Places beyond the layout's end are skipped.
void DigitRow::build(shell::Game& game, const std::string& layout,
                     const std::vector<std::pair<std::size_t, double>>& places, double y) {
    group_ = game.platform.newGroup();
    std::vector<std::string> figures;
    // The figures must stay in the order 0 to 9, as show() works out the frame number from the
    // figure.
    for (int d = 0; d <= 9; ++d) figures.push_back("timer_" + std::to_string(d));
    for (const auto& [index, x] : places) {
        if (index >= layout.size()) continue;
        if (layout[index] == '.') {
            place(game, group_, "timer_point", x, y);
            continue;
        }
        pf::SpritePtr digit = game.GAME_ANIMS ? game.GAME_ANIMS->getFrames(figures) : nullptr;
        if (!digit) continue;
        digit->x = x;
        digit->y = y;
        group_->insert(digit);
        digits_.emplace_back(index, digit);
    }
}

// Frames count from 1, so '7' selects frame 8. A place past the end of the text, or a character
// that is no figure, shows 0.
void DigitRow::show(const std::string& text) {
    for (const auto& [index, digit] : digits_) {
        const char c = index < text.size() ? text[index] : '0';
        digit->setFrame(c >= '0' && c <= '9' ? c - '0' + 1 : 1);
    }
}

// The layer must not be null; unlike place(), this inserts without a check.
std::shared_ptr<pf::Image> addImage(shell::Game& game, const pf::GroupPtr& layer, const std::string& file,
                                    double width, double height, double x, double y) {
    auto image = game.platform.newImage(file, width, height);
    image->x = x;
    image->y = y;
    layer->insert(image);
    return image;
}

void addRow(shell::Game& game, const pf::GroupPtr& layer, const std::function<std::string(int)>& file, int count,
            double width, double height, double y) {
    // The step equals the tile width, so neighbours meet without a gap; the third tile stands at
    // 240 + 960 = 1200.
    for (int i = 0; i < count; ++i) addImage(game, layer, file(i), width, height, kFirstTileX + kTileWidth * i, y);
}

void addSky(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme) {
    addImage(game, layer, "Game - Back05 " + theme + ".png", kTileWidth, 30, kFirstTileX, 15);
}

void addScenery(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, int farImages,
                int nearImages) {
    const std::string far = "Game - Back04 " + theme + ".png";
    const std::string near = "Game - Back03 " + theme + ".png";
    // The far row goes in first so that the near one covers it where they overlap.
    addRow(game, layer, [&far](int) { return far; }, farImages, kTileWidth, 80, 40);
    addRow(game, layer, [&near](int) { return near; }, nearImages, kTileWidth, 46, 103);
}

void addTrack(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, int pairs) {
    // Seven pairs make a track of 7 * 480 = 3360 points.
    for (int i = 0; i < pairs; ++i) {
        const double x = kFirstTileX + kTileWidth * i;
        addImage(game, layer, "Game - Back02 " + theme + ".png", kTileWidth, 260, x, 130);
        addImage(game, layer, "Game - Back01 " + theme + ".png", kTileWidth, 60, x, 290);
    }
}

void addSigns(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, std::span<const int> signs) {
    // A number without a registry sprite for this theme leaves its place empty.
    for (int n : signs) place(game, layer, "mark" + std::to_string(n) + theme, signX(n), kSignY);
}

void addLines(shell::Game& game, const pf::GroupPtr& layer, double endLineX) {
    place(game, layer, "start_line", kStartLineX, kSignY);
    place(game, layer, "end_line", endLineX, kSignY);
}

void addBanners(shell::Game& game, const pf::GroupPtr& layer, const std::string& theme, int count) {
    for (int i = 1; i <= count; ++i) {
        // The fourth board is banner1 at x 60 + 360 = 420.
        place(game, layer, "banner" + std::to_string(i % 4 + 1) + theme, 60 + kBannerSpacing * (i - 1), kBannerY);
    }
}

pf::SpritePtr addSpeedometer(shell::Game& game, const pf::GroupPtr& group, double x, double y) {
    // The bar goes between back and front, so that the front is drawn over it.
    place(game, group, "speedometer_back", x, y);
    pf::SpritePtr bar = place(game, group, "speedometer_bar", x, y);
    place(game, group, "speedometer_front", x, y);
    return bar;
}

void maskSpeedBar(pf::Sprite& bar, double scale) { bar.mask = pf::Mask{"speedbar_mask.png", 0, 0, scale, scale}; }

// Does nothing until maskSpeedBar() has given the bar a mask. With travel 100, scale 0.5 and no
// offset, fraction 0.75 puts the mask at x -12.5 and fraction 1 at 0. The fraction isn't clamped,
// so keep it within 0 to 1.
void showOnBar(const pf::SpritePtr& bar, double fraction, double travel, double scale, double offset) {
    if (!bar || !bar->mask) return;
    bar->mask->x = -travel * (1 - fraction) * scale - offset;
}

// The old light goes even when the new key has no sprite. Keep the returned sprite, as the next
// change needs it to remove this light.
pf::SpritePtr replaceLight(shell::Game& game, const pf::SpritePtr& shown, const pf::GroupPtr& root,
                           const std::string& key, double x, double y) {
    if (shown) shown->removeSelf();
    return place(game, root, key, x, y);
}

void standAt(shell::CharSprite& runner, const std::string& key, double x, double y) {
    runner.changeAnimation(key, x, y);
    runner.rspeed = 0;
    runner.lspeed = 0;
    runner.speed = 0;
    runner.yspeed = 0;
}

// The position is read before the switch; the runner's speeds are left as they are, where
// standAt() clears them.
void switchInPlace(shell::CharSprite& runner, const std::string& key, double x, double y) {
    if (runner.sprite) {
        x = runner.sprite->x;
        y = runner.sprite->y;
    }
    runner.changeAnimation(key, x, y);
}

std::shared_ptr<pf::Image> makeFaultSign(shell::Game& game) {
    auto fault = game.platform.newImage("GUI - Fault.png", 70, 73);
    fault->x = kFaultX;
    fault->y = kFaultY;
    // Starts invisible, since the fade only raises alpha to 1.
    fault->alpha = 0;
    return fault;
}

// Takes a sign made beforehand, so that its image needn't be created at the moment of the fault.
void fadeInFaultSign(const shell::Scene& scene, const pf::GroupPtr& root, const std::shared_ptr<pf::Image>& fault,
                     double fadeMs, std::function<void()> shown) {
    shell::Game& game = scene.game();
    root->insert(fault);
    playSfx(game, "false_start", 0);
    shell::TransitionParams fade;
    fade.time = fadeMs;
    fade.alpha = 1;
    fade.onComplete = scene.guard(std::move(shown));
    game.transitionManager.newTransition(fault, std::move(fade), "endScreenTransition");
}

std::shared_ptr<pf::Image> showFaultSign(const shell::Scene& scene, const pf::GroupPtr& root, double fadeMs,
                                         std::function<void()> shown) {
    auto fault = makeFaultSign(scene.game());
    fadeInFaultSign(scene, root, fault, fadeMs, std::move(shown));
    return fault;
}

// The scene must be owned by a shared_ptr, because the request holds it as one.
void showResultsScreen(shell::DisciplineScene& scene, const pf::GroupPtr& root, const shell::ResultList& results,
                       int discipline, std::optional<std::string> theme, double fadeMs, const pf::GroupPtr& covered) {
    shell::Game& game = scene.game();
    const auto& levelEndScreen = game.modules.levelEndScreen;
    if (!levelEndScreen) return;
    // Removed only once a results screen can be asked for; without that module the overlay stays
    // usable.
    if (covered) covered->removeSelf();
    shell::LevelEndRequest request;
    request.scene = std::static_pointer_cast<shell::DisciplineScene>(scene.shared_from_this());
    request.sceneGroup = root;
    request.mode = "single";
    request.results = results;
    request.discipline = discipline;
    request.theme = std::move(theme);
    pf::GroupPtr screen = levelEndScreen(request);
    if (!screen) return;
    root->insert(screen);
    // Transparent before the transition starts, so that the screen fades in from nothing.
    screen->alpha = 0;
    shell::TransitionParams fade;
    fade.time = fadeMs;
    fade.alpha = 1;
    game.transitionManager.newTransition(screen, std::move(fade), "endScreenTransition");
}

}  // namespace disciplines
