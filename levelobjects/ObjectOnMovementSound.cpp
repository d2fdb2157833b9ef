#include "levelobjects/ObjectOnMovementSound.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(ObjectOnMovementSound) {
    type.Field("Rb", &ObjectOnMovementSound::Rb)
        .Field("As", &ObjectOnMovementSound::As)
        .Field("minimumMagnitude", &ObjectOnMovementSound::minimumMagnitude)
        .Field("OverlappingSound", &ObjectOnMovementSound::OverlappingSound)
        .Field("clipToOverlapSound", &ObjectOnMovementSound::clipToOverlapSound)
        .Field("TimeToWaitOverLapSound", &ObjectOnMovementSound::TimeToWaitOverLapSound);
}

void ObjectOnMovementSound::Awake() {
    if (!Rb) Rb = GetComponent<engine::Rigidbody>();
    currentTimeOverlap = TimeToWaitOverLapSound;
}

void ObjectOnMovementSound::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    currentTimeOverlap -= dt;
    if (Rb->AngularVelocity().Magnitude() < minimumMagnitude) {
        if (As->IsPlaying() && !OverlappingSound) As->Stop();
        return;
    }
    if (!OverlappingSound) {
        if (!As->IsPlaying()) As->Play();
        return;
    }
    if (currentTimeOverlap < 0.0f) {
        if (clipToOverlapSound) As->PlayOneShot(*clipToOverlapSound);
        currentTimeOverlap = TimeToWaitOverLapSound;
    } else {
        currentTimeOverlap -= dt;
    }
}

}  // namespace vexmoor
