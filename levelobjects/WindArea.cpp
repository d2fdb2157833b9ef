#include "levelobjects/WindArea.h"

#include <cmath>
#include <string>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

VEX_REGISTER(WindArea) {
    type.Field("strength", &WindArea::strength)
        .Field("direction", &WindArea::direction)
        .Field("Center", &WindArea::Center);
}

void WindArea::Start() {
    if (!Center) {
        centerMissing_ = true;
        engine::Log::Error("LEVEL", "WindArea '" + Name() + "': Center is not set; the wind does not blow");
    }
}

float WindArea::StrengthAt(float barrelX) const {
    return strength / (std::abs(barrelX - Center->GetTransform().Position().x) + 1.0f);
}

void WindArea::FixedUpdate() {
    if (!isEntered) return;
    // A barrel destroyed inside the volume (the player respawned) leaves without an exit message.
    if (!BarrelRB) {
        isEntered = false;
        return;
    }
    if (!Center) {
        if (!centerMissing_) {
            centerMissing_ = true;
            engine::Log::Error("LEVEL", "WindArea '" + Name() + "': its Center is gone; the wind stops");
        }
        return;
    }
    currentStrength = StrengthAt(BarrelRB->Position().x);
    BarrelRB->AddForce(direction * currentStrength, engine::ForceMode::Force);
}

void WindArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(Helpers::BARREL_TAG)) return;
    BarrelRB = other.AttachedRigidbody();
    isEntered = true;
}

void WindArea::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag(Helpers::BARREL_TAG)) return;
    isEntered = false;
}

}  // namespace vexmoor
