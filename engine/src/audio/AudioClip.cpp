#include "engine/audio/AudioClip.h"

#include <cassert>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "src/audio/SoundFile.h"

namespace engine {

namespace {
void ReportUnreadable(const AudioClip& clip, const std::string& error) {
    const std::string who = clip.ResourcePath().empty() ? std::string("clip") : clip.ResourcePath();
    // Keyed by path, so a failed length read and a failed decode of the same file give one
    // warning.
    Log::WarningOnce("audio-file:" + clip.FilePath().string(), "AUDIO",
                     who + ": cannot read sound file '" + clip.file + "' (" + error + ")");
}
}  // namespace

VEX_REGISTER(AudioClip) {
    type.Field("file", &AudioClip::file).Field("length", &AudioClip::length);
}

std::filesystem::path AudioClip::FilePath() const {
    if (file.empty()) return {};
    std::filesystem::path path(file);
    if (path.is_absolute()) return path;
    if (Engine* engine = Engine::TryCurrent()) return engine->Assets().Root() / path;
    return path;
}

void AudioClip::OnLoaded() {
    // A positive length that is already set wins over the file's own, so the two can differ.
    if (length > 0.0f || file.empty()) return;
    std::string error;
    if (const auto seconds = soundfile::ReadLength(FilePath(), error))
        length = static_cast<float>(*seconds);
    else
        ReportUnreadable(*this, error);
}

std::shared_ptr<const AudioSamples> AudioClip::Samples() const {
    if (samples_ || decodeTried_ || file.empty()) return samples_;
    // Set before decoding, so a file that failed is not read again on later calls.
    decodeTried_ = true;
    std::string error;
    samples_ = soundfile::Decode(FilePath(), error);
    if (!samples_) ReportUnreadable(*this, error);
    return samples_;
}

void AudioClip::SetSamples(int sampleRate, int channels, std::vector<std::int16_t> data) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2) && "mono or stereo at a positive rate");
    auto samples = std::make_shared<AudioSamples>();
    samples->sampleRate = sampleRate;
    samples->channels = channels;
    samples->data = std::move(data);
    // Must come before the move below, which empties the local pointer.
    length = static_cast<float>(samples->Seconds());
    samples_ = std::move(samples);
    decodeTried_ = true;
}

}  // namespace engine
