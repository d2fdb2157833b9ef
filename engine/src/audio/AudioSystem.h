#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioGroup.h"
#include "engine/core/Engine.h"
#include "engine/scene/Ref.h"

namespace engine {

class AudioSource;

// The mixer: owns the listener state and advances every enabled audio source once per frame by
// the frame's real duration, at the start of the frame (so a voice started during the frame is
// not aged by time that passed before it began), except those held by the listener's pause. The headless engine
// plays silently; a sound device backend follows the same voices.
class AudioSystem : public Subsystem {
public:
    void BeginFrame() override;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    // The enabled sources, in the order they were enabled; an entry may read as none until the
    // next frame begins when its source was destroyed.
    [[nodiscard]] const std::vector<Ref<AudioSource>>& Sources() const { return sources_; }

    void SetPaused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool Paused() const { return paused_; }
    void SetVolume(float volume) { volume_ = volume; }
    [[nodiscard]] float Volume() const { return volume_; }
    // 0 to 1, as AudioListener clamps it; a group outside the enum is ignored (reads 1).
    void SetGroupVolume(AudioGroup group, float volume);
    [[nodiscard]] float GroupVolume(AudioGroup group) const;

    // How loud a voice of `source` is heard, 0 to 1: 0 when it is muted, else its volume times
    // `volumeScale` (a one-shot's own scale) times the master volume times its group's volume,
    // clamped to the unit range. The pause is not part of it: a held voice keeps its gain.
    [[nodiscard]] float GainOf(const AudioSource& source, float volumeScale = 1.0f) const;

    // The running engine's mixer, created on first use; nullptr without a running engine.
    static AudioSystem* Current();

private:
    std::vector<Ref<AudioSource>> sources_;
    bool paused_ = false;
    float volume_ = 1.0f;
    std::array<float, AUDIO_GROUP_COUNT> groupVolumes_{1.0f, 1.0f};
};

}  // namespace engine
