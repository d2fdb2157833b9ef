/*
 * Accepts a hit only while the object and its parents are active; the point is ignored.
 */
#include "ui/IgnoreUiRaycastWhenInactive.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(engine::Vector2 /*screenPoint*/) {
    return Owner().ActiveInHierarchy();
}

VEX_REGISTER(IgnoreUiRaycastWhenInactive) {}

}  // namespace vexmoor
