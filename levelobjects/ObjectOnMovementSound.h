#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The sound of a turning part (a wheel, a spinning arm): while Rb turns at minimumMagnitude or
// faster, As loops; below that it stops. With OverlappingSound it instead plays
// clipToOverlapSound as a one-shot every TimeToWaitOverLapSound seconds while turning (the
// countdown runs twice as fast while turning, once as fast while still, and the one-shots are
// left to ring out).
class ObjectOnMovementSound : public engine::Component {
public:
    // Takes the own body when Rb is not set, and starts the countdown.
    void Awake() override;
    void LateUpdate() override;

    // --- designer-set
    engine::Ref<engine::Rigidbody> Rb;  // the moving body; the own one when not set
    engine::Ref<engine::AudioSource> As;
    float minimumMagnitude = 1.0f;  // rad/s of angular speed that count as moving
    bool OverlappingSound = false;
    engine::Ref<engine::AudioClip> clipToOverlapSound;
    float TimeToWaitOverLapSound = 0.1f;  // seconds between one-shots

    float currentTimeOverlap = 0.0f;  // seconds to the next one-shot
};

}  // namespace vexmoor
