#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Keeps its object where it sat against a bone in its first frame on, late in every frame: the hat
// container, which the skins expect as the rider model's third child rather than under the head,
// stays on the skull as the run animation sways it and as the ragdoll tumbles.
class FollowBone : public engine::Component {
public:
    engine::Ref<engine::GameObject> Bone;  // designer-set: the bone to ride on

    // The pose against the bone is taken afresh in the first frame after each activation.
    void OnEnable() override { placed = false; }
    void LateUpdate() override;

    bool placed = false;                // the offset below is taken
    engine::Vector3 offsetPosition;     // in the bone's space
    engine::Quaternion offsetRotation;  // the object's rotation in the bone's frame
};

}  // namespace vexmoor
