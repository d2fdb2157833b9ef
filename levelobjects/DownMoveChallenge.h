#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Marks the root of a descending challenge (its start, its pieces and its level label); it does
// nothing by itself.
class DownMoveChallenge : public engine::Component {};

}  // namespace vexmoor
