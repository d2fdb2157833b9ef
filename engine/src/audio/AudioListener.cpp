#include "engine/audio/AudioListener.h"

#include "engine/math/Mathf.h"
#include "src/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetPaused(paused);
}

bool AudioListener::IsPaused() {
    const AudioSystem* audio = AudioSystem::Current();
    return audio != nullptr && audio->Paused();
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetVolume(Mathf::Clamp01(volume));
}

float AudioListener::Volume() {
    const AudioSystem* audio = AudioSystem::Current();
    return audio != nullptr ? audio->Volume() : 1.0f;
}

void AudioListener::SetGroupVolume(AudioGroup group, float volume) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetGroupVolume(group, Mathf::Clamp01(volume));
}

float AudioListener::GroupVolume(AudioGroup group) {
    const AudioSystem* audio = AudioSystem::Current();
    return audio != nullptr ? audio->GroupVolume(group) : 1.0f;
}

}  // namespace engine
