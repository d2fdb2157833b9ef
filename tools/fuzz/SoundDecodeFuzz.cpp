// libFuzzer target for sound files as the engine reads them: an AudioClip naming the file reads
// its length from the header when loaded (OnLoaded) and decodes it on first play (Samples). Any
// bytes must give either no sound (reported) or mono or stereo 16-bit frames at a positive rate,
// without crashing, hanging or tripping a sanitizer. The clip reads only from a path: the input
// is written to a scratch file first.
//
// Run with a bounded -max_len (README, Fuzzing): headers and a few blocks of data reach every
// reader, and a large input only makes each run slower.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzScratch.h"
#include "engine/audio/AudioClip.h"
#include "engine/debug/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);  // every unreadable file is reported; printing it would only slow the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = vexmoor::fuzz::ScratchFolder() / "sound";
    vexmoor::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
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
