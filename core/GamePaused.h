#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Marker component with no fields and no behaviour; scenes attach it to tag an object.
class GamePaused : public engine::Component {};

}  // namespace vexmoor
