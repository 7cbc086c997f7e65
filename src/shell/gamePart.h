#pragma once
// What a layer above the shell keeps in the game's context for the length of a run.

namespace shell {

// A part of the game that a layer above the shell makes and uses (the result generator, the game-services
// client, the tournament): the game's context holds it without knowing what it is.
class GamePart {
public:
    virtual ~GamePart() = default;
};

}  // namespace shell
