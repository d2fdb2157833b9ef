#include "levelobjects/OnHitSound.h"

#include <algorithm>

#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

VEX_REGISTER(OnHitSound) {
    type.Field("audioSource", &OnHitSound::audioSource)
        .Field("audioClip", &OnHitSound::audioClip)
        .Field("RandomPitch", &OnHitSound::RandomPitch)
        .Field("minPitch", &OnHitSound::minPitch)
        .Field("maxPitch", &OnHitSound::maxPitch)
        .Field("IsIncrementalPitch", &OnHitSound::IsIncrementalPitch)
        .Field("RunOnStart", &OnHitSound::RunOnStart)
        .Field("TriggerOnlyOnBarrelHit", &OnHitSound::TriggerOnlyOnBarrelHit)
        .Field("DivideSoundBy", &OnHitSound::DivideSoundBy)
        .Field("destroyOnFirstRun", &OnHitSound::destroyOnFirstRun)
        .Field("DestroyDelaySound", &OnHitSound::DestroyDelaySound)
        .Field("DontRunAudioFirstSecond", &OnHitSound::DontRunAudioFirstSecond)
        .Method("PlaySound", &OnHitSound::PlaySound);
}

void OnHitSound::Start() {
    if (RunOnStart) PlaySound();
    IncrementalPitch = minPitch;
}

void OnHitSound::OnCollisionEnter(const engine::Collision& collision) {
    const float hit = collision.RelativeVelocity().Magnitude() * collision.Impulse().Magnitude();
    // Resting contacts report no impulse: nothing was hit.
    if (hit == 0.0f) return;
    if (audioSource) volume = std::min(1.0f, hit / DivideSoundBy);
    if (TriggerOnlyOnBarrelHit && !collision.GetGameObject().CompareTag(Helpers::BARREL_TAG)) return;
    PlaySound();
}

void OnHitSound::PlaySound() {
    if (DontRunAudioFirstSecond) {
        // Without a run manager (a scene that is no level) there is no spawn to wait for.
        const MyGameManager* manager = MyGameManager::GetInstance();
        if (manager != nullptr && manager->MainGameTime < QUIET_SECONDS) return;
    }
    if (!audioSource) return;

    if (RandomPitch) {
        audioSource->pitch = engine::Random::Shared().Range(minPitch, maxPitch);
    } else if (IsIncrementalPitch) {
        audioSource->pitch = IncrementalPitch;
        IncrementalPitch += INCREMENTAL_STEP;
        if (IncrementalPitch > maxPitch) IncrementalPitch = minPitch;
    }
    if (audioClip) audioSource->PlayOneShot(*audioClip, volume);

    if (destroyOnFirstRun && !removalScheduled_) {
        removalScheduled_ = true;
        engine::GameObject::Destroy(*audioSource, DestroyDelaySound);
    }
}

}  // namespace vexmoor
