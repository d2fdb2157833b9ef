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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WindowBenchSupport.h"
#include "app/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace windowbench;

constexpr int TUTORIAL_FRAMES = 1440;
constexpr int THEME_SCENES[] = {1, 2, 3};  // Beach, City, Factory in the build list
constexpr int LEVELS_PER_THEME = 5;

void BM_TutorialInWindow(benchmark::State& state) {
    if (!StartDisplay(state)) return;
    const ScratchHome home("windowbench");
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
    const ScratchHome home("windowbench");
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
