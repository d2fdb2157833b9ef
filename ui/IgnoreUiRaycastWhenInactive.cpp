#include "ui/IgnoreUiRaycastWhenInactive.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

VEX_REGISTER(IgnoreUiRaycastWhenInactive) {}

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(engine::Vector2 /*screenPoint*/) {
    return Owner().ActiveInHierarchy();
}

}  // namespace vexmoor
