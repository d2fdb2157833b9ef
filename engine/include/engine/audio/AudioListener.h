#pragma once

#include "engine/audio/AudioGroup.h"

namespace engine {

// The ears of the scene. Its pause stops every audio source that does not ignore it, keeping
// each source's place so that unpausing resumes where it stopped. A source is heard at its own
// volume times the master volume times the volume of its output group. State of the running
// engine (a new engine starts unpaused, with every volume at 1); without one, setters do nothing
// and getters read those defaults.
class AudioListener {
public:
    AudioListener() = delete;

    static void SetPause(bool paused);
    [[nodiscard]] static bool IsPaused();
    // Master volume, 0 to 1 (clamped).
    static void SetVolume(float volume);
    [[nodiscard]] static float Volume();
    // The volume of one output group, 0 to 1 (clamped). The pause holds every group alike: a
    // group at 0 is silent but its voices play on, so they are where they should be when it is
    // turned up again.
    static void SetGroupVolume(AudioGroup group, float volume);
    [[nodiscard]] static float GroupVolume(AudioGroup group);
};

}  // namespace engine
