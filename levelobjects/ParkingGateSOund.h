#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The motor of a parking gate: every second frame the arm's world Euler angles are compared
// with those of the last check (by the length of the angle vectors); a change of more than
// MIN_CHANGE starts As unless it plays or the arm stands at its rest (z at 0, or at
// REST_DEGREES or beyond), and a smaller one stops it.
class ParkingGateSOund : public engine::Component {
public:
    static constexpr float MIN_CHANGE = 0.5f;      // degrees of the angle vector's length
    static constexpr float REST_DEGREES = 356.0f;  // z at or above it: the arm is down

    void Update() override;

    // --- designer-set
    engine::Ref<engine::GameObject> transform;  // the gate arm watched
    engine::Ref<engine::AudioSource> As;        // the motor

    engine::Vector3 transformRot;      // the arm's angles now, degrees
    engine::Vector3 lastTransfromRot;  // at the last check
    float frameCounter = 0.0f;         // frames so far (counted in steps of one)
};

}  // namespace vexmoor
