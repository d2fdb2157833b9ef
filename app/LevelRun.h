#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "app/CourseView.h"
#include "core/GameStatus.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"

namespace engine {
class Engine;
class Subsystem;
}  // namespace engine

namespace vexmoor {

class MyGameManager;

struct LevelRunOptions {
    int buildIndex = 1;  // a theme's scene
    int level = 0;       // level number within the theme
    int difficulty = 1;  // 1, 2 or 3
    int maxFrames = 60 * 300;
    std::optional<AutopilotSettings> autopilot;   // play by the autopilot
    std::optional<std::filesystem::path> replay;  // or play this input script
    std::optional<engine::InputScript> script;    // or this one, already read
    engine::Subsystem* controller = nullptr;      // or let this one steer (not owned; added for the run)
    std::optional<std::filesystem::path> record;  // write the run's input here
    bool keepRecording = false;                   // hand the run's input back in the result
    // After every frame of the run, with the number of frames run so far: false ends the run there
    // (a search that has seen enough of it).
    std::function<bool(const MyGameManager& manager, int frames)> watch;
    int traceEvery = 0;  // > 0: every so many frames, log the rider's lean, the barrel and the damage
};

struct LevelRunResult {
    bool started = false;  // the scene loaded and the level began
    std::string error;     // why not
    GameStatus status = GameStatus::GameNotStarted;
    float levelTime = 0.0f;  // seconds of running
    int frames = 0;
    double gameSeconds = 0.0;
    std::uint64_t stateHash = 0;                   // HashRunState at the end
    std::optional<engine::InputScript> recording;  // with keepRecording: the run's input

    [[nodiscard]] bool Finished() const { return status == GameStatus::LevelFinished; }
    [[nodiscard]] bool Lost() const { return status == GameStatus::GameLost; }
};

// Plays one level headless in the given engine from its spawn to the finish, a death or the frame
// limit: chooses the theme and level as the menu would, sets the difficulty, starts the run once
// the camera has arrived (pressing the HUD's start button), and steers by the autopilot or an
// input script (or a controller of the caller's). All are deterministic: the same options give the
// same run, frame for frame. Every run looks ahead of the barrel through one shared CourseView,
// whoever steers, so that a replay queries the physics world exactly as its recording did.
class LevelRun {
public:
    LevelRun(engine::Engine& engine, LevelRunOptions options);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    LevelRunResult Run();

private:
    engine::Engine& engine_;
    LevelRunOptions options_;
    CourseView view_;  // the run's shared look ahead, whoever steers
    std::unique_ptr<Autopilot> autopilot_;
    engine::InputRecorder recorder_;
};

// The theme whose scene is `sceneName` becomes the chosen theme, with level `level`; false when
// no theme has that name.
bool ChooseThemeOfScene(const std::string& sceneName, int level);

}  // namespace vexmoor
