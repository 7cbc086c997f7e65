#include "shell/scene.h"

namespace shell {

// A new object of the named scene, or nullptr when no scene has that name.
std::shared_ptr<Scene> SceneRegistry::make(const std::string& name, Game& game) const {
    auto found = factories_.find(name);
    if (found == factories_.end()) return nullptr;
    return found->second(game);
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace shell
