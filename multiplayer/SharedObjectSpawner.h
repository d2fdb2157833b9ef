#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace vexmoor {

// Puts the arena's shared objects into the room: on the room's master, a networked copy of the
// template named `TemplateName` where each child of this object stands, once per room (the room
// property "SharedObjects" says they are in, so that a master who takes over from one who placed
// them, or who comes back to the arena, places none again). Every client shows them; whoever's
// rider reaches one simulates it from then on.
class SharedObjectSpawner : public engine::Component {
public:
    static constexpr const char* PLACED_PROPERTY = "SharedObjects";

    void Update() override;

    // --- designer-set
    std::string TemplateName = "Crate";

private:
    bool done_ = false;
};

}  // namespace vexmoor
