// Figures of the shell: sprites built from sheet data per second, and scene rebuilds through the scene manager.

#include <chrono>
#include <cstdio>

#include "platform/headless/headless.h"
#include "shell/charSprite.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

// A scene like a race's scenery: a row of banners and an athlete.
class BannerScene : public shell::Scene {
public:
    using Scene::Scene;

    // Builds 30 banners and a runner.
    pf::GroupPtr create(const shell::SceneArgs&) override {
        pf::GroupPtr root = game().platform.newGroup();
        for (int i = 1; i <= 30; ++i) {
            const std::string key = "banner" + std::to_string(i % 4 + 1) + "(01-Day)";
            if (pf::SpritePtr banner = game().GAME_ANIMS->getAnimation(key)) root->insert(banner);
        }
        runner_ = std::make_unique<shell::CharSprite>(game(), root);
        runner_->changeAnimation("ready_set_anim(01-Day)", 70, 150);
        return root;
    }

private:
    std::unique_ptr<shell::CharSprite> runner_;
};

// Milliseconds since a start time.
double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

// Prints the time of a sprite build and of a scene rebuild.
int main() {
    pf::HeadlessBackend backend;
    shell::Game game(backend.platform());
    game.modules.scenes.add("intro", [](shell::Game& g) { return std::make_shared<BannerScene>(g); });
    shell::startUp(game);
    backend.advance(100);

    constexpr int kSprites = 20000;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kSprites; ++i) game.GAME_ANIMS->getAnimation("banner" + std::to_string(i % 4 + 1) + "(02-Evening)");
    const double spriteMs = since(start);
    std::printf("game registry sprite: %.2f us each (%d built)\n", spriteMs * 1000 / kSprites, kSprites);

    constexpr int kRebuilds = 500;
    start = Clock::now();
    for (int i = 0; i < kRebuilds; ++i) {
        game.sceneManager.fadeOutRestart("intro", game.sceneManager.view());
        backend.frames(1);
    }
    const double rebuildMs = since(start);
    std::printf("scene rebuild (30 banners, 1 athlete, one frame): %.3f ms each (%d rebuilds)\n",
                rebuildMs / kRebuilds, kRebuilds);
    return 0;
}
