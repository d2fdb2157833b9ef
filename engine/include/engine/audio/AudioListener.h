#pragma once

namespace engine {

// The ears of the scene. Its pause stops every audio source that does not ignore it, keeping
// each source's place so that unpausing resumes where it stopped. Process-wide state of the
// running engine (a new engine starts unpaused).
class AudioListener {
public:
    AudioListener() = delete;

    static void SetPause(bool paused);
    [[nodiscard]] static bool IsPaused();
    // Master volume, 0 to 1.
    static void SetVolume(float volume);
    [[nodiscard]] static float Volume();
};

}  // namespace engine
