#pragma once

#include <cstdint>

namespace vexmoor {

// The state of a level run, owned by the run manager. The numbers are compared and stored, so
// they never change.
enum class GameStatus : std::int32_t {
    GameNotStarted = 0,  // the run manager exists but has not begun its first spawn
    GameSpawning = 1,    // the level and the player are being (re)built; the camera plays its intro
    CameraAnimated = 2,  // the camera intro has reached the rider; waiting for the start
    GameRunning = 3,     // the player is in control; timers, damage and steering are live
    GameLost = 4,        // the rider has died; the run is over until the next spawn
    LevelFinished = 5,   // the finish line has been reached; the result has been recorded
};

// The state's name as written above ("GameRunning"), for logs and test names.
[[nodiscard]] constexpr const char* GameStatusName(GameStatus status) {
    switch (status) {
        case GameStatus::GameNotStarted:
            return "GameNotStarted";
        case GameStatus::GameSpawning:
            return "GameSpawning";
        case GameStatus::CameraAnimated:
            return "CameraAnimated";
        case GameStatus::GameRunning:
            return "GameRunning";
        case GameStatus::GameLost:
            return "GameLost";
        case GameStatus::LevelFinished:
            return "LevelFinished";
    }
    return "?";
}

}  // namespace vexmoor
