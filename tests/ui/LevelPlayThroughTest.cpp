// A level played the way a player plays it: the real beach scene, driven only through its HUD by
// taps at the buttons' places on the (headless) screen. Only the riding itself is skipped: the
// player is carried to the checkpoint, over the pit and to the finish line.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/FloatVariable.h"
#include "core/Helpers.h"
#include "core/IntVariable.h"
#include "core/MyGameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/debug/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/PrefSave.h"
#include "support/LevelTestSupport.h"
#include "ui/UIManager.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int BEACH_SCENE = 1;
constexpr float CHECKPOINT_X = 62.0f;  // of the first beach level
constexpr float PIT_X = 79.0f;         // middle of its pit, whose bottom lies 4 m down
constexpr float FINISH_X = 104.0f;

class LevelPlayThroughTest : public testsupport::LevelTest {
protected:
    // The first beach level, with the difficulty chosen before and the tutorial's guide seen.
    void Load(int difficulty) {
        PrefSave::SetInt(Helpers::GAME_DIFFICULTY_STRING, difficulty);
        PrefSave::SetInt(Helpers::FIRST_TIME_TUTORIAL, 1);
        ThemesManager::CHOOSEN_THEME = ThemesManager::GetAllThemes().at(0);
        LevelManager::SetLevelNumber(0);
        ASSERT_TRUE(engine_->Scenes().LoadSceneNow(BEACH_SCENE));
        ASSERT_NE(MyGameManager::GetInstance(), nullptr);
        engine_->RunFrames(2);
    }

    static MyGameManager& Manager() { return *MyGameManager::GetInstance(); }
    static GameStatus Status() { return Manager().getGameStatus(); }

    // An object below `root` by its path of child names, shown or not.
    static GameObject& Below(GameObject& root, const std::string& path) {
        engine::Transform* found = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
        if (found == nullptr) throw std::runtime_error("no object " + path + " below " + root.Name());
        return found->Owner();
    }
    static GameObject& Hud(const std::string& path) {
        GameObject* hud = GameObject::Find("Level/HUD");
        if (hud == nullptr) throw std::runtime_error("no HUD");
        return Below(*hud, path);
    }
    static bool Shown(const std::string& path) { return Hud(path).ActiveInHierarchy(); }
    static std::string TextOf(GameObject& object) { return object.GetComponent<engine::Text>()->text; }

    // A tap at the middle of `button` as the screen shows it.
    void Tap(GameObject& button) {
        ASSERT_TRUE(button.ActiveInHierarchy()) << button.Name() << " is not on screen";
        const engine::Rect rect = button.GetComponent<engine::RectTransform>()->GetScreenRect();
        const engine::Vector2 at{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
        engine::InputSystem& input = *engine::InputSystem::Current();
        input.PushTouch(0, at, engine::TouchPhase::Began);
        engine_->RunFrame();
        input.PushTouch(0, at, engine::TouchPhase::Ended);
        engine_->RunFrame();
    }

    // Runs frames until `done` holds; false after `maxFrames` without.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->RunFrame();
        }
        return done();
    }

    // Start pressed during the camera's fly-by: the run begins once the camera has arrived.
    void StartRun() {
        Tap(Hud("LevelStarting/StartButton"));
        EXPECT_NE(Status(), GameStatus::GameRunning) << "not before the camera has arrived";
        ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameRunning; }, 60 * 30));
        EXPECT_FALSE(Shown("LevelStarting"));
    }

    // Carries the whole player (barrel and rider) to `position` and lets physics see it there.
    void Carry(Vector3 position) {
        Manager().currentPlayer->GetTransform().SetPosition(position);
        engine_->RunFrames(3);
    }

    // Drops the player into the pit head first: the rider lands on the rocks below.
    void ThrowIntoThePit() {
        engine::Transform& player = Manager().currentPlayer->GetTransform();
        player.SetPosition({PIT_X, -1.0f, 0.0f});
        player.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    }
};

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

    // Pick a barrel; its reward joins the total, which the payout pays into the balance.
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
    EXPECT_EQ(Manager().GetCurrentLevel()->Name(), "Beach Course");
    EXPECT_TRUE(Shown("LevelStarting/LevelName"));
    EXPECT_EQ(TextOf(Hud("LevelStarting/LevelName")), "Beach Course");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// Lost before any checkpoint: only the restart is offered, and it starts the level over with the
// difficulty chooser back.
TEST_F(LevelPlayThroughTest, ALossBeforeTheCheckpointOffersOnlyARestart) {
    Load(Helpers::EASY_MODE);
    Tap(Hud("LevelStarting/Difficulty/Medium"));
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

}  // namespace
}  // namespace vexmoor
