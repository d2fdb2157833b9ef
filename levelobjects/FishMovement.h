#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class MyGameManager;

// A fish that leaps out of the water every ResetTime seconds while the run is running, the first
// leap on the first physics step of the running game: it is put back where it started, at rest,
// and kicked by axis * Force. Between leaps it flies under physics alone, always facing directly
// away from Turret (world up as up). While the run is not running its clock stops and it is not
// turned.
class FishMovement : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

    // Reset, then the impulse axis * Force (world axes).
    void Jump();
    // Back to the starting pose, at rest.
    void Reset();

    // --- designer-set
    engine::Ref<engine::GameObject> Turret;  // the fish faces away from it; none: not turned
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};  // leap direction, world axes
    float Force = 0.0f;                      // N*s per unit of axis
    float ResetTime = 2.0f;                  // seconds between leaps

    // --- set on the first frame
    float deltaTime = 0.0f;  // seconds since the last leap; ResetTime until the first
    engine::Vector3 startingPosition;
    engine::Quaternion startingRotation = engine::Quaternion::Identity();
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<MyGameManager> myGameManager;
};

}  // namespace vexmoor
