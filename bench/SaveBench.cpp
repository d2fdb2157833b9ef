// The cost of writing the save record, which happens whole after every change: a level run saves
// a few times, a shop visit once per purchase. Goal: p99 of one atomic write <= 5 ms.
//
// Each iteration times one write on its own; the counters report the median, the 99th percentile
// and the worst write over all iterations (the usual mean hides the flush outliers that matter).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/DataFolders.h"
#include "progress/GameData.h"
#include "progress/SaveCodec.h"
#include "progress/SaveSystem.h"

namespace {

using vexmoor::GameData;

// A late-game record: 3 themes of 10 levels, all finished, and 20 bought skins.
std::unique_ptr<GameData> FullRecord() {
    auto data = std::make_unique<GameData>();
    std::deque<vexmoor::PurchasedSkinData> skins;
    for (int i = 0; i < 20; ++i)
        skins.emplace_back("Bought Skin " + std::to_string(i), static_cast<vexmoor::SkinType>(i % 4));
    data->_PurchasedSkinList = vexmoor::MyList<vexmoor::PurchasedSkinData>(std::move(skins));
    std::deque<vexmoor::ThemeProgessData> themes;
    for (const char* name : {"Beach", "City", "Factory"}) {
        vexmoor::ThemeProgessData& theme = themes.emplace_back();
        theme.themeName = name;
        theme.maxLevel = 10;
        std::deque<vexmoor::LevelData> levels;
        for (int level = 0; level < 10; ++level) levels.emplace_back(level, 1 + level % 3, 31.7f + 4.3f * level);
        theme._LevelData = vexmoor::MyList<vexmoor::LevelData>(std::move(levels));
    }
    data->_ThemeData = vexmoor::MyList<vexmoor::ThemeProgessData>(std::move(themes));
    data->_StatsData->totalTimePlayedGood = 5432.25f;
    data->_StatsData->totalDeaths = 321;
    data->coins = 48213;
    data->date = "17";
    data->qualityLevel = 1;
    return data;
}

// A data folder of the benchmark's own, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
        : root_(std::filesystem::temp_directory_path() / ("vexmoor-savebench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        engine::DataFolders::SetRoot(root_);
    }
    ~ScratchFolder() {
        GameData::ResetForTests();
        engine::DataFolders::ResetRoot();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(fraction * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// The whole save as the game does it: encode, write and flush a temporary file, keep the backup,
// rename, flush the folder.
void BM_SavePlayerFullRecord(benchmark::State& state) {
    ScratchFolder folder;
    GameData::ResetForTests(FullRecord());
    vexmoor::SaveSystem::SavePlayer();  // the first save has no backup to keep; the rest do
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = vexmoor::SaveSystem::SavePlayer();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!saved) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(vexmoor::SaveCodec::Encode(GameData::GetInstance()).size()));
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SavePlayerFullRecord)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The encoding alone, to tell its share from the disk's.
void BM_EncodeFullRecord(benchmark::State& state) {
    const std::unique_ptr<GameData> record = FullRecord();
    for (auto _ : state) benchmark::DoNotOptimize(vexmoor::SaveCodec::Encode(*record));
}
BENCHMARK(BM_EncodeFullRecord)->Unit(benchmark::kMicrosecond);

// Reading back at start-up, once per process.
void BM_DecodeFullRecord(benchmark::State& state) {
    const std::string bytes = vexmoor::SaveCodec::Encode(*FullRecord());
    for (auto _ : state) benchmark::DoNotOptimize(vexmoor::SaveCodec::Decode(bytes));
}
BENCHMARK(BM_DecodeFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
