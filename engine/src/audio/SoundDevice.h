#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Ref.h"

namespace engine {

class AudioSource;

// The sound output, opened when the engine's settings ask for sound. It follows the mixer at the
// end of every frame: each voice of every enabled audio source (the main voice and its one-shots)
// is heard on a device channel with the source's clip, loop, pitch and the mixer's gain for it
// (AudioSystem::GainOf: its volume, the master volume and its group's volume), held while the
// listener pause holds the source (or its pitch is 0), and cut when the voice ends in the mixer
// or its source is disabled or destroyed. The mixer stays the truth about what plays; the device
// only makes it heard, without positions (every sound is in front of the listener).
//
// Channels are pooled, at most MAX_CHANNELS at once. When all are busy, a new voice takes the
// channel of the oldest one-shot (a main voice takes any one-shot's, a one-shot only an older
// one's); the one-shot that lost it stays silent, and a main voice without a channel gets the
// next one free, joining its clip where the mixer has got to.
class SoundDevice : public Subsystem {
public:
    static constexpr int MAX_CHANNELS = 32;

    enum class Playback { Ready, Playing, Paused, Stopped };
    // One busy channel as the device reports it (for diagnostics and tests).
    struct Channel {
        Ref<AudioSource> source;
        bool oneShot = false;
        std::uint64_t serial = 0;  // the voice's: AudioSource::MainVoiceSerial or OneShotVoice::serial
        Playback playback = Playback::Ready;
        float gain = 0.0f;  // 0 to 1
        float pitch = 1.0f;
        bool loop = false;
        float offset = 0.0f;  // seconds into the sound, as far as the device has played it
    };

    struct Backend;  // the device's own state, defined by the backend
    SoundDevice(Engine& engine, std::unique_ptr<Backend> backend);
    ~SoundDevice() override;  // stops every voice and closes the device
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    void EndFrame() override;

    // The output device's name as the system gives it.
    [[nodiscard]] std::string DeviceName() const;
    // Busy channels, by source in the order the sources were created, main voice first.
    [[nodiscard]] std::vector<Channel> Channels() const;
    // Channels made so far (busy or free); never more than MAX_CHANNELS.
    [[nodiscard]] int ChannelsCreated() const;

    // The running engine's device; nullptr when it has none (headless or failed to open).
    static SoundDevice* Current();

private:
    Engine& engine_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace engine
