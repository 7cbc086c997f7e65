#pragma once
// The scene model: every screen is a Scene object made fresh on every entry and destroyed when left.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/lifetime.h"
#include "shell/results.h"

namespace shell {

class Game;

// The Race role that the multiplayer menu hands to the two-player race: whether this device joins a host
// (or hosts the race itself), and the host's address when one is known beforehand.
struct RaceRole {
    bool joins = false;
    std::string hostAddress;  // empty: found on the local network
};

// Up to two parameters of a scene's `new`; an empty std::any is an absent parameter.
struct SceneArgs {
    std::any p1;
    std::any p2;
};

class Scene : public std::enable_shared_from_this<Scene> {
public:
    explicit Scene(Game& game) : game_(game) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Builds the scene and returns its root group (the scene's `new`).
    virtual pf::GroupPtr create(const SceneArgs& args) = 0;
    // Called just before the scene is left (also on a reload).
    virtual void clean() {}

    Game& game() const { return game_; }
    // Wraps a callback so that it does nothing once this scene is gone.
    template <class F>
    auto guard(F f) const {
        return lifetime_.guard(std::move(f));
    }
    pf::Lifetime& lifetime() { return lifetime_; }

private:
    Game& game_;
    pf::Lifetime lifetime_;
};

// A scene that runs one discipline; the navigation overlay and the results screen call these.
class DisciplineScene : public Scene {
public:
    using Scene::Scene;
    virtual void pause() = 0;
    virtual void restart() = 0;
    // Long jump, javelin and high jump only: reloads the scene for the next attempt of the competition
    // with the result list so far and the Theme.
    virtual void nextAttempt(const ResultList& /*results*/, const std::string& /*theme*/) {}
};

using SceneFactory = std::function<std::shared_ptr<Scene>(Game&)>;

// Scene name to factory: loading a scene by name makes a new object.
class SceneRegistry {
public:
    void add(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    std::shared_ptr<Scene> make(const std::string& name, Game& game) const;
    // Every registered Scene name, in name order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, SceneFactory> factories_;
};

}  // namespace shell
