#include "levelobjects/ScrapeSound.h"

#include "core/Helpers.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

void ScrapeSound::Awake() {
    audioSource->volume = 0.0f;
    rb = GetComponent<engine::Rigidbody>();
}

void ScrapeSound::OnCollisionStay(const engine::Collision& collision) {
    if (!collision.GetGameObject().CompareTag(Helpers::BARREL_TAG)) isColliding = true;
}

// Any contact ending clears it, the barrel's too: the next step's stays set it again while the
// ground is still touched.
void ScrapeSound::OnCollisionExit(const engine::Collision& /*collision*/) {
    isColliding = false;
}

void ScrapeSound::Update() {
    if (!isColliding) {
        audioSource->volume = 0.0f;
        return;
    }
    const float speed = rb->Velocity().Magnitude();
    audioSource->volume = speed / VOLUME_SPEED;
    audioSource->pitch = speed / PITCH_SPEED + pitchOffset_;
}

}  // namespace vexmoor
