#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// An impact sound: a contact plays audioClip once, as loud as the hit was hard
// (min(1, relative speed x impulse / DivideSoundBy)), by default only when the barrel is what hit
// and never in the first second after a spawn (the level settling into place is not a hit). By
// default the source is removed DestroyDelaySound seconds after the first play, so the object
// sounds once in its life.
//
// Pitch: random in [minPitch, maxPitch], or stepped: every stepped OnHitSound of the process plays
// the shared IncrementalPitch, which then grows by INCREMENTAL_STEP and wraps back to the player's
// own minPitch once past its maxPitch (a row of them rings up a scale as the barrel hits each).
class OnHitSound : public engine::Component {
public:
    static constexpr float INCREMENTAL_STEP = 0.1f;
    static constexpr float QUIET_SECONDS = 1.0f;  // of the run manager's MainGameTime

    // Plays when RunOnStart, then starts the shared stepped pitch at this object's minPitch.
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Plays now, within the rules above (scene events may call it).
    void PlaySound();

    // --- designer-set
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> audioClip;
    bool RandomPitch = false;
    float minPitch = 0.5f;  // range of the random and the stepped pitch
    float maxPitch = 2.5f;
    bool IsIncrementalPitch = false;
    bool RunOnStart = false;
    bool TriggerOnlyOnBarrelHit = true;
    float DivideSoundBy = 100.0f;  // (m/s x N*s) that plays at full volume
    bool destroyOnFirstRun = true;
    float DestroyDelaySound = 1.0f;  // seconds of game time from the first play to the removal
    bool DontRunAudioFirstSecond = true;

    float volume = 0.0f;  // of the last hit; 0 until the first contact

    // The next stepped pitch, shared by every OnHitSound.
    static inline float IncrementalPitch = 0.5f;

private:
    bool removalScheduled_ = false;
};

}  // namespace vexmoor
