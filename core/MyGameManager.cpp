#include "core/MyGameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "multiplayer/RoomService.h"
#include "player/AnimatedModelScript.h"
#include "player/FinishLine.h"
#include "player/Health.h"
#include "player/SpawnLocation.h"
#include "progress/GameData.h"
#include "progress/LevelItem.h"
#include "progress/LevelManager.h"
#include "progress/SaveSystem.h"
#include "progress/ThemesManager.h"

namespace vexmoor {

namespace {

constexpr int TARGET_FRAME_RATE = 60;
constexpr int QUALITY_SAMPLES = 4;
constexpr float QUALITY_MINIMUM_FPS = 55.0f;
constexpr float QUALITY_FIRST_SAMPLE_DELAY = 0.5f;
constexpr int QUALITY_NOT_MEASURED = -1;
constexpr std::string_view ARENA_LEVEL_TEMPLATE = "Beach1";
constexpr std::string_view NETWORK_PLAYER_TEMPLATE = "Player";
// How far below the lowest solid part of a level a rider may fall before the run counts as lost:
// a hole in a course (or a floor of no size) would otherwise let it fall for ever.
constexpr float FALL_OUT_DEPTH = 30.0f;

// Raises the null-reference error when the save record holds no statistics, so callers use the
// result unchecked.
StatsData& Statistics() {
    auto& stats = GameData::GetInstance()._StatsData;
    if (!stats) engine::ThrowNullReference("GameData._StatsData");
    return *stats;
}

}  // namespace

VEX_REGISTER(MyGameManager) {
    type.Field("PlayerObject", &MyGameManager::PlayerObject)
        .Field("TestLevel", &MyGameManager::TestLevel)
        .Field("MultiplayerLevel", &MyGameManager::MultiplayerLevel)
        .Field("_Health", &MyGameManager::_Health)
        .Field("spawnPosition", &MyGameManager::spawnPosition)
        .Field("CameraAnimatedEvent", &MyGameManager::CameraAnimatedEvent)
        .Field("GameSpawningEvent", &MyGameManager::GameSpawningEvent)
        .Field("LevelFinishedEvent", &MyGameManager::LevelFinishedEvent)
        .Field("GameLostEvent", &MyGameManager::GameLostEvent)
        .Field("_Difficulty", &MyGameManager::_Difficulty)
        .Field("ArenaLaneSpacing", &MyGameManager::ArenaLaneSpacing)
        .Method("SetGameRunning", &MyGameManager::SetGameRunning)
        .Method("NextLevel", &MyGameManager::NextLevel)
        .Method("CoinCollected", &MyGameManager::CoinCollected)
        .Method("LoadNextScene", &MyGameManager::LoadNextScene)
        .Method("ForTestingPurposes", &MyGameManager::ForTestingPurposes)
        .Method("SpawnPlayer", &MyGameManager::SpawnPlayer)
        .Method("CheckQuality", &MyGameManager::CheckQuality);
}

// --- finding ---------------------------------------------------------------------------------

MyGameManager* MyGameManager::GetInstance() {
    // The cached handle tests false once its manager is destroyed, so the next call searches the
    // world again. With no engine running the result is null, which IsGameStatusRunning treats as
    // not running.
    if (!_Instance) {
        engine::Engine* running = engine::Engine::TryCurrent();
        if (running == nullptr) return nullptr;
        _Instance = running->GetWorld().FindObjectOfType<MyGameManager>();
    }
    return _Instance.Get();
}

bool MyGameManager::IsGameStatusRunning() {
    const MyGameManager* manager = GetInstance();
    return manager != nullptr && manager->getGameStatus() == GameStatus::GameRunning;
}

// A copy is a fresh manager: the run it would manage starts over.
MyGameManager::MyGameManager(const MyGameManager& other)
    : Component(other),
      PlayerObject(other.PlayerObject),
      TestLevel(other.TestLevel),
      MultiplayerLevel(other.MultiplayerLevel),
      _Health(other._Health),
      spawnPosition(other.spawnPosition),
      CameraAnimatedEvent(other.CameraAnimatedEvent),
      GameSpawningEvent(other.GameSpawningEvent),
      LevelFinishedEvent(other.LevelFinishedEvent),
      GameLostEvent(other.GameLostEvent),
      _Difficulty(other._Difficulty),
      ArenaLaneSpacing(other.ArenaLaneSpacing) {}

// --- queries ---------------------------------------------------------------------------------

int MyGameManager::getOwnedCoins() {
    return GameData::GetInstance()._Coins();
}

engine::GameObject* MyGameManager::GetAnimatedModel() const {
    AnimatedModelScript* rider = _AnimatedModel.Get();
    return rider != nullptr ? &rider->Owner() : nullptr;
}

// Also sets the level clock, so it must not be used as a plain query during a run. After a
// checkpoint taken at 12.5 s, a continue returns the checkpoint position and puts _LevelTime back
// to 12.5; a fresh run zeroes the clock and forgets the checkpoint position.
engine::Vector3 MyGameManager::GetSpawnPosition() {
    if (_ContinueFromCheckpointPressed) {
        _LevelTime = _CheckPointTime;
        return CheckPointPostion;
    }
    _LevelTime = 0.0f;
    CheckPointPostion = engine::Vector3::Zero();
    return spawnPosition->Value;
}

// --- lifecycle -------------------------------------------------------------------------------

void MyGameManager::Awake() {
    // A record stored before statistics existed gets them here too, not only from the start-up
    // loader: the end of every run adds to them.
    GameData::GetInstance().SetNewData();
    SaveSystem::SavePlayerIfChanged();  // most starts change nothing: no flush to disk then
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    ApplyStoredQuality();
    SetGameStatus(GameStatus::GameSpawning, false);
}

void MyGameManager::LateUpdate() {
    const float delta = engine::Time::DeltaTime();
    MainGameTime += delta;
    if (gameStatus == GameStatus::GameRunning) {
        OneRunTime += delta;
        _LevelTime += delta;
    }
    CheckFallOut();
}

void MyGameManager::CheckFallOut() {
    if (gameStatus == GameStatus::GameLost || gameStatus == GameStatus::LevelFinished) return;
    const engine::GameObject* rider = GetAnimatedModel();
    if (rider == nullptr || rider->GetTransform().Position().y >= fallOutHeight_) return;
    const engine::Vector3 at = rider->GetTransform().Position();
    char line[160];
    std::snprintf(line, sizeof line, "the rider fell out of level '%s' at (%.1f, %.1f)", LevelName().c_str(), at.x,
                  at.y);
    engine::Log::Warning("RUN", line);
    SetGameStatus(GameStatus::GameLost, false);
}

// --- state changes ---------------------------------------------------------------------------

void MyGameManager::SetGameStatus(GameStatus status, bool ContinueFromCheckpoint) {
    _ContinueFromCheckpointPressed = ContinueFromCheckpoint;
    if (status == gameStatus) return;
    const bool runOver = gameStatus == GameStatus::GameLost || gameStatus == GameStatus::LevelFinished;
    if (runOver && status != GameStatus::GameSpawning) return;

    engine::Log::Info("RUN", std::string("State ") + GameStatusName(gameStatus) + " -> " + GameStatusName(status));
    gameStatus = status;
    switch (status) {
        case GameStatus::GameSpawning:
            SpawnProcedure();
            break;
        case GameStatus::CameraAnimated:
            CameraAnimatedEvent->Raise();
            break;
        case GameStatus::GameLost:
            GameOverBookkeeping();
            break;
        case GameStatus::LevelFinished:
            LevelFinishedBookkeeping();
            break;
        case GameStatus::GameNotStarted:
        case GameStatus::GameRunning:
            break;
    }
}

void MyGameManager::SetGameRunning() {
    _ContinueFromCheckpointPressed = false;
    if (gameStatus == GameStatus::GameNotStarted || gameStatus == GameStatus::GameSpawning ||
        gameStatus == GameStatus::CameraAnimated) {
        engine::Log::Info("RUN", std::string("State ") + GameStatusName(gameStatus) + " -> GameRunning");
        gameStatus = GameStatus::GameRunning;
    }
}

// --- spawning --------------------------------------------------------------------------------

void MyGameManager::SpawnProcedure() {
    _Health->Reset();
    if (currentLevel && !IsMultiplayerBuilding()) {
        engine::GameObject::Destroy(*currentLevel);
        // The old level's spawn point clears the position only when the destroy takes effect at
        // the end of the frame; the player spawn may look before then, and must not find the old
        // level's position.
        spawnPosition->SetValue(engine::Vector3::Zero());
    }
    if (engine::GameObject* player = currentPlayer.Get()) {
        if (!IsMultiplayerBuilding()) {
            engine::GameObject::Destroy(*player);
        } else if (RoomService& room = RoomService::Current(); room.IsMine(*player)) {
            room.Destroy(*player);
        }
    }
    if (GameData::GetInstance()._QualityLevel() == QUALITY_NOT_MEASURED)
        InvokeRepeating("CheckQuality", QUALITY_FIRST_SAMPLE_DELAY, 2.0f * engine::Time::DeltaTime());
    MainGameTime = 0.0f;
    BuildLevel();
    const Playability playability = CheckPlayable();
    if (!playability.problem.empty() && UnplayableReason != playability.problem) {
        // Said once per problem, not once per try.
        const std::string line = "level '" + LevelName() + "' cannot be played: " + playability.problem;
        if (playability.canStart)
            engine::Log::Warning("RUN", line);
        else
            engine::Log::Error("RUN", line);
    }
    UnplayableReason = playability.problem;
    if (!playability.canStart) return;  // the run stays in GameSpawning, as with no level at all
    fallOutHeight_ = FallOutHeight();
    InvokeRepeating("SpawnPlayer", 0.0f, engine::Time::DeltaTime());
}

MyGameManager::Playability MyGameManager::CheckPlayable() const {
    if (IsMultiplayerBuilding()) return {};  // the room builds the arena in its own time
    if (!PlayerObject) return {"the player template is missing", false};
    const engine::GameObject* level = currentLevel.Get();
    if (level == nullptr) return {"it was not built", false};
    // Without a spawn point the run waits in GameSpawning for a spawn position that never comes
    // (one published some other way still starts it).
    if (level->GetComponentInChildren<SpawnLocation>(true) == nullptr) return {"it has no spawn point", true};
    if (level->GetComponentInChildren<FinishLine>(true) == nullptr) return {"it has no finish line", true};
    return {};
}

std::string MyGameManager::LevelName() const {
    if (const engine::GameObject* level = currentLevel.Get()) return level->Name();
    const LevelItem* item = LevelManager::GetCurrentLevelItem();
    return item != nullptr ? item->Name() : "(none)";
}

float MyGameManager::FallOutHeight() const {
    float lowest = std::numeric_limits<float>::infinity();
    if (const engine::GameObject* level = currentLevel.Get())
        for (const engine::Collider* collider : level->GetComponentsInChildren<engine::Collider>(true))
            if (!collider->IsTrigger()) lowest = std::min(lowest, collider->GetTransform().Position().y);
    return std::isfinite(lowest) ? lowest - FALL_OUT_DEPTH : -std::numeric_limits<float>::infinity();
}

void MyGameManager::BuildLevel() {
    if (IsMultiplayerBuilding()) {
        if (currentLevel) return;
        RoomService& room = RoomService::Current();
        // The master client alone creates the arena; on the others currentLevel stays empty.
        currentLevel = room.IsMasterClient() ? room.Instantiate(ARENA_LEVEL_TEMPLATE, engine::Vector3::Zero(),
                                                                engine::Quaternion::Identity())
                                             : nullptr;
        return;
    }
    // Needs an existing checkpoint backup. The backup itself becomes the level, not a copy of it,
    // so both handles then name one object; it was stored inactive and has to be switched on.
    if (_ContinueFromCheckpointPressed) {
        currentLevel = currentCheckpointBackup;
        CollectedCoins = currentCoinsTillCheckpoint;
        currentCheckpointBackup->SetActive(true);
        return;
    }
    if (engine::GameObject* backup = currentCheckpointBackup.Get()) engine::GameObject::Destroy(*backup);
    currentCheckpointBackup = nullptr;
    // An assigned test level takes precedence, and the level manager is not consulted.
    if (TestLevel) {
        currentLevel = &engine::GameObject::Instantiate(*TestLevel);
        return;
    }
    LevelItem* level = LevelManager::GetCurrentLevelItem();
    if (level == nullptr) engine::ThrowNullReference("LevelManager.GetCurrentLevelItem()");
    currentLevel = &engine::GameObject::Instantiate(level->LevelObject.Checked());
    CollectedCoins = 0;
    currentCoinsTillCheckpoint = 0;
}

void MyGameManager::SpawnPlayer() {
    if (GetSpawnPosition() == engine::Vector3::Zero()) return;
    engine::Vector3 position = GetSpawnPosition();
    if (IsMultiplayerBuilding()) {
        position = position + ArenaLaneOffset();
        engine::Log::Info("RUN", "Creating Network Player");
        currentPlayer =
            RoomService::Current().Instantiate(NETWORK_PLAYER_TEMPLATE, position, engine::Quaternion::Identity());
    } else {
        currentPlayer =
            &engine::GameObject::Instantiate(PlayerObject.Checked(), position, engine::Quaternion::Identity());
    }
    _AnimatedModel = currentPlayer ? currentPlayer->GetComponentInChildren<AnimatedModelScript>() : nullptr;
    char where[96];
    std::snprintf(where, sizeof where, "Player spawned at (%.2f, %.2f, %.2f)", position.x, position.y, position.z);
    engine::Log::Info("RUN", where);
    GameSpawningEvent->Raise();
    CancelInvoke("SpawnPlayer");
}

engine::Vector3 MyGameManager::ArenaLaneOffset() const {
    const RoomService& room = RoomService::Current();
    const std::vector<int> players = room.Players();
    const auto at = std::find(players.begin(), players.end(), room.ActorNumber());
    if (at == players.end()) return engine::Vector3::Zero();
    // 0, +1, -1, +2, -2, ... lanes from the spawn point, in the order the players joined.
    const int slot = static_cast<int>(at - players.begin());
    const int lane = (slot + 1) / 2 * (slot % 2 == 1 ? 1 : -1);
    return engine::Vector3{0.0f, 0.0f, static_cast<float>(lane) * ArenaLaneSpacing};
}

// --- checkpoints -----------------------------------------------------------------------------

void MyGameManager::SetCheckPointLocation(engine::Vector3 position) {
    CheckPointPostion = position;
    // Must be read before the coroutine starts, because that overwrites currentCheckpointBackup
    // during its first step, ahead of any wait.
    engine::GameObject* previous = currentCheckpointBackup.Get();
    StartCoroutine(CreateCheckPointBackup());
    // A backup replaced by a newer one is of no further use, unless it is the level in play (the
    // level restored by a continue is its own backup).
    if (previous != nullptr && previous != currentCheckpointBackup.Get() && previous != currentLevel.Get())
        engine::GameObject::Destroy(*previous);
    // Keeps the copy out of play beside the live level until a continue activates it.
    currentCheckpointBackup->SetActive(false);
    _CheckPointTime = _LevelTime;
    currentCoinsTillCheckpoint = CollectedCoins;
}

// Spreads the copying over frames: child 0 in the first, children 1 and 2 in the next, then 3 and
// 4. The local handles keep this copy on its own level and backup even if a newer checkpoint
// changes the members.
engine::Coroutine MyGameManager::CreateCheckPointBackup() {
    engine::Ref<engine::GameObject> level = currentLevel;
    engine::GameObject& backup = engine::GameObject::Create("Backup");
    backup.GetTransform().SetPosition(level->GetTransform().Position());
    engine::Ref<engine::GameObject> backupRef(&backup);
    currentCheckpointBackup = backupRef;
    for (int index = 0;; ++index) {
        // Read afresh each time: the live level may lose pieces while the copy goes on, and a
        // restart may take the level or the backup away altogether.
        if (!level || !backupRef || index >= level->GetTransform().ChildCount()) co_return;
        engine::GameObject::Instantiate(level->GetTransform().GetChild(index)->Owner(), &backupRef->GetTransform());
        if (index % 2 == 0) co_await engine::WaitForEndOfFrame{};
    }
}

// --- quality ---------------------------------------------------------------------------------

void MyGameManager::ApplyStoredQuality() {
    // What the probe measured once holds on every later launch: it does not measure again.
    const int stored = GameData::GetInstance()._QualityLevel();
    if (stored != engine::QualitySettings::LOW && stored != engine::QualitySettings::NORMAL) return;
    if (engine::QualitySettings::GetQualityLevel() != stored) engine::QualitySettings::SetQualityLevel(stored);
}

void MyGameManager::CheckQuality() {
    ++QualityCheckCount;
    // Holds a sum until the division below: samples of 60, 50, 52 and 54 give 216 / 4 = 54, which
    // is under the minimum of 55.
    AverageFps += 1.0f / engine::Time::DeltaTime();
    if (QualityCheckCount < QUALITY_SAMPLES) return;
    if (AverageFps / QUALITY_SAMPLES < QUALITY_MINIMUM_FPS &&
        engine::QualitySettings::GetQualityLevel() != engine::QualitySettings::LOW) {
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::LOW);
        GameData::GetInstance()._QualityLevel(engine::QualitySettings::LOW);
    } else if (engine::QualitySettings::GetQualityLevel() != engine::QualitySettings::NORMAL) {
        GameData::GetInstance()._QualityLevel(engine::QualitySettings::NORMAL);
    }
    // Ends the repeat and clears the totals, so a later measurement starts from zero.
    CancelInvoke("CheckQuality");
    QualityCheckCount = 0;
    AverageFps = 0.0f;
}

// --- end of a run ----------------------------------------------------------------------------

void MyGameManager::SetPlayTime() {
    // Skips empty runs, and the reset below keeps the same seconds from being recorded twice. A
    // run restarted without an ending keeps its time for the next record.
    if (OneRunTime == 0.0f) return;
    Statistics().SetPlayTime(OneRunTime, engine::Mathf::RoundToInt(_Difficulty.Value()));
    OneRunTime = 0.0f;
}

// Play time is stored before the event and the death after it, so listeners still read the earlier
// death count.
void MyGameManager::GameOverBookkeeping() {
    SetPlayTime();
    GameLostEvent->Raise();
    StatsData& stats = Statistics();
    stats._TotalDeaths(stats._TotalDeaths() + 1);
}

void MyGameManager::LevelFinishedBookkeeping() {
    LevelFinishedEvent->Raise();
    // The arena is no level of a theme: it has no best time or stars to record.
    if (IsMultiplayerBuilding()) {
        SetPlayTime();
        return;
    }
    const ThemeItem& theme = ThemesManager::ChosenThemeOrThrow();
    const LevelData result(LevelManager::LevelCurrentIndexed, engine::Mathf::RoundToInt(_Difficulty.Value()),
                           _LevelTime);
    GameData::GetInstance().SetEndOfLevelData(result, theme);
    char finished[96];
    std::snprintf(finished, sizeof finished, "Level %d finished in %.2fs", LevelManager::LevelCurrentIndexed,
                  _LevelTime);
    engine::Log::Info("RUN", finished);
    SetPlayTime();
}

// --- commands --------------------------------------------------------------------------------

void MyGameManager::NextLevel() {
    // After a match there is no next level in the arena: back to the menu and its lobby.
    if (IsMultiplayerBuilding()) {
        engine::Engine::Current().Scenes().LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
        return;
    }
    if (LevelManager::LevelCurrentIndexed + 1 >=
        ThemesManager::GetThemeLevelsNumber(ThemesManager::ChosenThemeOrThrow())) {
        engine::Engine::Current().Scenes().LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
        return;
    }
    ++LevelManager::LevelCurrentIndexed;
    SetGameStatus(GameStatus::GameSpawning, false);
}

// The index is ignored: each call adds one coin, so a coin must report itself once.
void MyGameManager::CoinCollected(int /*indexOfCoin*/) {
    ++CollectedCoins;
}

void MyGameManager::LoadNextScene() {
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    scenes.LoadScene(scenes.ActiveSceneBuildIndex() + 1);
}

void MyGameManager::ForTestingPurposes() {
    ThemesManager::GetAllThemes();
    ThemesManager::CHOOSEN_THEME = ThemesManager::GetThemeItemByIndex(
        engine::Engine::Current().Scenes().ActiveSceneBuildIndex() - Helpers::FIRST_THEME_BUILD_INDEX);
}

}  // namespace vexmoor
