#pragma once
// What the discipline scenes share across scene changes: install() makes one and every scene factory
// holds it, so the speed model outlives the scenes that configure it.

#include "disciplines/sprintAlgorithm.h"

namespace disciplines {

struct Context {
    // The one speed model of the whole game.
    SprintAlgorithm sprintAlgorithm;
};

}  // namespace disciplines
