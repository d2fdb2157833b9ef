// What the benchmarks that draw the game in a window share: a virtual display of their own (Mesa's
// software rasteriser with two threads), a scratch data folder, the window engine at a fixed
// quality level, and each frame's work stamped and summed up.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "progress/GameData.h"
#include "progress/Launching.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "support/XvfbDisplay.h"
#include "ui/MenuManager.h"

namespace windowbench {

using Clock = std::chrono::steady_clock;

inline constexpr double SLOW_FRAME_MS = 33.0;  // listed on stderr as they happen, by frame number

inline double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Resident set size in megabytes.
inline double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Stamps every frame: the start of its first callback and the end of its last phase.
class FrameStamps final : public engine::Subsystem {
public:
    void BeginFrame() override { begin_ = Clock::now(); }
    void EndFrame() override {
        const Clock::time_point end = Clock::now();
        work.push_back(Milliseconds(end - begin_));
        // With the steady clock's time of its end, to find the frame in a profile (perf record -k
        // CLOCK_MONOTONIC stamps samples on the same clock).
        if (work.back() > SLOW_FRAME_MS)
            std::fprintf(stderr, "slow frame %zu: %.1f ms, ending at %.6f s\n", work.size(), work.back(),
                         std::chrono::duration<double>(end.time_since_epoch()).count());
        if (lastBegin_ != Clock::time_point{}) intervals.push_back(Milliseconds(begin_ - lastBegin_));
        lastBegin_ = begin_;
    }
    // The next interval is a level change's.
    void MarkLevelChange() { levelChangeNext_ = true; }
    // Called after the first frame of a level: its interval is the level change's.
    void TakeLevelChange() {
        if (levelChangeNext_ && !intervals.empty()) levelChanges.push_back(intervals.back());
        levelChangeNext_ = false;
    }

    std::vector<double> work;          // per frame, ms
    std::vector<double> intervals;     // between consecutive frame starts, ms
    std::vector<double> levelChanges;  // the intervals across a scene load, ms

private:
    Clock::time_point begin_{};
    Clock::time_point lastBegin_{};
    bool levelChangeNext_ = false;
};

// After every frame of a session: the resident memory as each minute passes, and the interval
// across a level change (the first frame of a level after the scene load).
class MinuteSampler final : public engine::Subsystem {
public:
    MinuteSampler(FrameStamps& stamps, std::vector<double>& rss, Clock::time_point start)
        : stamps_(stamps), rss_(rss), start_(start) {}

    [[nodiscard]] double Minutes() const {
        return std::chrono::duration<double, std::ratio<60>>(Clock::now() - start_).count();
    }
    void LevelChangeComes() {
        stamps_.MarkLevelChange();
        firstFrameOfLevel_ = stamps_.work.size();
    }
    // Added after the stamps: their EndFrame has counted this frame already.
    void EndFrame() override {
        if (stamps_.work.size() == firstFrameOfLevel_ + 1) stamps_.TakeLevelChange();
        if (Minutes() >= static_cast<double>(rss_.size())) rss_.push_back(ResidentMegabytes());
    }

private:
    FrameStamps& stamps_;
    std::vector<double>& rss_;
    Clock::time_point start_;
    std::size_t firstFrameOfLevel_ = 0;
};

inline double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

inline double Largest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

inline void ResetProcess() {
    vexmoor::GameData::ResetForTests();
    vexmoor::Helpers::ResetSkinCatalogueForTests();
    vexmoor::MenuManager::ResetForTests();
    vexmoor::Launching::ResetForTests();
    vexmoor::ThemesManager::ResetForTests();
    vexmoor::LevelManager::ResetForTests();
    vexmoor::MyGameManager::ResetForTests();
}

// A data folder of the benchmark's own, removed at the end.
class ScratchHome {
public:
    explicit ScratchHome(const char* name)
        : root_(std::filesystem::temp_directory_path() /
                ("vexmoor-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        engine::DataFolders::SetRoot(root_);
    }
    ~ScratchHome() {
        ResetProcess();
        engine::DataFolders::ResetRoot();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

private:
    std::filesystem::path root_;
};

// The window engine at a fixed quality level: the game's quality probe is told the level was
// measured already, so that it does not switch levels in the middle of the measurement.
// VEXMOOR_ASSETS names another assets folder, as for the game (to measure a changed scene).
inline std::unique_ptr<engine::Engine> OpenGame(int quality) {
    ResetProcess();
    const char* assets = std::getenv("VEXMOOR_ASSETS");
    auto game = std::make_unique<engine::Engine>(
        engine::EngineSettings{.headless = false,
                               .window = true,
                               .sound = false,
                               .windowWidth = 1280,
                               .windowHeight = 720,
                               .assetsRoot = assets != nullptr && *assets != '\0' ? assets : VEXMOOR_ASSETS_DIR});
    if (engine::RenderSystem::Current() == nullptr) return nullptr;
    vexmoor::GameData::GetInstance()._QualityLevel(quality);
    engine::QualitySettings::SetQualityLevel(quality);
    return game;
}

inline bool StartDisplay(benchmark::State& state) {
    // The software rasteriser reads its thread count when the first context is made.
    ::setenv("LP_NUM_THREADS", "2", 1);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);  // the runs' state lines would flood the report
    if (vexmoor::testsupport::XvfbDisplay::Shared() == nullptr) {
        state.SkipWithError(vexmoor::testsupport::XvfbDisplay::FailureReason().c_str());
        return false;
    }
    return true;
}

inline void ReportFrames(benchmark::State& state, const FrameStamps& stamps) {
    state.counters["frames"] = static_cast<double>(stamps.work.size());
    state.counters["median_ms"] = Percentile(stamps.work, 0.5);
    state.counters["p99_ms"] = Percentile(stamps.work, 0.99);
    state.counters["max_ms"] = Largest(stamps.work);
    state.counters["max_interval_ms"] = Largest(stamps.intervals);
    state.counters["over_33ms"] = static_cast<double>(
        std::count_if(stamps.work.begin(), stamps.work.end(), [](double ms) { return ms > SLOW_FRAME_MS; }));
}

}  // namespace windowbench
