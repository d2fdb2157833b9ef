// The first level played headless by the autopilot, start to finish: how many seconds of game
// run per second of wall time on one core. Goal: at least 2,000 times real time.
//
// "sim_per_wall" is simulated game seconds per wall second (the real-time factor) over the whole
// run, scene load and the saves' disk flushes included: the benchmark measures wall time, not
// CPU time, so that waiting for the disk counts. "level_seconds" is the run's level time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/LevelRun.h"
#include "core/MyGameManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"

namespace {

void ResetProcess() {
    vexmoor::GameData::ResetForTests();
    vexmoor::ThemesManager::ResetForTests();
    vexmoor::LevelManager::ResetForTests();
    vexmoor::MyGameManager::ResetForTests();
}

void BM_FirstLevelByAutopilot(benchmark::State& state) {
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
        options.buildIndex = 1;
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
BENCHMARK(BM_FirstLevelByAutopilot)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
