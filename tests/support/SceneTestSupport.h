// A callback recorder and its fixture, shared by the scene lifecycle tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/World.h"
#include "engine/schedule/Coroutine.h"

namespace scene_test {

// Where recorders write; set by TranscriptTest for the length of a test.
extern std::vector<std::string>* transcript;

// Writes "<label>.<callback>" into the transcript for every lifecycle callback, its scheduled
// method "Tick" and each turn of its EveryFrame sequence. An action in `once` runs the first time
// its callback fires (it is copied with the recorder).
class SceneTestRecorder : public engine::Component {
public:
    using Action = std::function<void(SceneTestRecorder&)>;

    explicit SceneTestRecorder(std::string name = "", std::map<std::string, Action> actions = {})
        : label(std::move(name)), once(std::move(actions)) {}

    std::string label;
    std::map<std::string, Action> once;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Tick() { Note("Tick"); }  // registered: callable by name
    engine::Coroutine EveryFrame() {
        for (;;) {
            Note("Sequence");
            co_await engine::WaitForNextFrame{};
        }
    }

private:
    void Note(const std::string& callback) {
        if (transcript != nullptr) transcript->push_back(label + "." + callback);
        auto it = once.find(callback);
        if (it == once.end()) return;
        const Action action = std::move(it->second);
        once.erase(it);
        action(*this);
    }
};

// A headless engine and the transcript of every recorder's callbacks.
class TranscriptTest : public ::testing::Test {
protected:
    void SetUp() override { transcript = &log; }
    void TearDown() override { transcript = nullptr; }

    SceneTestRecorder& AddRecorder(engine::GameObject& object, std::string label,
                                   std::map<std::string, SceneTestRecorder::Action> once = {}) {
        return object.AddComponent<SceneTestRecorder>(std::move(label), std::move(once));
    }
    [[nodiscard]] int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // Index of the first transcript entry equal to `entry`, or -1.
    [[nodiscard]] int IndexOf(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : static_cast<int>(it - log.begin());
    }

    engine::Engine engine{{.headless = true}};
    engine::World& world = engine.GetWorld();
    std::vector<std::string> log;
};

}  // namespace scene_test
