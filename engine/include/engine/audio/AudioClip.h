#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace engine {

// A clip's decoded sound: interleaved signed 16-bit frames. Immutable once made, and shared by
// every clip (and every sound device buffer) made from the same file.
struct AudioSamples {
    int sampleRate = 0;              // frames per second
    int channels = 0;                // 1 (mono) or 2 (stereo)
    std::vector<std::int16_t> data;  // frames × channels values

    [[nodiscard]] std::int64_t Frames() const { return channels > 0 ? std::int64_t(data.size()) / channels : 0; }
    [[nodiscard]] double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// A sound: its file (relative to the assets root, decoded by the audio backend) and its length.
// The length is what the headless mixer plays out; the sound device plays the decoded file.
class AudioClip : public DataAsset {
public:
    std::string file;     // "sounds/coin.wav"; empty for a clip made in code
    float length = 0.0f;  // seconds at pitch 1

    // When the asset file gives no length, it is read from the sound file's header (WAV or OGG).
    void OnLoaded() override;

    // The decoded sound: `file` is read on the first call and kept; later calls (and other clips
    // naming the same file) share that decode. nullptr for a clip without a file, or when the file
    // cannot be read (logged once per file). Main thread only.
    [[nodiscard]] std::shared_ptr<const AudioSamples> Samples() const;
    // Gives a clip made in code its sound (tests, generated sounds); sets `length` to match and
    // takes the place of whatever `file` would decode to. Values are interleaved when stereo.
    void SetSamples(int sampleRate, int channels, std::vector<std::int16_t> data);

    // Where `file` is on disk: an absolute path as it is, else under the running engine's assets
    // root (the working folder without an engine). Empty when `file` is.
    [[nodiscard]] std::filesystem::path FilePath() const;

private:
    mutable std::shared_ptr<const AudioSamples> samples_;
    mutable bool decodeTried_ = false;  // a failed decode is not retried every frame
};

}  // namespace engine
