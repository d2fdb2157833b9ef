#include "levelobjects/Hing_Ground_Sound.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

VEX_REGISTER(Hing_Ground_Sound) {
    type.Field("audioSource", &Hing_Ground_Sound::audioSource);
}

void Hing_Ground_Sound::Awake() {
    oldEulerAngles = GetTransform().EulerAngles();
}

void Hing_Ground_Sound::FixedUpdate() {
    framecount = (framecount + 1) % COUNTER_WRAP;
    if (framecount % 2 != 0) return;
    const engine::Vector3 now = GetTransform().EulerAngles();
    const float dx = std::abs(now.x - oldEulerAngles.x);
    const float dz = std::abs(now.z - oldEulerAngles.z);
    if (dx > MIN_DEGREES) {
        MakeSound(dx);
    } else if (dz > MIN_DEGREES) {
        MakeSound(dz);
    } else {
        audioSource->volume = 0.0f;
        oldEulerAngles = now;
    }
}

void Hing_Ground_Sound::MakeSound(float d) {
    oldEulerAngles = GetTransform().EulerAngles();
    if (d > WRAP_DEGREES) return;
    audioSource->volume = CREAK_VOLUME;
    audioSource->pitch = d * PITCH_PER_DEGREE + BASE_PITCH;
}

}  // namespace vexmoor
