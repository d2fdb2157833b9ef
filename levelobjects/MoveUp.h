#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A riser: waits two seconds from its first frame, then climbs straight up at 1 m/s of game time,
// for good. With a Rigidbody of its own (kinematic, as the template has it) it climbs through the
// physics and lifts what stands on it; without one it is only moved.
class MoveUp : public engine::Component {
public:
    static constexpr float RISE_SPEED = 1.0f;  // m per second of game time

    void Start() override;
    void Update() override;

    float time = 2.0f;  // seconds left before the climb

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Vector3 placed_;  // where the climb has got to (the body follows at the next step)
};

}  // namespace vexmoor
