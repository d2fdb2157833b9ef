// What OpenAL Soft's wave-file writer recorded, read back for the audio tests: mono samples with
// the measures those tests take of them, and frames paced by the real clock (the writer mixes in
// real time).
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace vexmoor::testsupport {

// Mono samples in [-1, 1] at `rate` frames a second.
struct WaveRecording {
    int rate = 0;
    std::vector<float> samples;

    [[nodiscard]] std::size_t At(double seconds) const { return std::size_t(std::lround(seconds * rate)); }
    [[nodiscard]] double Rms(std::size_t from, std::size_t count) const {
        double sum = 0.0;
        for (std::size_t i = from; i < from + count; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(count));
    }
    // First and last sample louder than `threshold`; {0, 0} for silence.
    [[nodiscard]] std::pair<std::size_t, std::size_t> Span(float threshold = 0.02f) const {
        const auto loud = [threshold](float v) { return std::abs(v) > threshold; };
        const auto first = std::find_if(samples.begin(), samples.end(), loud);
        if (first == samples.end()) return {0, 0};
        const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
        return {std::size_t(first - samples.begin()), std::size_t(samples.rend() - last) - 1};
    }
    [[nodiscard]] double Seconds(std::pair<std::size_t, std::size_t> span) const {
        return double(span.second - span.first) / rate;
    }
    [[nodiscard]] float Peak() const {
        float peak = 0.0f;
        for (float v : samples) peak = std::max(peak, std::abs(v));
        return peak;
    }
    // Upward zero crossings per second inside `span`: the frequency of a pure tone.
    [[nodiscard]] double Frequency(std::pair<std::size_t, std::size_t> span) const {
        int crossings = 0;
        for (std::size_t i = span.first + 1; i <= span.second; ++i)
            if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
        return crossings / Seconds(span);
    }
    // Amplitude of the `hz` component in samples [from, from + count) (Hann-windowed Goertzel).
    [[nodiscard]] double ToneLevel(std::size_t from, std::size_t count, double hz) const {
        const double w = 2.0 * std::numbers::pi * hz / rate;
        double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(count - 1));
            windowSum += window;
            const double s = samples[from + i] * window + 2.0 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
        return 2.0 * std::sqrt(std::max(0.0, power)) / windowSum;
    }
};

// The file's first channel; empty when it cannot be read.
inline WaveRecording ReadWave(const std::filesystem::path& path) {
    WaveRecording recording;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return recording;
    std::vector<float> frames(std::size_t(info.frames) * std::size_t(info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    recording.rate = info.samplerate;
    recording.samples.resize(std::size_t(info.frames));
    for (std::size_t i = 0; i < recording.samples.size(); ++i)
        recording.samples[i] = frames[i * std::size_t(info.channels)];
    return recording;
}

// Frames of `engine` paced by the real clock for `seconds`, as the game runs.
inline void RunRealTime(engine::Engine& engine, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        engine.RunFrameWithDelta(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

}  // namespace vexmoor::testsupport
