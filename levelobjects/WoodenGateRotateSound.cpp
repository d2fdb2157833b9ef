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

namespace {
// The creaks' pitches come from a generator of their own: pieces that steer play (the stones'
// lift, a balloon's leak) draw from the shared one, and how often a gate is touched must not
// change what they draw.
engine::Random& CreakPitches() {
    static engine::Random creaks(0x6372'6561'6b73ULL);
    return creaks;
}
}  // namespace

void WoodenGateRotateSound::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (audioSource->IsPlaying()) return;
    audioSource->pitch = CreakPitches().Range(MIN_PITCH, MAX_PITCH);
    audioSource->Play();
}

}  // namespace vexmoor
