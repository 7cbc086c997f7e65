#include "shell/startup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/quote.h"
#include "shell/game.h"
#include "shell/utility.h"

namespace shell {

namespace {

constexpr double kContentWidth = 480;
constexpr double kContentHeight = 320;

// Rounds up, so that a rounding error just above a whole number does not add a point.
double roundUp(double value) { return std::ceil(value - 1e-9); }

// Whether a loaded value stands for "no value yet": the number 0 or the text "0".
bool isNoValue(const nlohmann::json& value) {
    return (value.is_number() && value.get<double>() == 0) || (value.is_string() && value.get<std::string>() == "0");
}

// What the entries of a saved table may be; anything else in an entry counts as none.
struct TableRule {
    double none;
    double lowest;
    double highest;
};
constexpr TableRule kHighscoreRule{Game::kNoHighscore, 0, std::numeric_limits<double>::max()};
constexpr TableRule kMedalRule{Game::kNoMedal, 1, 8};

// The table entry a saved entry stands for: a finite number in the rule's range, else none.
double tableEntry(const nlohmann::json& saved, const TableRule& rule) {
    if (!saved.is_number()) return rule.none;
    const double value = saved.get<double>();
    return std::isfinite(value) && value >= rule.lowest && value <= rule.highest ? value : rule.none;
}

// Keeps a table file that cannot be used beside itself, so that the fresh table written next replaces
// nothing; when even that fails, this run keeps the table in memory only. Whether the fresh table may be saved.
bool keepBrokenTable(Game& game, const std::string& fileName, pf::Storage::Status status) {
    const std::string what = status == pf::Storage::Status::Unreadable ? "cannot be read"
                             : status == pf::Storage::Status::TooLarge ? "is too large"
                                                                       : "holds no table";
    if (std::optional<std::string> aside = game.platform.storage().keepAside(fileName)) {
        game.platform.log().line("saved: " + pf::quote(fileName) + " " + what + "; kept it as " + pf::quote(*aside) +
                                 " and started afresh");
        return true;
    }
    game.inMemoryOnly.insert(fileName);
    game.platform.log().line("saved: " + pf::quote(fileName) + " " + what +
                             " and cannot be kept aside; its table stays in memory and is not saved this run");
    return false;
}

// A Discipline-number table from the saved file, entry by entry; a fresh one (saved at once) when there is
// none yet. A shorter list is padded with none. A file that cannot be read or holds no table is kept aside
// before the fresh table is saved.
std::vector<double> loadTable(Game& game, const std::string& fileName, const TableRule& rule) {
    pf::Storage::Status status;
    std::optional<nlohmann::json> value = utility::loadValue(game.platform.storage(), fileName, status);
    std::vector<double> table(Game::kTableEntries + 1, rule.none);
    if (value && value->is_array()) {
        for (int n = 1; n <= Game::kTableEntries && n <= static_cast<int>(value->size()); ++n) {
            table[n] = tableEntry((*value)[n - 1], rule);
        }
        return table;
    }
    if ((!value || !isNoValue(*value)) && !keepBrokenTable(game, fileName, status)) return table;
    game.saveTable(fileName, table);
    return table;
}

// A sound switch from the saved file: only the numbers 0 and 1 count; anything else becomes 1, saved at once.
int loadSwitch(Game& game, const std::string& fileName) {
    pf::Storage::Status status;
    std::optional<nlohmann::json> value = utility::loadValue(game.platform.storage(), fileName, status);
    if (value && value->is_number()) {
        const double number = value->get<double>();
        if (number == 0 || number == 1) return static_cast<int>(number);
    }
    if (status != pf::Storage::Status::Unreadable) utility::saveValue(game.platform.storage(), fileName, 1);
    return 1;
}

// On Android: the back key asks before the game quits.
bool onBackKey(pf::Device& device, const pf::KeyEvent& event) {
    if (event.phase != "up" || event.keyName != "back") return false;
    pf::Device::Alert alert;
    alert.title = "Quorvella";
    alert.message = "Exit Game?";
    alert.buttons = {"Yes", "Of course not!"};
    alert.onClick = [&device](int button) {
        if (button == 1) device.requestExit();
    };
    device.showAlert(std::move(alert));
    return true;
}

}  // namespace

void startUp(Game& game, const std::string& firstScene, const std::any& firstParameter) {
    pf::Platform& platform = game.platform;
    pf::Device& device = platform.device();
    device.setStatusBarHidden(true);
    device.setIdleTimer(false);

    game.stageGroup = platform.newGroup();
    platform.stage().insert(game.stageGroup);

    game.HIGHSCORE_FILENAME = "savegame.dat";
    game.MEDALS_FILENAME = "medals.dat";
    game.scaleFactor = 1 / platform.screen().xContentScale;
    game.DEVICE_CORRECTION_X = 0;
    game.DEVICE_CORRECTION_Y = 0;
    game.SCREEN_WIDTH = kContentWidth;
    game.SCREEN_HEIGHT = kContentHeight;
    game.CHAR_ANIMS = std::make_unique<CharAnimations>();
    game.GAME_ANIMS = std::make_unique<GameAnimations>(platform, game.sheets, game.scaleFactor);
    if (game.modules.makeResultGenerator) game.modules.makeResultGenerator(game);
    if (game.modules.makeAchievements) game.modules.makeAchievements(game);
    game.FONT = "visitor1";
    game.SFX = 1;
    game.MUSIC = 1;
    game.MUSIC_FILENAME = "music.dat";
    game.SFX_FILENAME = "sfx.dat";
    game.AUDIO.reset();
    game.QVR_ANALYTICS_KEY = game.settings.analyticsKey;

    device.setMultitouch(true);
    calculateScreenCorrection(game);
    // The athletes' sprites are cut for the corrected resolution now, so that no animation is cut in play.
    game.CHAR_ANIMS->sprites(platform, game.sheets, resolutionSuffix(game.scaleFactor));
    for (const std::string& saved : savedFiles(game)) platform.storage().removeStaleTemporaries(saved);
    loadScore(game);
    loadMusic(game);
    platform.analytics().init(game.QVR_ANALYTICS_KEY);

    std::shared_ptr<pf::Rect> cover = platform.newRect(game.SCREEN_WIDTH, game.SCREEN_HEIGHT);
    cover->fill = pf::Color{0, 0, 0, 1.0};
    cover->x = kContentWidth / 2;
    cover->y = kContentHeight / 2;
    game.stageGroup->insert(cover);
    game.sceneManager.fadeOut(firstScene, game.stageGroup, firstParameter);

    game.systemEventListener = platform.addSystemListener([&device](const pf::SystemEvent& event) {
        if (event.type == "applicationResume") device.setActivityIndicator(false);
    });
    if (device.platformName() == "Android") {
        game.backKeyListener =
            platform.addKeyListener([&device](const pf::KeyEvent& event) { return onBackKey(device, event); });
    }
}

std::vector<std::string> savedFiles(const Game& game) {
    return {game.HIGHSCORE_FILENAME, game.MEDALS_FILENAME,  game.MUSIC_FILENAME,
            game.SFX_FILENAME,       pf::GameServices::kFile, kPlayerSettingsFile};
}

void calculateScreenCorrection(Game& game) {
    const pf::ScreenMetrics& screen = game.platform.screen();
    const double width = screen.contentWidth;
    const double height = screen.contentHeight;
    const double marginX = std::abs(screen.screenOriginX / screen.xContentScale);
    const double marginY = std::abs(screen.screenOriginY / screen.yContentScale);
    const double pixelsWide = roundUp(width / screen.xContentScale + 2 * marginX);
    const double pixelsHigh = roundUp(height / screen.yContentScale + 2 * marginY);
    const double facW = pixelsWide / width;
    const double facH = pixelsHigh / height;
    if (facW > facH) {
        game.DEVICE_CORRECTION_X = (pixelsWide - width * facH) / 2 / facH;
        game.SCREEN_WIDTH = roundUp(kContentWidth * facW / facH);
        game.scaleFactor = facW;
    } else if (facH > facW) {
        game.DEVICE_CORRECTION_Y = (pixelsHigh - height * facW) / 2 / facW;
        game.SCREEN_HEIGHT = roundUp(kContentHeight * facH / facW);
        game.scaleFactor = facH;
    }
}

void loadScore(Game& game) {
    game.HIGHSCORE = loadTable(game, game.HIGHSCORE_FILENAME, kHighscoreRule);
    game.MEDALS = loadTable(game, game.MEDALS_FILENAME, kMedalRule);
}

void loadMusic(Game& game) {
    game.SFX = loadSwitch(game, game.SFX_FILENAME);
    game.MUSIC = loadSwitch(game, game.MUSIC_FILENAME);
    game.AUDIO = std::make_unique<AudioPlayer>(game.platform.audio(), game.SFX, game.MUSIC, &game.platform.log());
}

}  // namespace shell
