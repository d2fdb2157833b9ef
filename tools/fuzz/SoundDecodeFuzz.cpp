// libFuzzer target for sound files as the engine reads them: an AudioClip naming the file reads
// its length from the header when loaded (OnLoaded) and decodes it on first play (Samples). Any
// bytes must give either no sound (reported) or mono or stereo 16-bit frames at a positive rate,
// without crashing, hanging or tripping a sanitizer. The clip reads only from a path: the input
// is written to a scratch file first.
//
// Run with a bounded -max_len (README, Fuzzing): headers and a few blocks of data reach every
// reader, and a large input only makes each run slower.
//
// The decoder is the system library, without coverage instrumentation, so libFuzzer would see every
// container as the same input and drop all seeds but one. Before the clip reads the file, the
// target asks the library what the header announces (container, encoding, channels, the order of
// magnitude of the frame count) and sets one of libFuzzer's extra counters for each: an input that
// reaches another reader, or claims another size, counts as new and is kept.
#include <sndfile.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzScratch.h"
#include "engine/audio/AudioClip.h"
#include "engine/debug/Log.h"

namespace {

// libFuzzer clears these before every input and treats each one set as a feature.
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t headerFeatures[4 * 64];

void NoteHeader(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (handle == nullptr) return;
    const auto container = static_cast<unsigned>(info.format & SF_FORMAT_TYPEMASK) >> 16;
    const auto encoding = static_cast<unsigned>(info.format & SF_FORMAT_SUBMASK);
    const auto frames = static_cast<std::uint64_t>(info.frames < 0 ? 0 : info.frames);
    headerFeatures[container % 64] = 1;
    headerFeatures[64 + encoding % 64] = 1;
    headerFeatures[128 + static_cast<unsigned>(info.channels < 0 ? 0 : info.channels) % 64] = 1;
    headerFeatures[192 + static_cast<unsigned>(std::bit_width(frames))] = 1;
    sf_close(handle);
}

}  // namespace

// libvorbis keeps the stream info it set up when the Ogg reader gives up on a damaged Vorbis header
// (about 6 KB per open): a fault of the system library, outside this tree and not the engine's to
// free. Suppressed by that one allocating function, so that every other leak still ends the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);  // every unreadable file is reported; printing it would only slow the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = vexmoor::fuzz::ScratchFolder() / "sound";
    vexmoor::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    NoteHeader(file);
    engine::AudioClip clip;
    clip.file = file.string();  // absolute: read as it is, whatever the assets root
    clip.OnLoaded();
    if (!(clip.length >= 0.0f)) __builtin_trap();  // what the headless mixer plays out
    const std::shared_ptr<const engine::AudioSamples> samples = clip.Samples();
    if (samples != nullptr) {
        if (samples->sampleRate <= 0 || (samples->channels != 1 && samples->channels != 2) ||
            samples->data.size() % static_cast<std::size_t>(samples->channels) != 0)
            __builtin_trap();
    }
    engine::Log::ForgetOnceKeys();  // an unreadable file is reported once per file: report every input
    return 0;
}
