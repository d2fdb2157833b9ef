#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace vexmoor {

// Makes its object the one the foliage bends away from: every frame it publishes the object's
// world position and the bending zone as global shader values, which every material on the
// "Foliage" shader reads. One interactor per scene: the last to update in a frame wins.
class FoliageInteractor : public engine::Component {
public:
    static constexpr std::string_view ACTOR_POSITION = "_ActorPosition";  // (x, y, z, 0), metres
    static constexpr std::string_view INTERACTION_RADIUS = "_InteractionRadius";
    static constexpr std::string_view INTERACTION_STRENGTH = "_InteractionStrength";

    void Update() override;

    // --- designer-set
    float interactRadius = 2.0f;     // metres around the object within which foliage bends
    float interactStrength = 10.0f;  // how far it bends
};

}  // namespace vexmoor
