#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Marks the networked player's rider; it has no behaviour of its own.
class SkeletonPhotonScript : public engine::Component {};

}  // namespace vexmoor
