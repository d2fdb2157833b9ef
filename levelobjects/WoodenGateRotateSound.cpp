#include "levelobjects/WoodenGateRotateSound.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Random.h"

namespace vexmoor {

VEX_REGISTER(WoodenGateRotateSound) {
    type.Field("audioSource", &WoodenGateRotateSound::audioSource);
}

void WoodenGateRotateSound::Start() {
    audioSource->volume = VOLUME;
}

void WoodenGateRotateSound::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (audioSource->IsPlaying()) return;
    audioSource->pitch = engine::Random::Shared().Range(MIN_PITCH, MAX_PITCH);
    audioSource->Play();
}

}  // namespace vexmoor
