#include "src/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "src/platform/RegularFile.h"

namespace engine::soundfile {

namespace {

// Sound files are at most tens of megabytes; the longest music track is a few.
constexpr std::uint64_t MAX_SOUND_BYTES = std::uint64_t{256} << 20;
// The longest sound the game plays is a music track of a few minutes.
constexpr int MAX_SECONDS = 20 * 60;
constexpr int MAX_CHANNELS = 8;
constexpr int MAX_SAMPLE_RATE = 192000;
constexpr sf_count_t BLOCK_FRAMES = 16384;

// Owns an open libsndfile handle; opens only a regular file of bounded size.
class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path)
        : refusal_(RegularFile::Check(path, MAX_SOUND_BYTES)),
          handle_(refusal_ ? nullptr : sf_open(path.c_str(), SFM_READ, &info_)) {}
    ~OpenFile() {
        if (handle_ != nullptr) sf_close(handle_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    [[nodiscard]] SNDFILE* Handle() const { return handle_; }
    [[nodiscard]] const SF_INFO& Info() const { return info_; }
    [[nodiscard]] std::string LastError() const { return refusal_ ? *refusal_ : sf_strerror(nullptr); }

private:
    std::optional<std::string> refusal_;
    SF_INFO info_{};
    SNDFILE* handle_;
};

// Decodes by absolute path; entries expire with the last clip (or device buffer) holding them.
std::map<std::string, std::weak_ptr<const AudioSamples>>& Cache() {
    static std::map<std::string, std::weak_ptr<const AudioSamples>> cache;
    return cache;
}

}  // namespace

std::optional<double> ReadLength(const std::filesystem::path& path, std::string& error) {
    OpenFile file(path);
    if (file.Handle() == nullptr) {
        error = file.LastError();
        return std::nullopt;
    }
    if (file.Info().samplerate <= 0) {
        error = "no sample rate";
        return std::nullopt;
    }
    return double(file.Info().frames) / file.Info().samplerate;
}

std::shared_ptr<const AudioSamples> Decode(const std::filesystem::path& path, std::string& error) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    const std::string key = absolute.lexically_normal().string();
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end())
        if (auto shared = found->second.lock()) return shared;

    OpenFile file(path);
    if (file.Handle() == nullptr) {
        error = file.LastError();
        return nullptr;
    }
    const SF_INFO& info = file.Info();
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        error = "no sound in the file";
        return nullptr;
    }
    if (info.channels > MAX_CHANNELS || info.samplerate > MAX_SAMPLE_RATE) {
        error = "more channels or a higher rate than a game sound has";
        return nullptr;
    }
    // Read as floats: integer data comes in scaled to -1..1 and float data (Vorbis, float WAV) as
    // written, both then taken to 16 bits with clipping (16-bit data comes back exactly). (Reading shorts from float
    // data would truncate it, or normalise it to its own peak.) In blocks until the decoder stops,
    // whatever length the header claims (a few damaged bytes can claim 2^63 frames), and never
    // past the longest sound the game plays.
    const auto channels = std::size_t(info.channels);
    const sf_count_t maxFrames = sf_count_t{MAX_SECONDS} * info.samplerate;
    std::vector<float> decoded;
    std::vector<float> block(std::size_t(BLOCK_FRAMES) * channels);
    sf_count_t total = 0;
    while (true) {
        const sf_count_t frames = sf_readf_float(file.Handle(), block.data(), BLOCK_FRAMES);
        if (frames <= 0) break;
        total += frames;
        if (total > maxFrames) {
            error = "longer than " + std::to_string(MAX_SECONDS / 60) + " minutes";
            return nullptr;
        }
        decoded.insert(decoded.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
    }
    std::vector<std::int16_t> read(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i)
        read[i] = static_cast<std::int16_t>(std::clamp(std::lround(decoded[i] * 32768.0f), -32768L, 32767L));

    auto samples = std::make_shared<AudioSamples>();
    samples->sampleRate = info.samplerate;
    if (info.channels <= 2) {
        samples->channels = info.channels;
        samples->data = std::move(read);
    } else {
        samples->channels = 1;
        samples->data.resize(read.size() / std::size_t(info.channels));
        for (std::size_t frame = 0; frame < samples->data.size(); ++frame) {
            int sum = 0;
            for (int channel = 0; channel < info.channels; ++channel)
                sum += read[frame * std::size_t(info.channels) + std::size_t(channel)];
            samples->data[frame] = static_cast<std::int16_t>(sum / info.channels);
        }
    }
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[key] = samples;
    return samples;
}

}  // namespace engine::soundfile
