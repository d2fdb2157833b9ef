#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/CachedCast.h"  // subsystem look-ups, asked for every frame

namespace engine {

class AssetDatabase;
class Clock;
class FrameTimer;
class Scheduler;
class SceneManager;
class World;

// A platform subsystem stepped by the frame loop (physics, rendering, audio, input, ...).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}  // after the time phase, before any callback
    virtual void FixedStep(float /*stepSeconds*/) {
    }                           // after all FixedUpdate calls of a step: simulate, deliver messages
    virtual void Update() {}    // after all component Update calls of the frame
    virtual void Render() {}    // after the destroy flush
    virtual void EndFrame() {}  // after end-of-frame sequences and scene loads
};

struct EngineSettings {
    // Headless: virtual clock with a fixed frame time (deterministic runs, tests, automation).
    // Otherwise the real clock paces the frames.
    bool headless = true;
    double frameTimeSeconds = 1.0 / 60.0;  // virtual clock only
    // Devices. A window (with an OpenGL context, its input events and drawing) and a sound device
    // are opened only when asked for; without them the engine draws nothing and mixes silently.
    // A device that cannot be opened is logged once and the engine goes on without it.
    bool window = false;
    bool sound = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string windowTitle = "Vexmoor";
    // Folder holding "resources/" (data assets, templates) and "scenes/" with "BuildList.json".
    std::filesystem::path assetsRoot;
};

// The running engine: the live world, the clock, scheduled calls and sequences, assets and
// scenes, stepped one frame at a time. One engine exists at a time; game code reaches it through
// the static accessors of the modules (Time, GameObject::Find, ...).
//
// Order of one frame: time; start flush; physics steps (start flush, FixedUpdate, simulation and
// its messages, sequences waiting for the step); start flush; Update; sequences and scheduled
// calls; start flush; LateUpdate; destroy flush; render; end-of-frame sequences; scene load.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current();  // asserts that an engine runs
    [[nodiscard]] static Engine* TryCurrent();

    [[nodiscard]] World& GetWorld() { return *world_; }
    [[nodiscard]] Scheduler& GetScheduler() { return *scheduler_; }
    [[nodiscard]] FrameTimer& Timer() { return *timer_; }
    [[nodiscard]] AssetDatabase& Assets() { return *assets_; }
    [[nodiscard]] SceneManager& Scenes() { return *scenes_; }
    [[nodiscard]] const EngineSettings& Settings() const { return settings_; }

    // One frame: on the virtual clock it lasts the configured frame time; on the real clock it
    // waits for the target frame rate first.
    void RunFrame();
    // One frame of exactly `realDeltaSeconds` of real time (headless tests).
    void RunFrameWithDelta(double realDeltaSeconds);
    void RunFrames(int count);

    // Subsystems are stepped in the order they were added; the engine does not own them.
    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);
    // The engine's own instance of subsystem type T, created (and added) on first use. Owned
    // subsystems outlive the live world, so components may still reach them while being torn down.
    template <class T>
    T& GetOrCreateSubsystem() {
        for (const auto& owned : ownedSubsystems_)
            if (auto* typed = detail::CachedCast<T>(owned.get())) return *typed;
        auto created = std::make_unique<T>();
        T& result = *created;
        ownedSubsystems_.push_back(std::move(created));
        AddSubsystem(result);
        return result;
    }
    // Creates the engine's own instance of T from `args` (one per type; device subsystems that
    // need settings), or returns the one that exists.
    template <class T, class... Args>
    T& EmplaceSubsystem(Args&&... args) {
        if (T* existing = FindSubsystem<T>()) return *existing;
        auto created = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *created;
        ownedSubsystems_.push_back(std::move(created));
        AddSubsystem(result);
        return result;
    }
    template <class T>
    [[nodiscard]] T* FindSubsystem() const {
        for (const auto& owned : ownedSubsystems_)
            if (auto* typed = detail::CachedCast<T>(owned.get())) return typed;
        return nullptr;
    }

    // True while RunFrame runs a frame's phases; false again for the end-of-frame hooks
    // (Subsystem::EndFrame) and between frames. What is asked for during a frame may wait for
    // its end (saves gather there into one write).
    [[nodiscard]] bool InFrame() const { return inFrame_; }

    void RequestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

private:
    void RunPhases(std::int64_t realDeltaNanos);
    template <class F>
    void ForEachSubsystem(F&& call);

    EngineSettings settings_;
    std::unique_ptr<FrameTimer> timer_;  // never null
    std::unique_ptr<Clock> clock_;
    std::int64_t lastFrameStart_ = 0;
    bool firstFrame_ = true;
    std::unique_ptr<World> world_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Subsystem*> subsystems_;
    std::vector<std::unique_ptr<Subsystem>> ownedSubsystems_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
