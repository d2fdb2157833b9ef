// A level played headless by the autopilot, start to finish: how many seconds of game run per
// second of wall time on one core. Goals: at least 2,000 times real time on the first level (the
// tutorial), at least 300 times on the busiest ones: City 5 (the most hazards, eleven) and Beach 8
// (the most moving pieces of all kinds: 32 platforms, challenges, water pieces and breakables).
//
// "sim_per_wall" is simulated game seconds per wall second (the real-time factor) over the whole
// run, scene load and the saves' disk flushes included: the benchmark measures wall time, not
// CPU time, so that waiting for the disk counts. "level_seconds" is the run's level time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/IsolatedRuns.h"
#include "app/LevelRun.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"

namespace {

// Everything the game keeps per process (the record, the catalogues and the skins they hold,
// the run manager's cache) goes between iterations: each plays as a new process of the game
// would, on the save the runs before it left.
void ResetProcess() {
    vexmoor::IsolatedRuns::ResetProcessState();
}

// Plays level `level` (from 0) of the theme whose scene is `scene` at difficulty state.range(0).
void PlayLevelByAutopilot(benchmark::State& state, const char* scene, int level) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vexmoor-levelbench-" + std::to_string(::getpid()));
    engine::DataFolders::SetRoot(root);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);  // the run's state lines would flood the report
    double simulated = 0.0;
    double levelSeconds = 0.0;
    int finished = 0;
    for (auto _ : state) {
        ResetProcess();
        engine::Engine engine({.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
        vexmoor::LevelRunOptions options;
        options.buildIndex = engine.Scenes().BuildIndexOf(scene);
        options.level = level;
        options.difficulty = static_cast<int>(state.range(0));
        options.autopilot = vexmoor::AutopilotSettings{};
        vexmoor::LevelRun run(engine, options);
        const vexmoor::LevelRunResult result = run.Run();
        simulated += result.gameSeconds;
        levelSeconds += result.levelTime;
        finished += result.Finished() ? 1 : 0;
    }
    ResetProcess();
    engine::DataFolders::ResetRoot();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["level_seconds"] = benchmark::Counter(levelSeconds, benchmark::Counter::kAvgIterations);
    state.counters["finished"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
}
void BM_FirstLevelByAutopilot(benchmark::State& state) {
    PlayLevelByAutopilot(state, "Beach", 0);
}
BENCHMARK(BM_FirstLevelByAutopilot)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The busiest levels at difficulty 1, the one their autopilot finishes.
BENCHMARK_CAPTURE(PlayLevelByAutopilot, City5, "City", 4)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayLevelByAutopilot, Beach8, "Beach", 7)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
