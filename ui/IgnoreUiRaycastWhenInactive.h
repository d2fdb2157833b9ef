#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace vexmoor {

// Hit-test filter for interface elements that may be hidden by switching off a parent: such an
// element never takes a touch, which then goes to whatever lies below it.
class IgnoreUiRaycastWhenInactive : public engine::Component, public engine::RaycastFilter {
public:
    // True exactly when this object is active in the scene hierarchy.
    [[nodiscard]] bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;
};

}  // namespace vexmoor
