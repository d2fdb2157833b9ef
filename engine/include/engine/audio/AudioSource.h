#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

// Plays clips on its object. Play starts the source's own clip from the beginning (restarting it
// if it plays); PlayOneShot adds an overlapping voice that does not count as the source playing.
// Playback runs on real time, scaled by pitch; disabling the source stops every voice.
class AudioSource : public Component {
public:
    // An overlapping voice started by PlayOneShot.
    struct OneShotVoice {
        double remaining;           // seconds of clip left
        Ref<const AudioClip> clip;  // what it plays; none once the clip is gone
        float volumeScale = 1.0f;   // times the source's volume
        std::uint64_t serial = 0;   // unique in the process, increasing with each voice started
    };

    Ref<AudioClip> clip;
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;   // playback speed; 0 holds the voice still
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    bool ignoreListenerPause = false;        // keeps playing while the listener is paused (interface sounds)
    AudioGroup group = AudioGroup::Effects;  // whose volume on the listener scales it (Music for music)

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    // A voice of `oneShot` at `volumeScale` × volume, overlapping whatever plays.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    // Seconds into the clip of the main voice.
    [[nodiscard]] float PlaybackTime() const { return static_cast<float>(position_); }
    [[nodiscard]] int OneShotVoices() const { return static_cast<int>(oneShots_.size()); }
    [[nodiscard]] int PlayCount() const { return playCount_; }  // Play and PlayOneShot calls so far

    // For a sound device following the voices. The main voice's serial changes each time Play
    // starts the clip (0 before the first); one-shots are listed oldest first.
    [[nodiscard]] std::uint64_t MainVoiceSerial() const { return mainSerial_; }
    [[nodiscard]] const std::vector<OneShotVoice>& OneShots() const { return oneShots_; }

    // Mixer hook: advances every voice by `realSeconds` of playback.
    void Advance(double realSeconds);

private:
    bool playing_ = false;
    double position_ = 0.0;
    std::uint64_t mainSerial_ = 0;
    std::vector<OneShotVoice> oneShots_;
    int playCount_ = 0;
    bool registered_ = false;
};

}  // namespace engine
