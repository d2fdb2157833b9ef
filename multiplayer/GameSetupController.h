#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Spawns a networked player at the origin on request (a screen may bind CreatePlayer to a
// button); the arena's run manager spawns the players of a match itself.
class GameSetupController : public engine::Component {
public:
    void CreatePlayer();
};

}  // namespace vexmoor
