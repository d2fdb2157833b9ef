#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "src/audio/AudioSystem.h"

namespace engine {

namespace {
// Voices of every source share one count, so serials also order voices across sources.
std::uint64_t NextVoiceSerial() {
    static std::uint64_t last = 0;
    return ++last;
}
}  // namespace

VEX_REGISTER(AudioSource) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Field("group", &AudioSource::group)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

// A copy is a new source: it starts silent whatever the original was doing.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      ignoreListenerPause(other.ignoreListenerPause),
      group(other.group) {}

void AudioSource::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Current()) {
        audio->Add(*this);
        registered_ = true;
    }
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    oneShots_.clear();
    if (registered_)
        if (AudioSystem* audio = AudioSystem::Current()) audio->Remove(*this);
    registered_ = false;
}

void AudioSource::Play() {
    ++playCount_;
    // A disabled source is not mixed: a voice started on it would report playing forever, and
    // would start on its own the next time the source is enabled.
    if (!clip || !IsActiveAndEnabled()) return;
    playing_ = true;
    position_ = 0.0;
    mainSerial_ = NextVoiceSerial();
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0.0;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    ++playCount_;
    if (oneShot.length > 0.0f && IsActiveAndEnabled())
        oneShots_.push_back({oneShot.length, &oneShot, volumeScale, NextVoiceSerial()});
}

void AudioSource::Advance(double realSeconds) {
    const double played = realSeconds * std::max(0.0f, pitch);
    if (playing_) {
        position_ += played;
        const double length = clip ? clip->length : 0.0;
        if (position_ >= length) {
            if (loop && length > 0.0)
                position_ = std::fmod(position_, length);
            else
                Stop();
        }
    }
    for (OneShotVoice& voice : oneShots_) voice.remaining -= played;
    std::erase_if(oneShots_, [](const OneShotVoice& voice) { return voice.remaining <= 0.0; });
}

}  // namespace engine
