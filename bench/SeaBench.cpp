// The live sea's per-frame cost where it is seen: one surface update (every vertex height summed over the
// octaves, then the normals recomputed) for grids of 10 (the default), 32 (the Sea template) and
// 64 cells per side, with the template's two octaves.
//
//   SeaBench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/Octave.h"
#include "levelobjects/SeaMovement.h"

namespace {

void BM_SeaUpdate(benchmark::State& state) {
    engine::Engine game({.headless = true});
    engine::GameObject& object = engine::GameObject::Create("Sea");
    object.SetActive(false);
    object.AddComponent<engine::MeshRenderer>();
    auto& sea = object.AddComponent<vexmoor::SeaMovement>();
    sea.Dimension = static_cast<int>(state.range(0));
    sea.UVScale = 4.0f;
    sea.Octaves = {{.speed = {1.5f, 0.4f}, .scale = {6.0f, 1.5f}, .height = 1.2f, .alternate = false},
                   {.speed = {2.0f, 0.0f}, .scale = {14.0f, 3.0f}, .height = 0.08f, .alternate = true}};
    object.SetActive(true);
    game.RunFrameWithDelta(1.0 / 60.0);  // builds the mesh
    float t = 0.0f;
    for (auto _ : state) {
        // What a drawn frame costs (headless, a frame's update leaves the heights to their readers).
        t += 1.0f / 60.0f;
        sea.UpdateSurface(t);
        benchmark::DoNotOptimize(sea.Mesh->vertices.data());
    }
    const auto vertices = (state.range(0) + 1) * (state.range(0) + 1);
    state.SetItemsProcessed(state.iterations() * vertices);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_SeaUpdate)->Arg(10)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
