#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Marks the boat piece. The boat is all body and colliders in its template; it does nothing of
// its own.
class BoatBehaviour : public engine::Component {};

}  // namespace vexmoor
