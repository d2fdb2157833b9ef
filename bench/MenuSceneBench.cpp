// The main menu as a player sees it: the menu scene in a 1280 x 720 window on the real clock (60
// frames per second at most), on a virtual display of the benchmark's own (Mesa's software
// rasteriser with two threads, LP_NUM_THREADS=2), with a fresh data folder (a first launch).
//
// A frame's work runs from the first callback of the frame to the end of its last phase, the
// buffer swap included (as in WindowSessionBench). The run goes through what a player meets first:
// the loader (its busiest frame builds the shop lists), the main menu with the menu player on its
// turntable, then the skin shop with its grid beside the player. Goals at Low: the menu's and the
// shop's median at most 8 ms and 99th percentile at most 16.7 ms, the loader's busiest frame at
// most 16.7 ms. The scene's first frame, which draws everything for the first time, is reported
// on its own (first_frame_ms) besides the loader's frames after it.
//
// BM_MenuInWindow/quality: MENU_FRAMES frames of the main menu and as many of the shop, after the
// loader.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WindowBenchSupport.h"
#include "core/Helpers.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "ui/MenuManager.h"

namespace {

using namespace windowbench;

constexpr int MENU_FRAMES = 600;         // ten seconds of each screen
constexpr int LOADER_FRAME_LIMIT = 600;  // the loader takes a little over a hundred
constexpr int SHOP_SCREEN = 3;

// The frames' work from `first` on, in ms.
std::vector<double> From(const FrameStamps& stamps, std::size_t first, std::size_t end) {
    return {stamps.work.begin() + static_cast<std::ptrdiff_t>(first),
            stamps.work.begin() + static_cast<std::ptrdiff_t>(end)};
}

void ReportScreen(benchmark::State& state, const std::string& name, const std::vector<double>& work) {
    state.counters[name + "_median_ms"] = Percentile(work, 0.5);
    state.counters[name + "_p99_ms"] = Percentile(work, 0.99);
    state.counters[name + "_max_ms"] = Largest(work);
}

void BM_MenuInWindow(benchmark::State& state) {
    if (!StartDisplay(state)) return;
    const ScratchHome home("menubench");
    const int quality = static_cast<int>(state.range(0));
    FrameStamps stamps;
    std::size_t loaderEnd = 0;
    std::size_t menuEnd = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::Engine> game = OpenGame(quality);
        if (game == nullptr) {
            state.SkipWithError("no window could be opened");
            return;
        }
        game->AddSubsystem(stamps);
        if (!game->Scenes().LoadSceneNow(vexmoor::Helpers::MAIN_MENU_BUILD_INDEX)) {
            state.SkipWithError("the main menu scene did not load");
            return;
        }
        // The loader ends by showing the main menu and switching the loading screen off.
        for (int frame = 0; frame < LOADER_FRAME_LIMIT; ++frame) {
            game->RunFrame();
            vexmoor::MenuManager* menu = vexmoor::MenuManager::GetInstance();
            if (menu != nullptr && menu->screen1.IsSet() && menu->screen1->ActiveSelf()) break;
        }
        loaderEnd = stamps.work.size();
        game->RunFrames(MENU_FRAMES);
        menuEnd = stamps.work.size();
        vexmoor::MenuManager* menu = vexmoor::MenuManager::GetInstance();
        if (menu == nullptr) {
            state.SkipWithError("no screen manager in the menu scene");
            return;
        }
        menu->ShowScreen(SHOP_SCREEN);
        game->RunFrames(MENU_FRAMES);
        const engine::RenderStats& drawn = engine::RenderSystem::Current()->LastFrameStats();
        state.counters["shop_draw_calls"] = drawn.drawCalls;
        state.counters["shop_ui_commands"] = drawn.interfaceCommands;
        game->RemoveSubsystem(stamps);
    }
    state.counters["loader_frames"] = static_cast<double>(loaderEnd);
    // The scene's first frame draws everything for the first time (sprites uploaded, glyphs
    // rasterised); the loader's own work comes after it.
    if (loaderEnd > 0) state.counters["first_frame_ms"] = stamps.work.front();
    ReportScreen(state, "loader_after_first", From(stamps, std::min<std::size_t>(1, loaderEnd), loaderEnd));
    ReportScreen(state, "loader", From(stamps, 0, loaderEnd));
    ReportScreen(state, "menu", From(stamps, loaderEnd, menuEnd));
    ReportScreen(state, "shop", From(stamps, menuEnd, stamps.work.size()));
    state.SetLabel(std::string("quality ") + engine::QualitySettings::LevelName(quality));
}
BENCHMARK(BM_MenuInWindow)
    ->ArgName("quality")
    ->Arg(engine::QualitySettings::LOW)
    ->Arg(engine::QualitySettings::NORMAL)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
