#include "src/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace engine {

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? &engine->GetOrCreateSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::Add(AudioSource& source) {
    sources_.emplace_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    std::erase_if(sources_, [&source](const Ref<AudioSource>& entry) { return entry.Get() == &source; });
}

namespace {
// The group's slot; AUDIO_GROUP_COUNT for a value outside the enum (a damaged scene field).
std::size_t Slot(AudioGroup group) {
    const auto slot = static_cast<std::size_t>(group);
    return slot < AUDIO_GROUP_COUNT ? slot : AUDIO_GROUP_COUNT;
}
}  // namespace

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    const std::size_t slot = Slot(group);
    if (slot == AUDIO_GROUP_COUNT) return;
    groupVolumes_[slot] = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

float AudioSystem::GroupVolume(AudioGroup group) const {
    const std::size_t slot = Slot(group);
    return slot == AUDIO_GROUP_COUNT ? 1.0f : groupVolumes_[slot];
}

float AudioSystem::GainOf(const AudioSource& source, float volumeScale) const {
    if (source.mute) return 0.0f;
    const float gain = source.volume * volumeScale * volume_ * GroupVolume(source.group);
    return std::isnan(gain) ? 0.0f : Mathf::Clamp01(gain);
}

void AudioSystem::BeginFrame() {
    const double seconds = Time::UnscaledDeltaTime();
    // Must run first: the loop below dereferences entries without a check.
    std::erase_if(sources_, [](const Ref<AudioSource>& entry) { return !entry; });
    for (const Ref<AudioSource>& entry : sources_) {
        AudioSource* source = entry.Get();
        if (paused_ && !source->ignoreListenerPause) continue;
        source->Advance(seconds);
    }
}

}  // namespace engine
