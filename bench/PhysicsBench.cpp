// Cost of the physics layer: one scene of 300 dynamic boxes on a floor among 50 trigger volumes,
// stepped 3,000 times (60 simulated seconds at 50 Hz) through our components and through Bullet
// directly. The raw run uses the same Bullet configuration as our layer (the dynamics world class,
// broadphase, solver, sleeping thresholds, bounds updates, the friction our combine rule gives), so
// the difference is what our layer adds: the velocity pipeline, transform sync and write-back,
// contact scanning and message delivery, and the frame loop around it. For reference, the same raw
// run on Bullet's stock dynamics world shows what our world class saves.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
// Not part of the engine's interface: the Bullet world class our layer steps, driven directly here.
#include "src/physics/DynamicsWorld.h"

namespace {

constexpr int BOXES = 300;
constexpr int TRIGGERS = 50;
constexpr int STEPS = 3000;
constexpr float STEP_SECONDS = 0.02f;
constexpr float BOX_SIZE = 0.5f;
constexpr float ANGULAR_DRAG = 0.05f;   // our default
constexpr float SLEEP_ENERGY = 0.005f;  // our default threshold

// Box i of the 20 x 15 grid, dropped from 5 cm above the floor.
btVector3 BoxPosition(int i) {
    return {static_cast<float>(i % 20) - 9.5f, 0.3f, static_cast<float>(i / 20) - 7.0f};
}
// Trigger i: a 2 m x 1 m x 2 m volume over a patch of boxes.
btVector3 TriggerPosition(int i) {
    return {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.5f, static_cast<float>(i / 10) * 3.0f - 6.0f};
}

// --- through our components -------------------------------------------------------------------

struct LayerScene {
    LayerScene() : engine({.headless = true}) {
        engine::GameObject& floor = engine::GameObject::Create("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({60, 1, 60});
        for (int i = 0; i < BOXES; ++i) {
            engine::GameObject& box = engine::GameObject::Create("Box" + std::to_string(i));
            const btVector3 p = BoxPosition(i);
            box.GetTransform().SetPosition({p.x(), p.y(), p.z()});
            box.AddComponent<engine::BoxCollider>().SetSize({BOX_SIZE, BOX_SIZE, BOX_SIZE});
            box.AddComponent<engine::Rigidbody>();
        }
        for (int i = 0; i < TRIGGERS; ++i) {
            engine::GameObject& zone = engine::GameObject::Create("Zone" + std::to_string(i));
            const btVector3 p = TriggerPosition(i);
            zone.GetTransform().SetPosition({p.x(), p.y(), p.z()});
            auto& collider = zone.AddComponent<engine::BoxCollider>();
            collider.SetSize({2, 1, 2});
            collider.SetTrigger(true);
        }
    }
    void Run() {
        for (int i = 0; i < STEPS; ++i) engine.RunFrameWithDelta(STEP_SECONDS);
    }
    engine::Engine engine;
};

// --- raw Bullet ------------------------------------------------------------------------------

template <class World>
struct RawScene {
    RawScene()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          floorShape(btVector3(30, 0.5f, 30)),
          boxShape(btVector3(BOX_SIZE / 2, BOX_SIZE / 2, BOX_SIZE / 2)),
          zoneShape(btVector3(1, 0.5f, 1)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        // Bullet multiplies frictions; sqrt(0.6) on both sides gives the 0.6 our averaging gives.
        const float friction = std::sqrt(0.6f);
        // Bullet's damping is a fraction per second: the same per-step factor as our angular drag.
        const float angularDamping = 1.0f - std::pow(1.0f - ANGULAR_DRAG * STEP_SECONDS, 1.0f / STEP_SECONDS);

        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
        floor = std::make_unique<btRigidBody>(floorInfo);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setFriction(friction);
        world.addRigidBody(floor.get());

        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        const float meanInertia = (inertia.x() + inertia.y() + inertia.z()) / 3;
        for (int i = 0; i < BOXES; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            auto box = std::make_unique<btRigidBody>(info);
            box->setWorldTransform(btTransform(btQuaternion::getIdentity(), BoxPosition(i)));
            box->setDamping(0, angularDamping);
            box->setSleepingThresholds(std::sqrt(2 * SLEEP_ENERGY), std::sqrt(2 * SLEEP_ENERGY / meanInertia));
            box->setFriction(friction);
            box->setFlags(0);  // no gyroscopic term, as in our layer
            world.addRigidBody(box.get());
            bodies.push_back(std::move(box));
        }
        for (int i = 0; i < TRIGGERS; ++i) {
            auto zone = std::make_unique<btCollisionObject>();
            zone->setCollisionShape(&zoneShape);
            zone->setWorldTransform(btTransform(btQuaternion::getIdentity(), TriggerPosition(i)));
            zone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(zone.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            zone->forceActivationState(ISLAND_SLEEPING);
            zones.push_back(std::move(zone));
        }
    }
    ~RawScene() {
        for (auto& zone : zones) world.removeCollisionObject(zone.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeRigidBody(floor.get());
    }
    void Run() {
        for (int i = 0; i < STEPS; ++i) world.stepSimulation(STEP_SECONDS, 0, STEP_SECONDS);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world;
    btBoxShape floorShape;
    btBoxShape boxShape;
    btBoxShape zoneShape;
    std::unique_ptr<btRigidBody> floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> zones;
};

// CPU seconds of this thread: on a shared machine, time spent preempted is not ours.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Seconds of one 3,000-step run of a fresh scene (building it is not counted).
template <class Scene>
double TimeOneRun() {
    Scene scene;
    const double start = ThreadSeconds();
    scene.Run();
    return ThreadSeconds() - start;
}

// One core's time per simulated second, and how many times faster than real time that is.
void ReportRealTime(benchmark::State& state, double secondsPerRun) {
    const double simulated = STEPS * STEP_SECONDS;
    state.counters["cpu_ms_per_simulated_s"] = 1000.0 * secondsPerRun / simulated;
    state.counters["x_real_time"] = simulated / secondsPerRun;  // goal >= 300
}

template <class Scene>
void RunScene(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        const double start = ThreadSeconds();
        scene->Run();
        total += ThreadSeconds() - start;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    ReportRealTime(state, total / static_cast<double>(state.iterations()));
}

// 3,000 steps through the engine's frame loop and our components (scene setup not timed).
void BM_LayerScene(benchmark::State& state) {
    RunScene<LayerScene>(state);
}
BENCHMARK(BM_LayerScene)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same scene through raw Bullet calls.
void BM_RawBulletScene(benchmark::State& state) {
    RunScene<RawScene<engine::DynamicsWorld>>(state);
}
BENCHMARK(BM_RawBulletScene)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same raw run on Bullet's own dynamics world (for reference; not part of the ratio).
void BM_StockBulletScene(benchmark::State& state) {
    RunScene<RawScene<btDiscreteDynamicsWorld>>(state);
}
BENCHMARK(BM_StockBulletScene)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both, alternating (so that both see the same machine state), as one ratio of CPU times:
// goal <= 1.25.
void BM_LayerOverheadRatio(benchmark::State& state) {
    double layer = 0;
    double raw = 0;
    for (auto _ : state) {
        raw += TimeOneRun<RawScene<engine::DynamicsWorld>>();
        layer += TimeOneRun<LayerScene>();
    }
    state.counters["layer_over_raw"] = layer / raw;
    ReportRealTime(state, layer / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LayerOverheadRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
