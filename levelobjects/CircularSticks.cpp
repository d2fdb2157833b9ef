#include "levelobjects/CircularSticks.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(CircularSticks) {
    type.Field("StickHitSoundSource", &CircularSticks::StickHitSoundSource)
        .Field("clip", &CircularSticks::clip)
        .Field("magnitudeToMakeSound", &CircularSticks::magnitudeToMakeSound);
}

void CircularSticks::Start() {
    PieceReferences::WarnSilent(*this, {{"StickHitSoundSource", StickHitSoundSource.IsSet()}, {"clip", clip.IsSet()}});
}

void CircularSticks::OnTriggerEnter(engine::Collider& /*other*/) {
    Hit();
}

void CircularSticks::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.Impulse().Magnitude() > magnitudeToMakeSound) Hit();
}

void CircularSticks::Hit() {
    engine::AudioSource* source = StickHitSoundSource.Get();
    const engine::AudioClip* hit = clip.Get();
    if (source != nullptr && hit != nullptr) source->PlayOneShot(*hit);
}

}  // namespace vexmoor
