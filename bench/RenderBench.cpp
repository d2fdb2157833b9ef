// Frame cost of the renderer in a real window: 500 lit cubes on a ground plane with the sun's
// shadow, under a full-screen interface, at 1280 x 720, on a virtual display of the benchmark's
// own (Mesa's software rasteriser with two threads). Reports the median and 99th percentile
// frame time over 600 frames for each quality level; the goal is a median of at most 8 ms and a
// 99th percentile of at most 16.7 ms (one frame at 60 Hz).
//
// Arguments: the quality level, and the interface: 0 the in-level HUD (a banner, counters and
// buttons laid out over the whole screen), 1 the same under a translucent panel covering the
// whole screen (the game-over and level-complete screens), the dearest case for a software
// rasteriser, which blends every pixel once more.
//
// BM_ThemeLevel plays a real level of each theme in the same window: the theme's scene (its sky,
// fog, backdrop and HUD) with its third level, the autopilot riding from the fly-by to the finish
// or a fall at difficulty 1. Each sample is one whole frame of the game (the simulation, the
// autopilot, the draw and the swap), timed between the ends of consecutive frames, the first
// WARM_UP_FRAMES left out. Arguments: the theme (0 Beach, 1 City, 2 Factory) and the quality
// level; same goals.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/IsolatedRuns.h"
#include "app/LevelRun.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/math/Color32.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/XvfbDisplay.h"

namespace {

constexpr int FRAMES = 600;
constexpr int WARM_UP_FRAMES = 30;
constexpr int CUBES = 500;

engine::Material& AddMaterial(engine::Engine& game, const std::string& name, engine::Color color) {
    auto material = std::make_unique<engine::Material>();
    material->color = color;
    engine::Material& result = *material;
    game.Assets().Add("Materials/" + name, std::move(material));
    return result;
}

void AddShape(const char* primitive, engine::Vector3 position, engine::Vector3 scale, engine::Material& material) {
    engine::GameObject& object = engine::GameObject::Create(primitive);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<engine::MeshFilter>().primitive = primitive;
    object.AddComponent<engine::MeshRenderer>().materials = {&material};
}

// A HUD over the whole screen: a banner, counters, corner buttons; `panel` adds a translucent
// panel over everything.
void AddInterface(bool panel) {
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    const auto element = [&](const char* name, float x, float y, float w, float h) -> engine::GameObject& {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&canvasObject.GetTransform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
        return object;
    };
    if (panel) element("Panel", 0, 0, 1280, 720).AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.2f, 0.5f};
    element("Banner", 240, 580, 800, 100).AddComponent<engine::Image>().color = {1.0f, 1.0f, 1.0f, 0.6f};
    for (int i = 0; i < 3; ++i)
        element("Button", 1180.0f - 100.0f * i, 620, 80, 80).AddComponent<engine::Image>().color = {0.9f, 0.8f, 0.2f,
                                                                                                    1.0f};
    element("Brake", 1100, 40, 140, 140).AddComponent<engine::Image>().color = {0.8f, 0.2f, 0.2f, 0.8f};
    const char* labels[] = {"Level 3", "0.00s", "128", "60FPS"};
    for (int i = 0; i < 4; ++i) {
        engine::Text& text = element("Label", 40.0f + 300.0f * i, 40, 280, 90).AddComponent<engine::Text>();
        text.text = labels[i];
        text.fontSize = 64.0f;
    }
}

std::unique_ptr<engine::Engine> MakeScene(bool panel) {
    auto game = std::make_unique<engine::Engine>(engine::EngineSettings{
        .headless = true, .window = true, .windowWidth = 1280, .windowHeight = 720, .assetsRoot = VEXMOOR_ASSETS_DIR});
    if (engine::RenderSystem::Current() == nullptr) return nullptr;
    engine::Material& ground = AddMaterial(*game, "Ground", {0.5f, 0.7f, 0.4f, 1.0f});
    engine::Material* crates[] = {&AddMaterial(*game, "Crate", {0.8f, 0.6f, 0.3f, 1.0f}),
                                  &AddMaterial(*game, "Steel", {0.6f, 0.6f, 0.65f, 1.0f}),
                                  &AddMaterial(*game, "Rust", {0.6f, 0.3f, 0.2f, 1.0f})};
    AddShape("Plane", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 2.0f}, ground);
    for (int i = 0; i < CUBES; ++i) {
        const float x = static_cast<float>(i % 50) * 1.2f - 30.0f;
        const float z = static_cast<float>(i / 50) * 1.5f - 5.0f;
        const float y = static_cast<float>((i * 7) % 3) * 0.5f;
        AddShape("Cube", {x, y, z}, {1.0f, 1.0f + 0.5f * static_cast<float>(i % 2), 1.0f}, *crates[i % 3]);
    }
    engine::GameObject& sun = engine::GameObject::Create("Sun");
    sun.GetTransform().LookAt({0.6f, -1.0f, 0.5f});
    sun.AddComponent<engine::Light>().shadows = true;
    engine::GameObject& eye = engine::GameObject::Create("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>().fieldOfView = 50.0f;
    AddInterface(panel);
    return game;
}

// One sample per frame, the whole frame (every phase, the draw and the buffer swap).
void BM_FiveHundredLitCubes(benchmark::State& state) {
    // The software rasteriser reads its thread count when the first context is made.
    ::setenv("LP_NUM_THREADS", "2", 1);
    if (vexmoor::testsupport::XvfbDisplay::Shared() == nullptr) {
        state.SkipWithError(vexmoor::testsupport::XvfbDisplay::FailureReason().c_str());
        return;
    }
    std::unique_ptr<engine::Engine> game = MakeScene(state.range(1) != 0);
    if (game == nullptr) {
        state.SkipWithError("no window could be opened");
        return;
    }
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    engine::Transform& eye = engine::GameObject::FindWithTag("MainCamera")->GetTransform();
    const auto place = [&eye](int frame) {
        // The follow camera's drift: sideways along the course, looking at it.
        const float x = -10.0f + 20.0f * static_cast<float>(frame % FRAMES) / FRAMES;
        eye.SetPosition({x, 6.0f, -18.0f});
        eye.LookAt({x, 0.0f, 2.0f});
    };

    std::vector<double> milliseconds;
    milliseconds.reserve(FRAMES);
    for (auto _ : state) {
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
            place(frame);
            game->RunFrame();
        }
        milliseconds.clear();
        for (int frame = 0; frame < FRAMES; ++frame) {
            place(frame);
            const auto start = std::chrono::steady_clock::now();
            game->RunFrame();
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            milliseconds.push_back(spent.count());
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // A check that the frames really were drawn: the cubes fill the lower middle of the view.
    const engine::Color32 middle =
        engine::ScreenCapture::ReadPixel(engine::Screen::Width() / 2, engine::Screen::Height() / 3);
    const engine::Color32 sky =
        static_cast<engine::Color32>(eye.Owner().GetComponent<engine::Camera>()->backgroundColor);
    state.counters["drawn"] = middle.r != sky.r || middle.g != sky.g || middle.b != sky.b ? 1 : 0;
    const engine::RenderStats& stats = engine::RenderSystem::Current()->LastFrameStats();
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_map"] = stats.shadowMapSize;
    state.counters["edge_smoothing"] = stats.edgeSmoothing;
    state.counters["ui_commands"] = stats.interfaceCommands;
    state.SetLabel(std::string("quality ") + engine::QualitySettings::LevelName(static_cast<int>(state.range(0))) +
                   (state.range(1) != 0 ? ", full-screen panel" : ", HUD"));
}
BENCHMARK(BM_FiveHundredLitCubes)
    ->ArgNames({"quality", "panel"})
    ->Args({engine::QualitySettings::LOW, 0})
    ->Args({engine::QualitySettings::LOW, 1})
    ->Args({engine::QualitySettings::NORMAL, 0})
    ->Args({engine::QualitySettings::NORMAL, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

const char* const THEME_SCENES[] = {"Beach", "City", "Factory"};
constexpr int THEME_LEVEL = 2;  // the third level of the theme

void BM_ThemeLevel(benchmark::State& state) {
    ::setenv("LP_NUM_THREADS", "2", 1);
    if (vexmoor::testsupport::XvfbDisplay::Shared() == nullptr) {
        state.SkipWithError(vexmoor::testsupport::XvfbDisplay::FailureReason().c_str());
        return;
    }
    const char* scene = THEME_SCENES[state.range(0)];
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vexmoor-renderbench-" + std::to_string(::getpid()));
    engine::DataFolders::SetRoot(root);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);  // the run's state lines would flood the report
    std::vector<double> milliseconds;
    vexmoor::LevelRunResult result;
    int drawCalls = 0;
    for (auto _ : state) {
        vexmoor::IsolatedRuns::ResetProcessState();
        engine::Engine game(engine::EngineSettings{.headless = true,
                                                   .window = true,
                                                   .windowWidth = 1280,
                                                   .windowHeight = 720,
                                                   .assetsRoot = VEXMOOR_ASSETS_DIR});
        if (engine::RenderSystem::Current() == nullptr) {
            state.SkipWithError("no window could be opened");
            break;
        }
        engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(1)));
        vexmoor::LevelRunOptions options;
        options.buildIndex = game.Scenes().BuildIndexOf(scene);
        options.level = THEME_LEVEL;
        options.difficulty = 1;
        options.autopilot = vexmoor::AutopilotSettings{};
        milliseconds.clear();
        auto last = std::chrono::steady_clock::now();
        options.watch = [&](const vexmoor::MyGameManager&, int frames) {
            const auto now = std::chrono::steady_clock::now();
            if (frames > WARM_UP_FRAMES)
                milliseconds.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return true;
        };
        vexmoor::LevelRun run(game, options);
        result = run.Run();
        drawCalls = engine::RenderSystem::Current()->LastFrameStats().drawCalls;
    }
    vexmoor::IsolatedRuns::ResetProcessState();
    engine::DataFolders::ResetRoot();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (milliseconds.empty()) {
        if (!state.error_occurred()) state.SkipWithError(("the run never started: " + result.error).c_str());
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["frames"] = static_cast<double>(milliseconds.size());
    state.counters["finished"] = result.Finished() ? 1 : 0;
    state.counters["draw_calls"] = drawCalls;
    state.SetLabel(std::string(scene) + " level " + std::to_string(THEME_LEVEL + 1) + ", quality " +
                   engine::QualitySettings::LevelName(static_cast<int>(state.range(1))));
}
BENCHMARK(BM_ThemeLevel)
    ->ArgNames({"theme", "quality"})
    ->ArgsProduct({{0, 1, 2}, {engine::QualitySettings::LOW, engine::QualitySettings::NORMAL}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
