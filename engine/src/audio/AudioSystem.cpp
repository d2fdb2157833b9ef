#include "src/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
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

void AudioSystem::BeginFrame() {
    const double seconds = Time::UnscaledDeltaTime();
    std::erase_if(sources_, [](const Ref<AudioSource>& entry) { return !entry; });
    for (const Ref<AudioSource>& entry : sources_) {
        AudioSource* source = entry.Get();
        if (paused_ && !source->ignoreListenerPause) continue;
        source->Advance(seconds);
    }
}

}  // namespace engine
