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

// Registers the discipline scenes by their Scene names, sharing one new context.
void install(shell::Game& game) { install(game, std::make_shared<Context>()); }

// Registers the discipline scenes by their Scene names, sharing the given context.
void install(shell::Game& game, const std::shared_ptr<Context>& context) {
    auto& scenes = game.modules.scenes;
    scenes.add("hundredMeters", [context](shell::Game& g) { return makeHundredMeters(g, context); });
    scenes.add("twohundredMeters", [context](shell::Game& g) { return makeTwohundredMeters(g, context); });
    scenes.add("fourhundredMeters", [context](shell::Game& g) { return makeFourhundredMeters(g, context); });
    scenes.add("hurdles", [context](shell::Game& g) { return makeHurdles(g, context); });
    scenes.add("longjump", [context](shell::Game& g) { return makeLongJump(g, context); });
    scenes.add("javelin", [context](shell::Game& g) { return makeJavelin(g, context); });
    scenes.add("highjump", [context](shell::Game& g) { return makeHighJump(g, context); });
    scenes.add("swimming", [context](shell::Game& g) { return makeSwimming(g, context); });
}

}  // namespace disciplines
