#include "levelobjects/SlidingWoodSound.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

VEX_REGISTER(SlidingWoodSound) {
    type.Field("audioSource", &SlidingWoodSound::audioSource);
}

void SlidingWoodSound::Awake() {
    audioSource->volume = 0.0f;
    rb = GetComponent<engine::Rigidbody>();
}

void SlidingWoodSound::OnCollisionStay(const engine::Collision& collision) {
    if (!collision.GetGameObject().CompareTag(Helpers::BARREL_TAG)) isColliding = true;
}

// Any contact ending clears it, the barrel's too: the next step's stays set it again while the
// ground is still touched.
void SlidingWoodSound::OnCollisionExit(const engine::Collision& /*collision*/) {
    isColliding = false;
}

void SlidingWoodSound::Update() {
    if (!isColliding) {
        audioSource->volume = 0.0f;
        return;
    }
    const float speed = rb->Velocity().Magnitude();
    audioSource->volume = speed / VOLUME_SPEED;
    audioSource->pitch = speed / PITCH_SPEED + PITCH_OFFSET;
}

}  // namespace vexmoor
