// Frame-loop and spawn costs of the engine core.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"

namespace {

class BenchTicker : public engine::Component {
public:
    float value = 0;
    void Update() override { value += 1.0f; }
};

class BenchPiece : public engine::Component {
public:
    float speed = 2;
    engine::Vector3 offset{1, 2, 3};
    engine::Ref<engine::GameObject> target;
};

VEX_REGISTER(BenchPiece) {
    type.Field("speed", &BenchPiece::speed).Field("offset", &BenchPiece::offset).Field("target", &BenchPiece::target);
}

// One frame (no physics step due) of 10,000 active components that each have a per-frame callback.
void BM_FrameWithTenThousandUpdates(benchmark::State& state) {
    engine::Engine game({.headless = true});
    for (int i = 0; i < 10'000; ++i) engine::GameObject::Create("Ticker").AddComponent<BenchTicker>();
    game.RunFrame();  // runs every Start
    for (auto _ : state) game.RunFrameWithDelta(0.0);
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_FrameWithTenThousandUpdates)->Unit(benchmark::kMicrosecond);

// Spawning a copy of a 500-object template: 20 pieces of 24 parts each, every part with a
// component whose reference points inside the template.
void BM_SpawnFiveHundredObjectTemplate(benchmark::State& state) {
    engine::Engine game({.headless = true});
    engine::World templates(false);
    engine::GameObject& root = templates.CreateObject("Level");
    int count = 1;
    while (count < 500) {
        engine::GameObject& piece = templates.CreateObject("Piece", &root.GetTransform());
        ++count;
        for (int part = 0; part < 24 && count < 500; ++part, ++count) {
            engine::GameObject& object = templates.CreateObject("Part", &piece.GetTransform());
            object.AddComponent<BenchPiece>().target = &piece;
        }
    }
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        copies.push_back(&game.GetWorld().Spawn(root));
        if (copies.size() == 16) {
            state.PauseTiming();
            for (engine::GameObject* copy : copies) engine::GameObject::Destroy(*copy);
            game.GetWorld().FlushDestroyed();
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = count;
}
BENCHMARK(BM_SpawnFiveHundredObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
