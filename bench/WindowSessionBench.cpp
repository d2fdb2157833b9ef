// The game as a player sees it: real levels played by the autopilot in a 1280 x 720 window on the
// real clock (60 frames per second at most), on a virtual display of the benchmark's own (Mesa's
// software rasteriser with two threads, LP_NUM_THREADS=2).
//
// A frame's work runs from the first callback of the frame (after the wait of the frame cap) to
// the end of its last phase, the buffer swap included; the window's event pump before it is
// left out (tens of microseconds). Goals: at Normal a median of at most 8 ms and a 99th
// percentile of at most 16.7 ms, at Low a median of at most 4 ms, and no frame over 33 ms.
//
// BM_TutorialInWindow/quality: the Beach tutorial, 1,440 frames from the scene load (the first
//   frames included: first use of every shader, texture and font size).
// BM_WindowSession/minutes: levels back to back (Beach, City and Factory, every level of each in
//   turn) for that many minutes of wall time at Normal. Besides the frames' work it reports the
//   longest frame interval (a level change included: the gap between the last frame of a level
//   and the first of the next, in which the next scene loads), the resident memory
//   (/proc/self/statm) at the start and after every minute, and how the levels ended.
//   VEXMOOR_SESSION_MINUTES overrides the length (for a quick look).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LevelRun.h"
#include "core/MyGameManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "support/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TUTORIAL_FRAMES = 1440;
constexpr int THEME_SCENES[] = {1, 2, 3};  // Beach, City, Factory in the build list
constexpr int LEVELS_PER_THEME = 5;
constexpr double SLOW_FRAME_MS = 33.0;  // listed on stderr as they happen, by frame number

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Resident set size in megabytes.
double ResidentMegabytes() {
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
        if (work.back() > SLOW_FRAME_MS) std::fprintf(stderr, "slow frame %zu: %.1f ms\n", work.size(), work.back());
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

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

void ResetProcess() {
    vexmoor::GameData::ResetForTests();
    vexmoor::ThemesManager::ResetForTests();
    vexmoor::LevelManager::ResetForTests();
    vexmoor::MyGameManager::ResetForTests();
}

// A data folder of the benchmark's own, removed at the end.
class ScratchHome {
public:
    ScratchHome()
        : root_(std::filesystem::temp_directory_path() / ("vexmoor-windowbench-" + std::to_string(::getpid()))) {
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
std::unique_ptr<engine::Engine> OpenGame(int quality) {
    ResetProcess();
    auto game = std::make_unique<engine::Engine>(engine::EngineSettings{.headless = false,
                                                                        .window = true,
                                                                        .sound = false,
                                                                        .windowWidth = 1280,
                                                                        .windowHeight = 720,
                                                                        .assetsRoot = VEXMOOR_ASSETS_DIR});
    if (engine::RenderSystem::Current() == nullptr) return nullptr;
    vexmoor::GameData::GetInstance()._QualityLevel(quality);
    engine::QualitySettings::SetQualityLevel(quality);
    return game;
}

bool StartDisplay(benchmark::State& state) {
    // The software rasteriser reads its thread count when the first context is made.
    ::setenv("LP_NUM_THREADS", "2", 1);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);  // the runs' state lines would flood the report
    if (vexmoor::testsupport::XvfbDisplay::Shared() == nullptr) {
        state.SkipWithError(vexmoor::testsupport::XvfbDisplay::FailureReason().c_str());
        return false;
    }
    return true;
}

void ReportFrames(benchmark::State& state, const FrameStamps& stamps) {
    state.counters["frames"] = static_cast<double>(stamps.work.size());
    state.counters["median_ms"] = Percentile(stamps.work, 0.5);
    state.counters["p99_ms"] = Percentile(stamps.work, 0.99);
    state.counters["max_ms"] = Largest(stamps.work);
    state.counters["max_interval_ms"] = Largest(stamps.intervals);
    state.counters["over_33ms"] = static_cast<double>(
        std::count_if(stamps.work.begin(), stamps.work.end(), [](double ms) { return ms > SLOW_FRAME_MS; }));
}

void BM_TutorialInWindow(benchmark::State& state) {
    if (!StartDisplay(state)) return;
    const ScratchHome home;
    const int quality = static_cast<int>(state.range(0));
    FrameStamps stamps;
    double rss = 0.0;
    for (auto _ : state) {
        std::unique_ptr<engine::Engine> game = OpenGame(quality);
        if (game == nullptr) {
            state.SkipWithError("no window could be opened");
            return;
        }
        game->AddSubsystem(stamps);
        vexmoor::LevelRunOptions options;
        options.buildIndex = THEME_SCENES[0];
        options.maxFrames = TUTORIAL_FRAMES;
        options.autopilot = vexmoor::AutopilotSettings{};
        vexmoor::LevelRun run(*game, options);
        const vexmoor::LevelRunResult result = run.Run();
        state.counters["finished"] = result.Finished() ? 1 : 0;
        rss = ResidentMegabytes();
        const engine::RenderStats& drawn = engine::RenderSystem::Current()->LastFrameStats();
        state.counters["draw_calls"] = drawn.drawCalls;
        state.counters["triangles"] = drawn.triangles;
        state.counters["ui_commands"] = drawn.interfaceCommands;
        state.counters["shadow_map"] = drawn.shadowMapSize;
        state.counters["shadow_map_short"] = drawn.shadowMapHeight;
        state.counters["edge_smoothing"] = drawn.edgeSmoothing;
        game->RemoveSubsystem(stamps);
    }
    ReportFrames(state, stamps);
    state.counters["rss_mb"] = rss;
    state.SetLabel(std::string("quality ") + engine::QualitySettings::LevelName(quality));
}
BENCHMARK(BM_TutorialInWindow)
    ->ArgName("quality")
    ->Arg(engine::QualitySettings::NORMAL)
    ->Arg(engine::QualitySettings::LOW)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_WindowSession(benchmark::State& state) {
    if (!StartDisplay(state)) return;
    const ScratchHome home;
    double minutes = static_cast<double>(state.range(0));
    if (const char* asked = std::getenv("VEXMOOR_SESSION_MINUTES"); asked != nullptr && std::atof(asked) > 0.0)
        minutes = std::atof(asked);
    FrameStamps stamps;
    std::vector<double> rss;
    int levels = 0;
    int finished = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::Engine> game = OpenGame(engine::QualitySettings::NORMAL);
        if (game == nullptr) {
            state.SkipWithError("no window could be opened");
            return;
        }
        game->AddSubsystem(stamps);
        const Clock::time_point start = Clock::now();
        rss.push_back(ResidentMegabytes());
        MinuteSampler sampler(stamps, rss, start);
        game->AddSubsystem(sampler);
        for (int next = 0; sampler.Minutes() < minutes; ++next) {
            vexmoor::LevelRunOptions options;
            options.buildIndex = THEME_SCENES[(next / LEVELS_PER_THEME) % 3];
            options.level = next % LEVELS_PER_THEME;
            options.autopilot = vexmoor::AutopilotSettings{};
            // The level ends where it ends, or when the session's time is up.
            options.maxFrames = std::max(1, static_cast<int>((minutes - sampler.Minutes()) * 60.0 * 60.0));
            if (next > 0) sampler.LevelChangeComes();
            vexmoor::LevelRun run(*game, options);
            const vexmoor::LevelRunResult result = run.Run();
            ++levels;
            finished += result.Finished() ? 1 : 0;
        }
        game->RemoveSubsystem(sampler);
        game->RemoveSubsystem(stamps);
    }
    ReportFrames(state, stamps);
    state.counters["levels"] = levels;
    state.counters["levels_finished"] = finished;
    state.counters["level_change_max_ms"] = Largest(stamps.levelChanges);
    state.counters["rss_start_mb"] = rss.front();
    for (std::size_t minute = 1; minute < rss.size(); ++minute) {
        char name[32];
        std::snprintf(name, sizeof name, "rss_%02zumin_mb", minute);
        state.counters[name] = rss[minute];
    }
    state.counters["rss_max_mb"] = Largest(rss);
    state.SetLabel(std::to_string(minutes) + " minutes at Normal");
}
BENCHMARK(BM_WindowSession)->ArgName("minutes")->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
