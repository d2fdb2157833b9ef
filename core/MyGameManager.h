#pragma once

#include <limits>
#include <optional>
#include <string>

#include "core/FloatReference.h"
#include "core/GameEvent.h"
#include "core/GameStatus.h"
#include "core/VectorVariable.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class AnimatedModelScript;
class Health;

// Runs one level scene: owns the run state and its guarded transitions, spawns the level (a copy
// of the chosen level's template) and then the player at the level's spawn point, keeps the
// run's timers and coin count, backs the level up at every checkpoint so that a continue restores
// it as it was there, and hands results and play time to the save record. The moments of a run
// are announced through event assets.
//
// One per level scene, reached through GetInstance().
class MyGameManager : public engine::Component {
public:
    // Timers run late in the frame, after every other component's late update.
    static constexpr int EXECUTION_ORDER = 100;

    // The manager of the loaded scene: the cached one, or, when there is none or its object is
    // gone, the first found in the scene (cached). nullptr when the scene has none.
    static MyGameManager* GetInstance();
    // True when GetInstance() finds a manager in GameRunning; false without a manager.
    static bool IsGameStatusRunning();

    MyGameManager() = default;
    MyGameManager(const MyGameManager& other);

    void Awake() override;
    void LateUpdate() override;

    // --- queries
    [[nodiscard]] GameStatus getGameStatus() const { return gameStatus; }
    [[nodiscard]] float GetTime() const { return MainGameTime; }
    [[nodiscard]] float GetLevelTime() const { return _LevelTime; }
    [[nodiscard]] int GetCollectedCoins() const { return CollectedCoins; }
    [[nodiscard]] static int getOwnedCoins();
    [[nodiscard]] engine::GameObject* GetCurrentLevel() const { return currentLevel.Get(); }
    // The scene object of the current rider, or nullptr.
    [[nodiscard]] engine::GameObject* GetAnimatedModel() const;
    [[nodiscard]] bool AnyCheckpointPassed() const { return CheckPointPostion != engine::Vector3::Zero(); }
    // The position the player (re)spawns at; resets the level time (or restores the checkpoint's).
    engine::Vector3 GetSpawnPosition();

    // --- commands
    // The guarded state change: the continue flag is always stored; the same state again, or
    // anything but GameSpawning out of GameLost / LevelFinished, changes nothing else.
    void SetGameStatus(GameStatus status, bool ContinueFromCheckpoint);
    // The start event's response: clears the continue flag and enters GameRunning from
    // GameNotStarted, GameSpawning or CameraAnimated (no event).
    void SetGameRunning();
    // The next level of the chosen theme, or the main menu after its last level.
    void NextLevel();
    void CoinCollected(int indexOfCoin);
    // A checkpoint was passed at `position`: records it and backs the level up over the next frames.
    void SetCheckPointLocation(engine::Vector3 position);
    void LoadNextScene();
    void ForTestingPurposes();

    // Scheduled-call targets (run only by the manager's own schedule).
    void SpawnPlayer();
    void CheckQuality();

    // --- designer-set
    engine::Ref<engine::GameObject> PlayerObject;      // the local player template
    engine::Ref<engine::GameObject> TestLevel;         // spawned instead of the catalogue level when set
    engine::Ref<engine::GameObject> MultiplayerLevel;  // set only in the arena: switches to multiplayer building
    engine::Ref<Health> _Health;                       // the HUD health indicator, reset at every spawn
    engine::Ref<VectorVariable> spawnPosition;         // written by the level's spawn point
    engine::Ref<GameEvent> CameraAnimatedEvent;
    engine::Ref<GameEvent> GameSpawningEvent;
    engine::Ref<GameEvent> LevelFinishedEvent;
    engine::Ref<GameEvent> GameLostEvent;
    FloatReference _Difficulty;  // 1, 2 or 3
    // Multiplayer building only: metres along the view axis between the lanes the room's players
    // spawn in (its first player on the spawn point, the next ones beside it, alternating); 0 puts
    // them all on the spawn point.
    float ArenaLaneSpacing = 0.0f;

    // --- run state (set by code)
    GameStatus gameStatus = GameStatus::GameNotStarted;
    bool _ContinueFromCheckpointPressed = false;
    engine::Ref<engine::GameObject> currentLevel;
    engine::Ref<engine::GameObject> currentPlayer;
    engine::Ref<engine::GameObject> currentCheckpointBackup;  // inactive copy of the level at the last checkpoint
    engine::Ref<AnimatedModelScript> _AnimatedModel;
    int CollectedCoins = 0;
    int currentCoinsTillCheckpoint = 0;
    float MainGameTime = 0.0f;          // seconds since the last spawn began, in every state
    float _LevelTime = 0.0f;            // seconds of GameRunning; the checkpoint's time after a continue
    float OneRunTime = 0.0f;            // running seconds not yet added to the statistics
    float _CheckPointTime = 0.0f;       // _LevelTime when the last checkpoint was passed
    engine::Vector3 CheckPointPostion;  // the last checkpoint passed; zero: none
    int QualityCheckCount = 0;
    float AverageFps = 0.0f;  // sum of the probe's samples
    // Why the level of the last spawn cannot be played (no player template or no spawn point:
    // the run never starts; no finish line: it never ends); empty when it can. Said once in the
    // log, as an error when no player can be spawned at all (nothing is tried then).
    std::string UnplayableReason;

    // Test hook: forgets the cached manager (a new engine brings new scenes).
    static void ResetForTests() { _Instance = nullptr; }

private:
    static inline engine::Ref<MyGameManager> _Instance;
    float fallOutHeight_ = -std::numeric_limits<float>::infinity();

    [[nodiscard]] bool IsMultiplayerBuilding() const { return MultiplayerLevel.IsSet(); }
    // This client's lane offset in the arena (see ArenaLaneSpacing).
    [[nodiscard]] engine::Vector3 ArenaLaneOffset() const;
    // The quality level the probe stored on an earlier run (none: the engine's own stays).
    static void ApplyStoredQuality();
    void SpawnProcedure();
    void BuildLevel();
    struct Playability {
        std::string problem;   // empty: none
        bool canStart = true;  // false: no player could be spawned
    };
    [[nodiscard]] Playability CheckPlayable() const;
    [[nodiscard]] std::string LevelName() const;
    // The height below which the rider has fallen out of the built level.
    [[nodiscard]] float FallOutHeight() const;
    // A rider below that height loses the run, with a warning.
    void CheckFallOut();
    void GameOverBookkeeping();
    void LevelFinishedBookkeeping();
    void SetPlayTime();
    engine::Coroutine CreateCheckPointBackup();
};

}  // namespace vexmoor
