#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "src/core/Devices.h"
#include "src/render/TextureCache.h"
#include "src/schedule/Scheduler.h"
#include "src/time/Clock.h"
#include "src/time/FrameTimer.h"

namespace engine {

namespace {
Engine*& Running() {
    static Engine* engine = nullptr;
    return engine;
}
}  // namespace

Engine& Engine::Current() {
    assert(Running() != nullptr && "no engine is running");
    return *Running();
}

Engine* Engine::TryCurrent() {
    return Running();
}

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), timer_(std::make_unique<FrameTimer>()) {
    assert(Running() == nullptr && "one engine at a time");
    Running() = this;
    Time::Install(timer_.get());
    QualitySettings::ResetToDefault();
    Screen::ResetToDefault();
    Shader::ClearGlobals();
    TextureCache::Clear();
    if (settings_.headless)
        clock_ = std::make_unique<VirtualClock>();
    else
        clock_ = std::make_unique<RealClock>();
    world_ = std::make_unique<World>(true);
    scheduler_ = std::make_unique<Scheduler>();
    Scheduler::Install(scheduler_.get());
    assets_ = std::make_unique<AssetDatabase>(settings_.assetsRoot);
    scenes_ = std::make_unique<SceneManager>(*assets_, *world_);
    if (!settings_.assetsRoot.empty()) scenes_->LoadBuildList();
    // Devices come first among the subsystems: the window's events feed the input of the frame.
    if (settings_.window) OpenWindowDevice(*this, settings_);
    if (settings_.sound) OpenSoundDevice(*this, settings_);
}

Engine::~Engine() {
    // Running sequences first, while the components whose member functions they are still exist
    // (a sequence's locals may restore its component's state when they go). With the scheduler
    // uninstalled, whatever those locals ask of it is a no-op.
    Scheduler::Install(nullptr);
    scheduler_.reset();
    // Scene objects next (their handles into assets stay valid while they go), then templates.
    world_.reset();
    subsystems_.clear();
    ownedSubsystems_.clear();
    scenes_.reset();
    assets_.reset();
    Time::Install(nullptr);
    Running() = nullptr;
}

void Engine::AddSubsystem(Subsystem& subsystem) {
    subsystems_.push_back(&subsystem);
}

void Engine::RemoveSubsystem(Subsystem& subsystem) {
    std::erase(subsystems_, &subsystem);
}

void Engine::RunFrame() {
    std::int64_t delta = 0;
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get())) {
        // Exact nanoseconds: 60 frames of 1/60 s make one second of game time.
        delta = static_cast<std::int64_t>(std::llround(settings_.frameTimeSeconds * FrameTimer::NANOS_PER_SECOND));
        virtualClock->Advance(delta);
    } else {
        const int target = timer_->TargetFrameRate();
        if (!firstFrame_ && target > 0) clock_->SleepUntil(lastFrameStart_ + FrameTimer::NANOS_PER_SECOND / target);
        const std::int64_t now = clock_->Now();
        delta = firstFrame_ ? FrameTimer::Ticks(settings_.frameTimeSeconds) : now - lastFrameStart_;
        lastFrameStart_ = now;
    }
    firstFrame_ = false;
    RunPhases(delta);
}

void Engine::RunFrameWithDelta(double realDeltaSeconds) {
    firstFrame_ = false;
    // Whole nanoseconds, as the virtual clock's frames.
    RunPhases(static_cast<std::int64_t>(std::llround(realDeltaSeconds * FrameTimer::NANOS_PER_SECOND)));
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

// By index: a subsystem created during a phase (the first physics body, the first tween) joins the
// list without invalidating the walk.
template <class F>
void Engine::ForEachSubsystem(F&& call) {
    // NOLINTNEXTLINE(modernize-loop-convert): the list may grow during the walk (see above)
    for (std::size_t i = 0; i < subsystems_.size(); ++i) call(*subsystems_[i]);
}

void Engine::RunPhases(std::int64_t realDeltaNanos) {
    World& world = *world_;
    Scheduler& scheduler = *scheduler_;
    inFrame_ = true;

    timer_->BeginFrame(realDeltaNanos);
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.BeginFrame(); });
    world.FlushStarts();

    while (timer_->NextFixedStep()) {
        world.FlushStarts();
        world.RunFixedUpdate();
        const float step = timer_->DeltaTime();
        ForEachSubsystem([&](Subsystem& subsystem) { subsystem.FixedStep(step); });
        scheduler.RunFixedStepEnd();
        timer_->EndFixedStep();
    }

    world.FlushStarts();
    world.RunUpdate();
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.Update(); });
    scheduler.RunDelayed();
    world.FlushStarts();
    world.RunLateUpdate();
    world.AdvanceTimedDestroys(timer_->GameTime());
    world.FlushDestroyed();
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.Render(); });
    scheduler.RunEndOfFrame();
    scenes_->ApplyPendingLoad();
    inFrame_ = false;
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.EndFrame(); });
}

}  // namespace engine
