#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::soundfile {

// Sound files through libsndfile (WAV, OGG and whatever else it reads). Main thread only.

// The file's length in seconds from its header alone; nullopt with `error` set when it cannot be
// opened.
[[nodiscard]] std::optional<double> ReadLength(const std::filesystem::path& path, std::string& error);

// The whole file decoded to 16-bit frames (more than two channels are mixed down to mono). A
// file already decoded and still held by someone is not read again. nullptr with `error` set
// when it cannot be read.
[[nodiscard]] std::shared_ptr<const AudioSamples> Decode(const std::filesystem::path& path, std::string& error);

}  // namespace engine::soundfile
