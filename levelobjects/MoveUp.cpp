#include "levelobjects/MoveUp.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(MoveUp) {}

void MoveUp::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    placed_ = GetTransform().Position();
}

void MoveUp::Update() {
    const float dt = engine::Time::DeltaTime();
    time -= dt;
    if (time >= 0.0f) return;
    const engine::Vector3 rise = engine::Vector3::Up() * (dt * RISE_SPEED);
    if (!body_) {
        GetTransform().Translate(rise);
        return;
    }
    // The body only takes up its new place at the next physics step, so the climb is kept here
    // rather than read back from a transform that may not have moved yet this frame.
    placed_ += rise;
    body_->MovePosition(placed_);
}

}  // namespace vexmoor
