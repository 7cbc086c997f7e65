#pragma once
// Plugs the discipline scenes into the game.

#include <memory>

namespace shell {
class Game;
}

namespace disciplines {

struct Context;

// Registers the discipline scenes by their Scene names, sharing one new context.
void install(shell::Game& game);
// Registers them sharing the given context (so that other scenes can run on the same speed model).
void install(shell::Game& game, const std::shared_ptr<Context>& context);

}  // namespace disciplines
