#include "levelobjects/ObjectSound.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

VEX_REGISTER(ObjectSound) {
    type.Field("audio", &ObjectSound::audio)
        .Field("RandomPitch", &ObjectSound::RandomPitch)
        .Field("RunOnStart", &ObjectSound::RunOnStart)
        .Method("PlaySound", &ObjectSound::PlaySound);
}

void ObjectSound::Start() {
    if (RunOnStart) PlaySound();
}

void ObjectSound::PlaySound() {
    if (!audio) return;
    if (RandomPitch) audio->pitch = engine::Random::Shared().Range(MIN_RANDOM_PITCH, MAX_RANDOM_PITCH);
    audio->Play();
    if (!removalScheduled_) {
        removalScheduled_ = true;
        engine::GameObject::Destroy(*audio, REMOVE_DELAY);
    }
}

}  // namespace vexmoor
