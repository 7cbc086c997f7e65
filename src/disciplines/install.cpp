#include "disciplines/install.h"

#include "disciplines/context.h"
#include "disciplines/fourhundredMeters.h"
#include "disciplines/highjump.h"
#include "disciplines/hundredMeters.h"
#include "disciplines/hurdles.h"
#include "disciplines/javelin.h"
#include "disciplines/longjump.h"
#include "disciplines/swimming.h"
#include "disciplines/twohundredMeters.h"
#include "shell/game.h"

namespace disciplines {

namespace {

// What makes a fresh scene of a discipline on the shared context.
using Factory = std::shared_ptr<shell::Scene> (*)(shell::Game&, std::shared_ptr<Context>);

// One discipline scene of the game: its Scene name and its factory.
struct SceneEntry {
    const char* name;
    Factory make;
};

// The scene list: a new race scene is one file (its table and factory) and one row here.
const SceneEntry kScenes[] = {
    {"hundredMeters", makeHundredMeters},
    {"twohundredMeters", makeTwohundredMeters},
    {"fourhundredMeters", makeFourhundredMeters},
    {"hurdles", makeHurdles},
    {"longjump", makeLongJump},
    {"javelin", makeJavelin},
    {"highjump", makeHighJump},
    {"swimming", makeSwimming},
};

}  // namespace

void install(shell::Game& game) { install(game, std::make_shared<Context>()); }

void install(shell::Game& game, const std::shared_ptr<Context>& context) {
    for (const SceneEntry& entry : kScenes) {
        game.modules.scenes.add(entry.name,
                                [context, make = entry.make](shell::Game& g) { return make(g, context); });
    }
}

}  // namespace disciplines
