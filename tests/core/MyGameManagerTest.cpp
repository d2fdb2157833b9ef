#include "core/MyGameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/QualitySettings.h"
#include "player/AnimatedModelScript.h"
#include "player/FinishLine.h"
#include "player/SpawnLocation.h"
#include "progress/LevelItem.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::LevelTest;

// Away from the origin, so a player left at the default position cannot pass for one placed at the
// spawn point.
constexpr Vector3 SPAWN{4.0f, 1.5f, 0.0f};

// Counts the chosen theme's results at the moment it is called.
class ResultCountAtEvent : public engine::Component {
public:
    // Run by the event listener, so it captures the number of stored results while the event is
    // still being raised.
    void Look() {
        resultsWhenHeard = ThemesManager::GetThemProgressByItem(*ThemesManager::CHOOSEN_THEME)._LevelData.Count();
    }
    // -1 means the event was never heard, which differs from hearing it with 0 results stored.
    int resultsWhenHeard = -1;
};

// Makes Look reachable by its text name, which the listener's Response uses to bind it. The string
// here and the one passed to Response.Add must match.
VEX_REGISTER(ResultCountAtEvent) {
    type.Method("Look", &ResultCountAtEvent::Look);
}

// A level of five top-level pieces and a stand-in player whose rider carries the rider component.
class MyGameManagerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        level_ = &MakeTemplate("TestCourse");
        // The pieces stand at x = 0, 10, 20, 30 and 40, so the backup tests can tell from name and
        // position that each copy is the right one and in the right order.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& piece = MakeTemplateChild(*level_, "Piece" + std::to_string(i));
            piece.GetTransform().SetLocalPosition({static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
        }
        player_ = &MakeTemplate("StandInPlayer");
        // The manager finds the rider inside the spawned player, and tests expect GetAnimatedModel
        // to return the object with this name.
        engine::GameObject& rider = MakeTemplateChild(*player_, "AnimatedModel");
        rider.AddComponent<AnimatedModelScript>();
        ChooseFirstTheme();
        GameData::GetInstance()._QualityLevel(1);  // measured: no probe unless a test asks for it
    }

    // Returns a manager in GameSpawning with its player already spawned and one frame elapsed.
    // Events are recorded from before the creation, so the first GameSpawning event is already
    // counted when a test begins. Tests that count events or time must allow for both.
    MyGameManager& StartRun() {
        RecordEvents();
        // The lambda sets the templates before the manager's creation code runs, since the level
        // is already spawned when MakeManager returns.
        MyGameManager& manager = MakeManager([this](MyGameManager& m) {
            m.TestLevel = level_;
            m.PlayerObject = player_;
        });
        PublishSpawnPoint();
        return manager;
    }

    // What the level's spawn point does on its first frame, then one frame for the player spawn.
    void PublishSpawnPoint(Vector3 where = SPAWN) {
        SpawnVariable().SetValue(where);
        engine_->RunFrame();
    }

    // Passes the start event and runs for `seconds` of game time.
    void Run(MyGameManager& manager, float seconds) {
        manager.SetGameRunning();
        // At 60 frames a second, 1.5 s gives 90.5, cut to 90 frames. Adding 0.5 rounds to the
        // nearest frame, so a product slightly below a whole number does not lose one.
        engine_->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f));
    }

    engine::GameObject* level_ = nullptr;
    engine::GameObject* player_ = nullptr;
};

// --- creation and spawning --------------------------------------------------------------------

TEST_F(MyGameManagerTest, CreationSpawnsTheLevelThenThePlayerAtThePublishedSpawnPoint) {
    // Recording starts before the manager exists, so an event raised too early, during creation,
    // would be counted by the zero check below.
    RecordEvents();
    MyGameManager& manager = MakeManager([this](MyGameManager& m) {
        m.TestLevel = level_;
        m.PlayerObject = player_;
    });
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameSpawning);
    ASSERT_NE(manager.GetCurrentLevel(), nullptr);
    EXPECT_EQ(manager.GetCurrentLevel()->GetTransform().ChildCount(), 5);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_TRUE(std::filesystem::exists(root_ / "data" / "1223.dat"));

    // No spawn point has spoken yet: the repeating spawn waits, frame after frame.
    engine_->RunFrames(3);
    EXPECT_FALSE(manager.currentPlayer);
    EXPECT_TRUE(manager.IsInvoking("SpawnPlayer"));
    // The status is GameSpawning from the creation on, but the event of that name waits until the
    // player stands in the level.
    EXPECT_EQ(HeardCount("GameSpawning"), 0);

    PublishSpawnPoint();
    ASSERT_TRUE(manager.currentPlayer);
    EXPECT_EQ(manager.currentPlayer->GetTransform().Position(), SPAWN);
    ASSERT_NE(manager.GetAnimatedModel(), nullptr);
    EXPECT_EQ(manager.GetAnimatedModel()->Name(), "AnimatedModel");
    EXPECT_EQ(HeardCount("GameSpawning"), 1);
    EXPECT_FALSE(manager.IsInvoking("SpawnPlayer"));
    engine_->RunFrames(3);
    // More frames with the spawn position still known: the count stays at 1 because the repeating
    // spawn was cancelled.
    EXPECT_EQ(HeardCount("GameSpawning"), 1);
}

// A record stored before statistics existed gets them from the level scene too: the end of
// every run counts into them, and without them each end of a run failed.
TEST_F(MyGameManagerTest, ARecordWithoutStatisticsGetsThemWhenALevelStarts) {
    auto old = std::make_unique<GameData>();
    old->_StatsData.reset();
    GameData::ResetForTests(std::move(old));
    GameData::GetInstance()._QualityLevel(1);
    engine::LogCapture log;
    MyGameManager& manager = StartRun();
    ASSERT_TRUE(GameData::GetInstance()._StatsData.has_value());
    Run(manager, 1.0f);
    manager.SetGameStatus(GameStatus::GameLost, false);
    EXPECT_EQ(GameData::GetInstance()._StatsData->_TotalDeaths(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "_StatsData"), 0u);
}

// --- levels that cannot be played

// What a level lacks, said once in the log however long the run waits; only a missing player
// template stops the spawn from being tried at all (it would fail every frame).
struct UnplayableCase {
    const char* name;
    bool playerTemplate;
    bool spawnPoint;
    bool finishLine;
    engine::LogLevel level;  // of the one line
    const char* says;        // empty: nothing said
    bool spawns;             // a player comes
};

class UnplayableLevelTest : public MyGameManagerTest, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableLevelTest, WhatALevelLacksIsSaidOnce) {
    const UnplayableCase& c = GetParam();
    // A rider with a body, as the real one has: nothing else fails along the way.
    player_->GetTransform().Find("AnimatedModel")->Owner().AddComponent<engine::Rigidbody>().SetUseGravity(false);
    if (c.spawnPoint) {
        engine::GameObject& spawn = MakeTemplateChild(*level_, "SpawnPoint");
        spawn.GetTransform().SetLocalPosition(SPAWN);
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();
    }
    if (c.finishLine) MakeTemplateChild(*level_, "FinishLine").AddComponent<FinishLine>();
    engine::LogCapture log;
    MyGameManager& manager = MakeManager([&](MyGameManager& m) {
        m.TestLevel = level_;
        if (c.playerTemplate) m.PlayerObject = player_;
    });
    if (!c.spawnPoint) SpawnVariable().SetValue(SPAWN);  // published some other way
    engine_->RunFrames(120);
    const std::string said = std::string("level 'TestCourse' cannot be played: ") + c.says;
    EXPECT_EQ(log.Count("cannot be played"), *c.says != '\0' ? 1u : 0u);
    if (*c.says != '\0') {
        EXPECT_EQ(log.Count(c.level, said), 1u) << said;
    }
    EXPECT_EQ(manager.UnplayableReason, c.says);
    EXPECT_EQ(manager.currentPlayer.IsSet(), c.spawns);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "no failure frame after frame";
}

INSTANTIATE_TEST_SUITE_P(
    Lacks, UnplayableLevelTest,
    ::testing::Values(
        UnplayableCase{"Nothing", true, true, true, engine::LogLevel::Info, "", true},
        UnplayableCase{"NoPlayerTemplate", false, true, true, engine::LogLevel::Error, "the player template is missing",
                       false},
        UnplayableCase{"NoSpawnPoint", true, false, true, engine::LogLevel::Warning, "it has no spawn point", true},
        UnplayableCase{"NoFinishLine", true, true, false, engine::LogLevel::Warning, "it has no finish line", true}),
    [](const auto& info) { return info.param.name; });

// A rider that falls far below everything solid in the level (through a hole, or off a floor of
// no size) has lost; above that it falls on.
TEST_F(MyGameManagerTest, ARiderFallenOutOfTheLevelLosesTheRun) {
    engine::GameObject& floor = MakeTemplateChild(*level_, "Floor");
    floor.GetTransform().SetLocalPosition({0.0f, -2.0f, 0.0f});
    floor.AddComponent<engine::BoxCollider>();
    MyGameManager& manager = StartRun();
    manager.SetGameRunning();
    engine::Transform& rider = manager.GetAnimatedModel()->GetTransform();
    engine::LogCapture log;
    rider.SetPosition({10.0f, -31.0f, 0.0f});  // 29 m below the floor
    engine_->RunFrame();
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameRunning);
    rider.SetPosition({10.0f, -33.0f, 0.0f});
    engine_->RunFrame();
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameLost);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the rider fell out of level 'TestCourse' at (10.0, -33.0)"), 1u);
}

// A level with nothing solid has no bottom to fall out of: a rider held in the air stays in play.
TEST_F(MyGameManagerTest, WithoutAnythingSolidNoFallEndsTheRun) {
    MyGameManager& manager = StartRun();
    manager.SetGameRunning();
    manager.GetAnimatedModel()->GetTransform().SetPosition({0.0f, -1000.0f, 0.0f});
    engine_->RunFrames(2);
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameRunning);
}

TEST_F(MyGameManagerTest, GetInstanceFindsTheSceneManagerAndReplacesAStaleCache) {
    EXPECT_EQ(MyGameManager::GetInstance(), nullptr);
    EXPECT_FALSE(MyGameManager::IsGameStatusRunning());
    MyGameManager& first = StartRun();
    EXPECT_EQ(MyGameManager::GetInstance(), &first);
    first.SetGameRunning();
    EXPECT_TRUE(MyGameManager::IsGameStatusRunning());

    // The destroy takes effect only with the next frame, so the second manager is created while
    // the first still exists, and GetInstance has to move on from the first.
    engine::GameObject::Destroy(first.Owner());
    MyGameManager& second = MakeManager([this](MyGameManager& m) { m.TestLevel = level_; });
    engine_->RunFrame();  // the destroy takes effect
    EXPECT_EQ(MyGameManager::GetInstance(), &second);
    // The first manager was running and the second is only spawning, so the answer must come from
    // the new one.
    EXPECT_FALSE(MyGameManager::IsGameStatusRunning());
}

// --- the state guard --------------------------------------------------------------------------

struct GuardCase {
    // One row of the transition table. When changes is false, the manager must stay in the state
    // it came from.
    GameStatus from;
    GameStatus requested;
    bool changes;
};

class StateGuardTest : public MyGameManagerTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(StateGuardTest, OnlyAllowedChangesHappenAndTheContinueFlagIsAlwaysStored) {
    const GuardCase& c = GetParam();
    MyGameManager& manager = StartRun();
    // Writes the field directly, past the guard and without events, so each row can start in a
    // state the guard might not let it reach.
    manager.gameStatus = c.from;
    manager._ContinueFromCheckpointPressed = false;
    // StartRun has already raised events, so a refusal is judged by the difference from this
    // count, not by zero.
    const std::size_t heardBefore = Heard().size();

    // A continue is only meaningful into GameSpawning; elsewhere the flag is just stored.
    const bool continueFlag = c.requested != GameStatus::GameSpawning;
    manager.SetGameStatus(c.requested, continueFlag);

    EXPECT_EQ(manager._ContinueFromCheckpointPressed, continueFlag);
    EXPECT_EQ(manager.getGameStatus(), c.changes ? c.requested : c.from);
    if (!c.changes) {
        EXPECT_EQ(Heard().size(), heardBefore) << "a refused change raises nothing";
    }
}

constexpr GameStatus NOT_STARTED = GameStatus::GameNotStarted;
constexpr GameStatus SPAWNING = GameStatus::GameSpawning;
constexpr GameStatus ANIMATED = GameStatus::CameraAnimated;
constexpr GameStatus RUNNING = GameStatus::GameRunning;
constexpr GameStatus LOST = GameStatus::GameLost;
constexpr GameStatus FINISHED = GameStatus::LevelFinished;

// Three patterns are covered. Asking for the current state is refused. From LOST and FINISHED, the
// only accepted request in the table is SPAWNING, so an ended run leaves through a respawn.
// RUNNING accepts the other states listed for it, even NOT_STARTED.
INSTANTIATE_TEST_SUITE_P(Transitions, StateGuardTest,
                         ::testing::Values(GuardCase{SPAWNING, SPAWNING, false}, GuardCase{RUNNING, RUNNING, false},
                                           GuardCase{LOST, LOST, false}, GuardCase{SPAWNING, ANIMATED, true},
                                           GuardCase{RUNNING, ANIMATED, true}, GuardCase{RUNNING, LOST, true},
                                           GuardCase{RUNNING, FINISHED, true}, GuardCase{ANIMATED, LOST, true},
                                           GuardCase{LOST, FINISHED, false}, GuardCase{FINISHED, LOST, false},
                                           GuardCase{LOST, RUNNING, false}, GuardCase{FINISHED, ANIMATED, false},
                                           GuardCase{FINISHED, NOT_STARTED, false}, GuardCase{LOST, SPAWNING, true},
                                           GuardCase{FINISHED, SPAWNING, true}, GuardCase{RUNNING, NOT_STARTED, true}));

TEST_F(MyGameManagerTest, StartEventEntersRunningOnlyFromTheStatesBeforeIt) {
    MyGameManager& manager = StartRun();
    for (GameStatus from : {NOT_STARTED, SPAWNING, ANIMATED, LOST, FINISHED}) {
        manager.gameStatus = from;
        // Set again in each round, because the start event must clear the flag even when it does
        // not change the state, as from LOST.
        manager._ContinueFromCheckpointPressed = true;
        manager.SetGameRunning();
        const bool enters = from == NOT_STARTED || from == SPAWNING || from == ANIMATED;
        EXPECT_EQ(manager.getGameStatus(), enters ? RUNNING : from) << static_cast<int>(from);
        EXPECT_FALSE(manager._ContinueFromCheckpointPressed);
    }
}

TEST_F(MyGameManagerTest, CameraAnimatedRaisesItsEvent) {
    MyGameManager& manager = StartRun();
    manager.SetGameStatus(ANIMATED, false);
    EXPECT_EQ(HeardCount("CameraAnimated"), 1);
}

// --- timers -----------------------------------------------------------------------------------

TEST_F(MyGameManagerTest, LevelTimeRunsOnlyWhileRunningAndStopsWithTime) {
    MyGameManager& manager = StartRun();
    engine_->RunFrames(30);
    EXPECT_FLOAT_EQ(manager.GetLevelTime(), 0.0f);
    // 31 frames: one run by StartRun and 30 here. The general time counts while spawning, the
    // level time does not.
    EXPECT_NEAR(manager.GetTime(), 31.0f / 60.0f, 1e-4);

    Run(manager, 1.0f);
    EXPECT_NEAR(manager.GetLevelTime(), 1.0f, 1e-4);
    EXPECT_NEAR(manager.OneRunTime, 1.0f, 1e-4);

    engine::Time::SetTimeScale(0.5f);
    engine_->RunFrames(60);
    // 60 frames at half speed add 0.5 s to the 1.0 s already run.
    EXPECT_NEAR(manager.GetLevelTime(), 1.5f, 1e-4);
    engine::Time::SetTimeScale(0.0f);
    engine_->RunFrames(60);
    EXPECT_NEAR(manager.GetLevelTime(), 1.5f, 1e-4);
    // The time scale is global, so it is put back to normal instead of leaving the world stopped.
    engine::Time::SetTimeScale(1.0f);
}

// --- end of a run -----------------------------------------------------------------------------

TEST_F(MyGameManagerTest, GameOverRecordsPlayTimeThenRaisesThenCountsTheDeath) {
    MyGameManager& manager = StartRun();
    // Rounding matters here: cutting off the fraction would give 2, another difficulty.
    manager._Difficulty.ConstantValue = 2.6f;  // rounds to 3
    Run(manager, 2.0f);
    manager.SetGameStatus(LOST, false);

    const StatsData& stats = *GameData::GetInstance()._StatsData;
    EXPECT_NEAR(stats._TotalTimePlayedPro(), 2.0f, 1e-3);
    // The difficulty selects which play-time total grows. Here the 2 s go to Pro and Good stays at
    // 0, while the finish test below leaves the difficulty alone and finds its 1.5 s in Good.
    EXPECT_EQ(stats._TotalTimePlayedGood(), 0.0f);
    EXPECT_EQ(stats._TotalDeaths(), 1);
    // Cleared once it has been added to the total, so the same seconds cannot be added again by
    // the next loss.
    EXPECT_EQ(manager.OneRunTime, 0.0f);
    EXPECT_EQ(HeardCount("GameLost"), 1);

    // Played time is counted once: a second loss after a respawn adds only the new run.
    manager.SetGameStatus(SPAWNING, false);
    PublishSpawnPoint();
    // Lost straight from spawning, with no running time: the total stays at 2 s while the deaths
    // rise to 2.
    manager.SetGameStatus(LOST, false);
    EXPECT_NEAR(stats._TotalTimePlayedPro(), 2.0f, 1e-3);
    EXPECT_EQ(stats._TotalDeaths(), 2);
}

TEST_F(MyGameManagerTest, LevelFinishedRaisesFirstThenRecordsTheResult) {
    MyGameManager& manager = StartRun();
    // A listener that looks at the record when it hears the event.
    engine::GameObject& object = engine::GameObject::Create("RecordWatcher");
    // Kept inactive while it is wired up, so the listener already has its event and response when
    // it becomes active.
    object.SetActive(false);
    auto& watcher = object.AddComponent<ResultCountAtEvent>();
    auto& listener = object.AddComponent<GameEventListener>();
    listener.Event = &Asset<GameEvent>("Events/LevelFinished");
    listener.Response.Add(watcher, "Look");
    object.SetActive(true);

    Run(manager, 1.5f);
    manager.SetGameStatus(FINISHED, false);
    EXPECT_EQ(HeardCount("LevelFinished"), 1);
    // 0 while the event is raised and 1 afterwards: listeners see the record as it was before this
    // run's result.
    EXPECT_EQ(watcher.resultsWhenHeard, 0);

    ThemeProgessData& progress = ThemesManager::GetThemProgressByItem(*ThemesManager::CHOOSEN_THEME);
    ASSERT_EQ(progress._LevelData.Count(), 1);
    const LevelData& result = progress._LevelData[0];
    EXPECT_EQ(result.level, 0);
    EXPECT_EQ(result.stars, 2);
    EXPECT_NEAR(result.finishDuration, 1.5f, 1e-3);
    // Finishing level 0 moves maxLevel to 1, which opens the next level.
    EXPECT_EQ(progress.maxLevel, 1);
    EXPECT_NEAR(GameData::GetInstance()._StatsData->_TotalTimePlayedGood(), 1.5f, 1e-3);
}

TEST_F(MyGameManagerTest, NextLevelRespawnsTheFollowingLevelOrReturnsToTheMenuAfterTheLast) {
    MyGameManager& manager = StartRun();
    manager.SetGameStatus(FINISHED, false);
    manager.NextLevel();
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1);
    EXPECT_EQ(manager.getGameStatus(), SPAWNING);
    // The old level's spawn position is not reused: the player waits for the new spawn point.
    engine_->RunFrames(2);
    // Still the one event from StartRun, although two frames have passed since the new level was
    // spawned.
    EXPECT_EQ(HeardCount("GameSpawning"), 1);
    PublishSpawnPoint({30.0f, 2.0f, 0.0f});
    EXPECT_EQ(HeardCount("GameSpawning"), 2);
    EXPECT_EQ(manager.currentPlayer->GetTransform().Position(), Vector3(30.0f, 2.0f, 0.0f));

    // Level indexes start at 0, so the count minus one is the last level and no level follows it.
    LevelManager::LevelCurrentIndexed = ThemesManager::GetThemeLevelsNumber(*ThemesManager::CHOOSEN_THEME) - 1;
    manager.NextLevel();
    // The scene change is only requested here, as no frame runs afterwards, and the status stays
    // as the previous respawn left it.
    EXPECT_TRUE(engine_->Scenes().HasPendingLoad());
    EXPECT_EQ(manager.getGameStatus(), SPAWNING);
}

// --- restart and continue ---------------------------------------------------------------------

TEST_F(MyGameManagerTest, RestartClearsTheCheckpointAndStartsTheLevelTimeAtZero) {
    MyGameManager& manager = StartRun();
    Run(manager, 1.0f);
    manager.CoinCollected(0);
    manager.SetCheckPointLocation({20.0f, 1.0f, 0.0f});
    // Gives the backup the frames it needs to be copied completely before the run is lost.
    engine_->RunFrames(3);
    EXPECT_TRUE(manager.AnyCheckpointPassed());
    manager.SetGameStatus(LOST, false);

    // Taken before the restart, since GetCurrentLevel returns the new level afterwards. The old
    // object can still be queried because no frame has run since its destroy was requested.
    engine::GameObject* oldLevel = manager.GetCurrentLevel();
    manager.SetGameStatus(SPAWNING, false);
    EXPECT_TRUE(oldLevel->IsDestroyRequested());
    EXPECT_FALSE(manager.currentCheckpointBackup) << "a restart drops the backup";
    PublishSpawnPoint();
    EXPECT_FALSE(manager.AnyCheckpointPassed());
    EXPECT_EQ(manager.GetLevelTime(), 0.0f);
    EXPECT_EQ(manager.GetCollectedCoins(), 1) << "only the catalogue level resets the coins";
    EXPECT_EQ(manager.currentPlayer->GetTransform().Position(), SPAWN);
}

TEST_F(MyGameManagerTest, ContinueRestoresTheBackupCoinsAndTimeOfTheCheckpoint) {
    MyGameManager& manager = StartRun();
    Run(manager, 1.0f);
    manager.CoinCollected(0);
    manager.CoinCollected(1);
    const Vector3 checkpoint{25.0f, 1.0f, 0.0f};
    manager.SetCheckPointLocation(checkpoint);
    // Noted right at the checkpoint. The frames and the extra half second that follow must be
    // undone by the continue.
    const float checkpointTime = manager.GetLevelTime();
    engine_->RunFrames(3);
    engine::GameObject* backup = manager.currentCheckpointBackup.Get();
    ASSERT_NE(backup, nullptr);
    EXPECT_FALSE(backup->ActiveSelf());

    // Already running, so the start request inside Run changes nothing and this simply adds 30
    // frames.
    Run(manager, 0.5f);
    manager.CoinCollected(2);
    manager.SetGameStatus(LOST, false);
    engine::GameObject* liveLevel = manager.GetCurrentLevel();
    manager.SetGameStatus(SPAWNING, true);

    EXPECT_TRUE(liveLevel->IsDestroyRequested());
    // The backup itself becomes the live level, so the current level and the backup are one object
    // until the next checkpoint.
    EXPECT_EQ(manager.GetCurrentLevel(), backup);
    EXPECT_EQ(manager.currentCheckpointBackup.Get(), backup) << "no new copy is made";
    EXPECT_TRUE(backup->ActiveSelf());
    // Three coins were collected, but the third came after the checkpoint, so the count returns to
    // 2.
    EXPECT_EQ(manager.GetCollectedCoins(), 2);
    engine_->RunFrame();  // the checkpoint position is known: no spawn point needed
    ASSERT_TRUE(manager.currentPlayer);
    EXPECT_EQ(manager.currentPlayer->GetTransform().Position(), checkpoint);
    // One frame has passed since the continue, but level time does not run while spawning, so the
    // checkpoint's time is still exact.
    EXPECT_FLOAT_EQ(manager.GetLevelTime(), checkpointTime);
    EXPECT_TRUE(manager.AnyCheckpointPassed());

    // The start event clears the continue flag; a later restart starts from scratch again.
    manager.SetGameRunning();
    EXPECT_FALSE(manager._ContinueFromCheckpointPressed);
}

TEST_F(MyGameManagerTest, TheBackupOfFivePiecesTakesThreeFrames) {
    MyGameManager& manager = StartRun();
    manager.SetGameRunning();
    manager.SetCheckPointLocation({10.0f, 0.0f, 0.0f});
    engine::GameObject* backup = manager.currentCheckpointBackup.Get();
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->Name(), "Backup");
    EXPECT_EQ(backup->GetTransform().Position(), manager.GetCurrentLevel()->GetTransform().Position());
    // The copy stays inactive, so its pieces do not act in the world beside the live level's
    // pieces.
    EXPECT_FALSE(backup->ActiveSelf());

    std::vector<int> childrenAfterFrame{backup->GetTransform().ChildCount()};
    for (int frame = 0; frame < 3; ++frame) {
        engine_->RunFrame();
        childrenAfterFrame.push_back(backup->GetTransform().ChildCount());
    }
    // One piece is copied during the call itself, then two per frame: 1, 3, 5. The third frame
    // finds nothing left to copy, so the count stays at 5.
    EXPECT_EQ(childrenAfterFrame, (std::vector<int>{1, 3, 5, 5}));
    for (int i = 0; i < 5; ++i) {
        const engine::Transform& copy = *backup->GetTransform().GetChild(i);
        EXPECT_EQ(copy.Owner().Name(), "Piece" + std::to_string(i));
        EXPECT_EQ(copy.LocalPosition(), Vector3(static_cast<float>(i) * 10.0f, 0.0f, 0.0f));
        // The pieces are inactive through their parent, so activating the backup alone can bring
        // them all back.
        EXPECT_FALSE(copy.Owner().ActiveInHierarchy());
    }
}

TEST_F(MyGameManagerTest, ANewerCheckpointReplacesTheBackupButNeverTheRestoredLevel) {
    MyGameManager& manager = StartRun();
    manager.SetGameRunning();
    manager.SetCheckPointLocation({10.0f, 0.0f, 0.0f});
    engine_->RunFrames(3);
    engine::GameObject* first = manager.currentCheckpointBackup.Get();
    manager.SetCheckPointLocation({20.0f, 0.0f, 0.0f});
    // A newer checkpoint makes the earlier backup useless, so its destroy is requested at once.
    EXPECT_TRUE(first->IsDestroyRequested());
    engine_->RunFrames(3);

    // After a continue the restored level is its own backup; the next checkpoint copies it anew.
    manager.SetGameStatus(LOST, false);
    manager.SetGameStatus(SPAWNING, true);
    engine_->RunFrame();
    engine::GameObject* restored = manager.GetCurrentLevel();
    manager.SetGameRunning();
    // Replacing the old backup normally destroys it, but after a continue the old backup is the
    // level being played. It must be spared and a separate copy made.
    manager.SetCheckPointLocation({20.0f, 0.0f, 0.0f});
    EXPECT_FALSE(restored->IsDestroyRequested());
    EXPECT_NE(manager.currentCheckpointBackup.Get(), restored);
    engine_->RunFrames(3);
    EXPECT_TRUE(restored->ActiveSelf());
    EXPECT_EQ(manager.currentCheckpointBackup->GetTransform().ChildCount(), 5);
}

// --- quality probe ----------------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    // Lengths in seconds, one per sample, so 1.0 / 50 stands for a frame at 50 frames a second.
    std::vector<double> frameSeconds;  // the frames' real durations, sampled by the probe
    int startLevel;
    int expectedLevel;
    int expectedRecord;  // -1: nothing stored
};

class QualityProbeTest : public MyGameManagerTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(QualityProbeTest, LowersTheQualityOnlyBelowAMeanOf55) {
    const ProbeCase& c = GetParam();
    // -1 marks the quality as not yet measured, which is what makes StartRun schedule the probe.
    GameData::GetInstance()._QualityLevel(-1);
    engine::QualitySettings::SetQualityLevel(c.startLevel);
    MyGameManager& manager = StartRun();
    ASSERT_TRUE(manager.IsInvoking("CheckQuality"));
    // The samples are taken here, each after a frame of the given length.
    manager.CancelInvoke("CheckQuality");
    for (double seconds : c.frameSeconds) {
        engine_->RunFrameWithDelta(seconds);
        manager.CheckQuality();
    }
    // The fourth sample completes the measurement and clears the counters, leaving nothing behind
    // for a later probe.
    EXPECT_EQ(manager.QualityCheckCount, 0);
    EXPECT_EQ(manager.AverageFps, 0.0f);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.expectedLevel);
    EXPECT_EQ(GameData::GetInstance()._QualityLevel(), c.expectedRecord);
}

// In the first row the rates 50, 50, 60 and 60 average exactly 55, which is not below the limit,
// so nothing changes or is stored. Averaging the frame durations instead would give about 54.5 and
// fail the row. At 40, level 1 drops to 0 and 0 is recorded. A device starting at 0 keeps that
// level, but 1 is recorded, whether it runs at 40 or at 60.
INSTANTIATE_TEST_SUITE_P(
    Samples, QualityProbeTest,
    ::testing::Values(ProbeCase{"MeanOf55Keeps", {1.0 / 50, 1.0 / 50, 1.0 / 60, 1.0 / 60}, 1, 1, -1},
                      ProbeCase{"SlowDeviceDrops", {1.0 / 40, 1.0 / 40, 1.0 / 40, 1.0 / 40}, 1, 0, 0},
                      ProbeCase{"AlreadyLowIsRecordedNormal", {1.0 / 40, 1.0 / 40, 1.0 / 40, 1.0 / 40}, 0, 0, 1},
                      ProbeCase{"FastLowDeviceIsRecordedNormal", {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60}, 0, 0, 1}),
    [](const auto& info) { return info.param.name; });

// The probe measures once; what it stored is the quality of every later level scene.
struct StoredQualityCase {
    const char* name;
    int stored;  // the save record's quality level
    int engineBefore;
    int engineAfter;
};

class StoredQualityTest : public MyGameManagerTest, public ::testing::WithParamInterface<StoredQualityCase> {};

TEST_P(StoredQualityTest, TheStoredLevelIsAppliedWhenALevelSceneStarts) {
    const StoredQualityCase& c = GetParam();
    GameData::GetInstance()._QualityLevel(c.stored);
    engine::QualitySettings::SetQualityLevel(c.engineBefore);
    StartRun();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.engineAfter);
    EXPECT_EQ(GameData::GetInstance()._QualityLevel(), c.stored) << "applying stores nothing";
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredQualityTest,
                         ::testing::Values(StoredQualityCase{"LowOnASlowMachine", 0, 1, 0},
                                           StoredQualityCase{"NormalOverLow", 1, 0, 1},
                                           StoredQualityCase{"NotMeasuredKeepsTheEngines", -1, 0, 0},
                                           StoredQualityCase{"UnknownKeepsTheEngines", 7, 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MyGameManagerTest, TheProbeSamplesFromHalfASecondOnAndStopsAfterFour) {
    GameData::GetInstance()._QualityLevel(-1);
    engine_->RunFrame();  // a scene loaded after a frame of 1/60 s, as in the game
    MyGameManager& manager = StartRun();
    const float created = engine::Time::GameTime() - 1.0f / 60.0f;  // StartRun ran one frame
    std::vector<float> sampleTimes;
    // The limit of 60 frames ends the loop even if the probe never stops by itself.
    for (int frame = 0; frame < 60 && manager.IsInvoking("CheckQuality"); ++frame) {
        const int before = manager.QualityCheckCount;
        engine_->RunFrame();
        // The count goes 1, 2, 3 and back to 0 with the fourth sample, so each sample changes it.
        // The second condition catches the last sample by the probe's stopping as well.
        if (manager.QualityCheckCount != before || !manager.IsInvoking("CheckQuality"))
            sampleTimes.push_back(engine::Time::GameTime() - created);
    }
    // First after 0.5 s, then every two frame durations.
    ASSERT_EQ(sampleTimes.size(), 4u);
    // A sample can only fall on a frame, so half a frame of tolerance is allowed around 0.5 s.
    EXPECT_NEAR(sampleTimes[0], 0.5f, 0.5f / 60.0f);
    for (std::size_t i = 1; i < sampleTimes.size(); ++i)
        EXPECT_NEAR(sampleTimes[i] - sampleTimes[i - 1], 2.0f / 60.0f, 1e-4);
    EXPECT_FALSE(manager.IsInvoking("CheckQuality"));
    EXPECT_EQ(GameData::GetInstance()._QualityLevel(), -1) << "60 fps at normal quality stores nothing";

    // Unmeasured, the probe runs again at the next spawn; once measured it does not.
    manager.SetGameStatus(LOST, false);
    manager.SetGameStatus(SPAWNING, false);
    EXPECT_TRUE(manager.IsInvoking("CheckQuality"));
    GameData::GetInstance()._QualityLevel(1);
    manager.SetGameStatus(LOST, false);
    // Removes the probe left over from the previous spawn. Otherwise the final check could not
    // tell it from a newly scheduled one.
    manager.CancelInvoke("CheckQuality");
    manager.SetGameStatus(SPAWNING, false);
    EXPECT_FALSE(manager.IsInvoking("CheckQuality"));
}

// --- faults -----------------------------------------------------------------------------------

TEST_F(MyGameManagerTest, AMissingHealthIndicatorFailsTheSpawnWithTheNullReferenceError) {
    engine::LogCapture log;
    // Built by hand instead of with MakeManager, and only TestLevel is set, so the health
    // indicator stays unset. The object is inactive until then because activating it starts the
    // spawn.
    engine::GameObject& object = engine::GameObject::Create("GameManager");
    object.SetActive(false);
    MyGameManager& manager = object.AddComponent<MyGameManager>();
    manager.TestLevel = level_;
    object.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MyGameManager"));
    // The fault is logged instead of leaving SetActive, and it stops the spawn before a current
    // level is set.
    EXPECT_EQ(manager.GetCurrentLevel(), nullptr);
}

}  // namespace
}  // namespace vexmoor
