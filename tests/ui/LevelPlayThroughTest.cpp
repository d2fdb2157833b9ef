// A level played the way a player plays it: the real beach scene, driven only through its HUD by
// taps at the buttons' places on the (headless) screen. Only the riding itself is skipped: the
// player is carried to the checkpoint, into the pit and to the finish line.
#include <gtest/gtest.h>

#include <string>

#include "core/FloatVariable.h"
#include "core/Helpers.h"
#include "core/IntVariable.h"
#include "core/MyGameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Network.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "player/FinishLine.h"
#include "progress/GameData.h"
#include "progress/PrefSave.h"
#include "src/debug/LogCapture.h"
#include "support/LevelPlaySupport.h"
#include "support/Near.h"
#include "ui/UIManager.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using LevelPlayThroughTest = testsupport::LevelPlayTest;
using testsupport::CHECKPOINT_X;
using testsupport::FINISH_X;

TEST_F(LevelPlayThroughTest, StartDieContinueFinishPickABarrelCollectAndGoOn) {
    engine::LogCapture log;
    GameData::GetInstance()._Coins(100);
    Load(Helpers::HARD_MODE);
    EXPECT_EQ(Asset<FloatVariable>("Variables/Difficulty").Value, 3.0f) << "the chooser took the stored choice";
    EXPECT_TRUE(Shown("LevelStarting/Difficulty"));
    EXPECT_EQ(TextOf(Hud("LevelStarting/LevelName")), "Tutorial");
    EXPECT_FALSE(Shown("LevelStarting/LevelName")) << "the tutorial level has no name banner";

    StartRun();

    // Through the checkpoint, then down into the pit.
    Carry({CHECKPOINT_X, 1.0f, 0.0f});
    ASSERT_TRUE(Manager().AnyCheckpointPassed());
    ThrowIntoThePit();
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameLost; }, 60 * 10)) << "the rocks kill";
    ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 5));
    EXPECT_TRUE(Shown("GameOver/Card/CheckpointRestart"));
    EXPECT_FALSE(Shown("GameOver/Card/RestartOnly"));
    EXPECT_EQ(TextOf(Hud("GameOver/Card/CheckpointRestart/Continue/Caption")), "Continue(3)");

    // Continue: back at the checkpoint, the overlay up again without the difficulty chooser.
    Tap(Hud("GameOver/Card/CheckpointRestart/Continue"));
    EXPECT_FALSE(Shown("GameOver"));
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameSpawning && Manager().currentPlayer; }, 60));
    EXPECT_TRUE(Shown("LevelStarting"));
    EXPECT_FALSE(Shown("LevelStarting/Difficulty")) << "the difficulty is chosen once per run";
    EXPECT_NEAR(Manager().currentPlayer->GetTransform().Position().x, CHECKPOINT_X, 2.0f);
    StartRun();

    // A second fall costs the second of the three free continues.
    ThrowIntoThePit();
    ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 60 * 10));
    EXPECT_EQ(TextOf(Hud("GameOver/Card/CheckpointRestart/Continue/Caption")), "Continue(2)");
    Tap(Hud("GameOver/Card/CheckpointRestart/Continue"));
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameSpawning && Manager().currentPlayer; }, 60));
    EXPECT_NEAR(Manager().currentPlayer->GetTransform().Position().x, CHECKPOINT_X, 2.0f);
    StartRun();

    // The finish: the game stops and the level-complete panel comes up under the HUD.
    Carry({FINISH_X, 1.0f, 0.0f});
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::LevelFinished; }, 60 * 5));
    UIManager& hud = *Hud("").GetComponent<UIManager>();
    ASSERT_NE(hud.NextLevelUIClone.Get(), nullptr);
    GameObject& panel = *hud.NextLevelUIClone;
    EXPECT_EQ(&panel.GetTransform().Parent()->Owner(), &hud.Owner());
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 0.0f; }, 60)) << "the finish freeze";
    auto part = [&](const std::string& path) -> GameObject& { return Below(panel, "Card/" + path); };
    EXPECT_EQ(TextOf(part("LevelCompleted")), "Tutorial");
    EXPECT_EQ(TextOf(part("SkillLevel")), "Hard");
    EXPECT_EQ(TextOf(part("Results/Bonus/Amount")), "+30");

    // The panel waits a moment on the finish, then comes in; pick a barrel: its reward joins the
    // total, which the payout pays into the balance.
    EXPECT_EQ(panel.GetTransform().LocalScale(), engine::Vector3::Zero()) << "the finish is seen first";
    ASSERT_EQ(&EnteredPanel(), &panel);
    const int collected = Manager().CollectedCoins;
    Tap(part("Barrels/Barrel1"));
    ASSERT_TRUE(RunUntil([&] { return part("BottomPanel").ActiveInHierarchy(); }, 60 * 5));
    const int total = Asset<IntVariable>("Variables/TotalCoins").Value;
    EXPECT_GE(total, collected + 30 + 2);
    EXPECT_EQ(TextOf(part("BottomPanel/Total/Amount")), std::to_string(total));
    EXPECT_EQ(GameData::GetInstance()._Coins(), 100 + total);

    // The countdown over the next-level button goes (at once when no rewarded ad is ready), then
    // the next level spawns in the same scene at normal speed.
    ASSERT_TRUE(RunUntil([&] { return !part("BottomPanel/Next/Counter").ActiveInHierarchy(); }, 60 * 4));
    Tap(part("BottomPanel/Next"));
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(RunUntil([&] { return hud.NextLevelUIClone.Get() == nullptr; }, 60)) << "it goes with the next spawn";
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::CameraAnimated; }, 60 * 30));
    EXPECT_EQ(Manager().GetCurrentLevel()->Name(), "Sandbar");
    EXPECT_TRUE(Shown("LevelStarting/LevelName"));
    EXPECT_EQ(TextOf(Hud("LevelStarting/LevelName")), "Sandbar");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// The finish stops the world within a fifth of a second, yet the finish sound comes half a second
// later, the confetti goes on flying, and the barrel skids round to stand across the course with a
// squeal, its body left as it was.
TEST_F(LevelPlayThroughTest, TheFinishSoundsCelebratesAndSkidsTheBarrelRoundOverTheFrozenWorld) {
    engine::LogCapture log;
    Load(Helpers::EASY_MODE);
    StartRun();
    Carry({FINISH_X - 3.0f, 1.0f, 0.0f});
    GameObject& player = *Manager().currentPlayer;
    Below(player, "Barrel").GetComponent<engine::Rigidbody>()->SetVelocity({6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::LevelFinished; }, 60 * 2));
    ASSERT_GT(Asset<FloatVariable>("Variables/BarrelSpeed").Value, 0.1f) << "rolling on over the line";

    FinishLine& finish = *Manager().GetCurrentLevel()->GetComponentInChildren<FinishLine>();
    auto* confetti = finish.Animations->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 0.0f; }, 60)) << "the finish freeze";
    const int frozenAt = engine::Time::FrameCount();
    const int confettiAtFreeze = confetti->ParticleCount();
    GameObject& turn = Below(player, "Barrel/FinishTurn");
    auto* squeal = turn.GetComponent<engine::AudioSource>();
    EXPECT_EQ(squeal->PlayCount(), 1) << "the skid squeals from the finish on";
    const engine::Quaternion body = Below(player, "Barrel").GetTransform().Rotation();

    EXPECT_TRUE(RunUntil([&] { return finish.FinishSound->PlayCount() == 1; }, 40)) << "the finish sounds";
    EXPECT_LE(engine::Time::FrameCount() - frozenAt, 30) << "half a second after the line, not after the freeze";
    engine_->RunFrames(40);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "still frozen";
    EXPECT_GT(confetti->ParticleCount(), confettiAtFreeze + 20) << "the confetti flies on";
    EXPECT_NEAR(turn.GetTransform().EulerAngles().y, 91.0f, 0.5f) << "across the course";
    EXPECT_TRUE(testsupport::SameRotation(Below(player, "Barrel").GetTransform().Rotation(), body))
        << "only the look turns, not the body";
    EXPECT_EQ(squeal->volume, 0.0f) << "the squeal dies with the turn";
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// Three free continues, then, offline (no ad to be had), the coins pay: the button beside the ad
// continue takes its price and the run goes on from the checkpoint; without the price it says so.
TEST_F(LevelPlayThroughTest, OnceTheFreeContinuesAreUsedCoinsPayForTheNext) {
    engine::LogCapture log;
    GameData::GetInstance()._Coins(Helpers::CONTINUE_COST + 50);
    Load(Helpers::EASY_MODE);
    StartRun();
    Carry({CHECKPOINT_X, 1.0f, 0.0f});
    ASSERT_TRUE(Manager().AnyCheckpointPassed());
    engine::Network::SetReachabilityOverride(false);
    auto loseAndContinueBy = [&](const std::string& button) {
        ThrowIntoThePit();
        ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 60 * 10));
        Tap(Hud("GameOver/Card/CheckpointRestart/" + button));
        ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameSpawning && Manager().currentPlayer; }, 60));
        StartRun();
    };
    for (int i = 0; i < 3; ++i) loseAndContinueBy("Continue");

    ThrowIntoThePit();
    ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 60 * 10));
    EXPECT_EQ(TextOf(Hud("GameOver/Card/CheckpointRestart/Continue/Caption")), "Continue\nWatch Ad");
    ASSERT_TRUE(Shown("GameOver/Card/CheckpointRestart/CoinsContinue"));
    EXPECT_EQ(TextOf(Hud("GameOver/Card/CheckpointRestart/CoinsContinue/Price")),
              std::to_string(Helpers::CONTINUE_COST));
    Tap(Hud("GameOver/Card/CheckpointRestart/CoinsContinue"));
    EXPECT_EQ(GameData::GetInstance()._Coins(), 50);
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameSpawning && Manager().currentPlayer; }, 60));
    EXPECT_NEAR(Manager().currentPlayer->GetTransform().Position().x, CHECKPOINT_X, 2.0f) << "from the checkpoint";
    StartRun();

    // 50 coins are not enough for another.
    ThrowIntoThePit();
    ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 60 * 10));
    Tap(Hud("GameOver/Card/CheckpointRestart/CoinsContinue"));
    EXPECT_TRUE(Shown("GameOver")) << "the panel stays";
    EXPECT_EQ(GameData::GetInstance()._Coins(), 50);
    EXPECT_EQ(TextOf(Hud("Toast")), "Not Enough Coins!");
    engine::Network::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// The death view turns to where the ragdoll's bones lie, not to the spawn point where the player
// object and the ragdoll object stay.
TEST_F(LevelPlayThroughTest, TheDeathViewTurnsToTheFallenRagdoll) {
    Load(Helpers::EASY_MODE);
    StartRun();
    // The barrel and the rider move, as in a ride; the player object stays at the spawn point.
    GameObject& player = *Manager().currentPlayer;
    const Vector3 drop = Vector3{testsupport::PIT_X, -1.0f, 0.0f} - player.GetTransform().Position();
    for (const char* part : {"Barrel", "AnimatedModel"}) {
        engine::Transform& body = Below(player, part).GetTransform();
        body.SetPosition(body.Position() + drop);
    }
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameLost; }, 60 * 10));
    engine_->RunFrames(300);
    GameObject& camera = *GameObject::Find("Level/Main Camera");
    const engine::Transform& hips = Below(*Manager().currentPlayer, "Ragdoll/mixamorig:Hips").GetTransform();
    const Vector3 toHips = hips.Position() - camera.GetTransform().Position();
    EXPECT_LT(Vector3::Angle(camera.GetTransform().Forward(), toHips), 3.0f) << "looking at the ragdoll's hips";
    EXPECT_GT(Vector3::Distance(hips.Position(), player.GetTransform().Position()), 10.0f)
        << "far from the player object";
    // The hats went down with the head, not left in the air where it was.
    const engine::Transform& head =
        Below(*Manager().currentPlayer,
              "Ragdoll/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Neck/mixamorig:Head")
            .GetTransform();
    const engine::Transform& hats = *Below(*Manager().currentPlayer, "Ragdoll").GetTransform().GetChild(2);
    EXPECT_LT(Vector3::Distance(hats.Position(), head.Position()), 0.3f) << "the hat container on the fallen skull";
}

// Lost before any checkpoint: only the restart is offered, and it starts the level over with the
// difficulty chooser back.
TEST_F(LevelPlayThroughTest, ALossBeforeTheCheckpointOffersOnlyARestart) {
    Load(Helpers::EASY_MODE);
    Tap(Hud("LevelStarting/Difficulty/Medium"));
    EXPECT_TRUE(Hud("").GetComponent<engine::AudioSource>()->IsPlaying()) << "a button clicks";
    EXPECT_EQ(Asset<FloatVariable>("Variables/Difficulty").Value, 2.0f);
    EXPECT_EQ(PrefSave::GetInt(Helpers::GAME_DIFFICULTY_STRING, 0), 2);
    StartRun();

    ThrowIntoThePit();
    ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 60 * 10));
    EXPECT_TRUE(Shown("GameOver/Card/RestartOnly"));
    EXPECT_FALSE(Shown("GameOver/Card/CheckpointRestart"));

    Tap(Hud("GameOver/Card/RestartOnly/Restart"));
    EXPECT_FALSE(Shown("GameOver"));
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameSpawning && Manager().currentPlayer; }, 60));
    EXPECT_TRUE(Shown("LevelStarting/Difficulty"));
    EXPECT_LT(Manager().currentPlayer->GetTransform().Position().x, 5.0f) << "back at the start";
}

// A first visit: the guide stops the game on its views, then on the instructions once the camera
// has arrived, and the run starts from there in slow motion; the next visit goes straight on.
TEST_F(LevelPlayThroughTest, TheTutorialGuidesAFirstVisitOnceThroughItsButtons) {
    Load(Helpers::EASY_MODE, /*tutorialSeen=*/false);
    GameObject& guide = *GameObject::Find("Tutorial/TutorialGuide");
    auto view = [&](const std::string& path) -> GameObject& { return Below(guide, path); };
    ASSERT_TRUE(RunUntil([&] { return view("FirstView").ActiveInHierarchy(); }, 60));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Shown("CoinsUI"));

    Tap(view("FirstView/Card/Button"));
    EXPECT_TRUE(view("SecondView").ActiveInHierarchy());
    EXPECT_TRUE(Shown("CoinsUI"));
    EXPECT_FALSE(Shown("LevelStarting"));
    EXPECT_TRUE(Shown("TapToSkip"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    Tap(view("SecondView/Card/Button"));
    EXPECT_FALSE(view("SecondView").ActiveInHierarchy());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return view("ImportantPanel").ActiveInHierarchy(); }, 60 * 30));
    EXPECT_EQ(Status(), GameStatus::CameraAnimated);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(PrefSave::GetInt(Helpers::FIRST_TIME_TUTORIAL, -1), 1);

    Tap(view("ImportantPanel/Card/Button"));
    EXPECT_EQ(Status(), GameStatus::GameRunning);
    // The guide's slow start, which the start event then sets to the run's own slow start.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.68f);
    EXPECT_TRUE(view("RunningPanel").ActiveInHierarchy());
    EXPECT_TRUE(view("HelpIcon").ActiveInHierarchy());
    EXPECT_FALSE(Shown("TapToSkip"));

    // Help: the instructions again with the game stopped, and back to full speed.
    Tap(view("HelpIcon"));
    EXPECT_TRUE(view("ImportantPanel").ActiveInHierarchy());
    EXPECT_FALSE(view("ImportantPanel/Card/Button").ActiveInHierarchy()) << "no second start";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Tap(view("ImportantPanel/Card/Resume"));
    EXPECT_FALSE(view("ImportantPanel").ActiveInHierarchy());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Status(), GameStatus::GameRunning);
}

}  // namespace
}  // namespace vexmoor
