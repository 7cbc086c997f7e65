#include "shell/scene.h"

namespace shell {

// A new object of the named scene, or nullptr when no scene has that name.
std::shared_ptr<Scene> SceneRegistry::make(const std::string& name, Game& game) const {
    auto found = factories_.find(name);
    if (found == factories_.end()) return nullptr;
    return found->second(game);
}

}  // namespace shell
