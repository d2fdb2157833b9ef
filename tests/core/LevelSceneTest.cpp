// The theme scenes as authored: each one builds its run manager, HUD and listeners, spawns the
// chosen level from the catalogue and the player at the level's spawn point, and a run through
// the checkpoint to the finish line goes through the whole spine into the save record.
#include <gtest/gtest.h>

#include <string>

#include "core/MyGameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/ui/Text.h"
#include "player/CheckPoint.h"
#include "player/FinishLine.h"
#include "progress/LevelItem.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::LevelTest;

class LevelSceneTest : public LevelTest, public ::testing::WithParamInterface<int> {
protected:
    // Chooses theme `themeIndex`, level 0, as the menu would, and loads its scene.
    MyGameManager& Play(int themeIndex) {
        ThemeItem* theme = ThemesManager::GetAllThemes().at(static_cast<std::size_t>(themeIndex));
        ThemesManager::CHOOSEN_THEME = theme;
        LevelManager::SetLevelNumber(0);
        const int buildIndex = themeIndex + 1;
        EXPECT_EQ(engine_->Scenes().SceneNameAt(buildIndex), theme->ThemeName()) << "theme scenes follow the menu";
        EXPECT_TRUE(engine_->Scenes().LoadSceneNow(buildIndex));
        MyGameManager* manager = MyGameManager::GetInstance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // Puts the whole player (barrel and rider together) at `position` and lets physics see it.
    void MovePlayerTo(MyGameManager& manager, Vector3 position) {
        manager.currentPlayer->GetTransform().SetPosition(position);
        engine_->RunFrames(3);
    }

    // The first top-level piece of the level whose name starts with `name`.
    engine::GameObject& LevelPiece(MyGameManager& manager, const std::string& name) {
        engine::GameObject* piece = nullptr;
        for (engine::Transform* child : manager.GetCurrentLevel()->GetTransform().Children())
            if (piece == nullptr && child->Owner().Name().starts_with(name)) piece = &child->Owner();
        EXPECT_NE(piece, nullptr) << name;
        return *piece;
    }
};

TEST_P(LevelSceneTest, SpawnsTheCatalogueLevelAndThePlayerAtItsSpawnPoint) {
    engine::LogCapture log;
    MyGameManager& manager = Play(GetParam());
    engine_->RunFrames(2);

    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameSpawning);
    ASSERT_NE(manager.GetCurrentLevel(), nullptr);
    EXPECT_EQ(manager.GetCurrentLevel()->Name(), LevelManager::GetLevelName());
    ASSERT_TRUE(manager.currentPlayer);
    const Vector3 spawnPoint = LevelPiece(manager, "SpawnPoint").GetTransform().Position();
    EXPECT_NE(spawnPoint, Vector3::Zero());
    EXPECT_EQ(manager.currentPlayer->GetTransform().Position(), spawnPoint);
    ASSERT_NE(manager.GetAnimatedModel(), nullptr);
    EXPECT_TRUE(log.Contains("RUN: State GameNotStarted -> GameSpawning"));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{});
}

TEST_P(LevelSceneTest, ARunThroughTheCheckpointToTheFinishIsRecorded) {
    MyGameManager& manager = Play(GetParam());
    RecordEvents();
    engine_->RunFrames(2);
    const ThemeItem& theme = *ThemesManager::CHOOSEN_THEME;

    Asset<GameEvent>("Events/GameStart").Raise();
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameRunning);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.68f) << "the run starts in slow motion";

    engine::GameObject& checkpoint = LevelPiece(manager, "Checkpoint");
    MovePlayerTo(manager, checkpoint.GetTransform().Position() + Vector3(0.0f, -0.5f, 0.0f));
    EXPECT_TRUE(manager.AnyCheckpointPassed());
    EXPECT_EQ(manager.CheckPointPostion, checkpoint.GetTransform().Position());
    EXPECT_EQ(HeardCount("CheckpointPassed"), 1);
    const engine::Text* banner = engine::GameObject::Find("Level/HUD/CheckpointText")->GetComponent<engine::Text>();
    EXPECT_TRUE(banner->Enabled()) << "the checkpoint text shows";
    ASSERT_TRUE(manager.currentCheckpointBackup);

    engine::GameObject& finish = LevelPiece(manager, "FinishLine");
    MovePlayerTo(manager, finish.GetTransform().Position() + Vector3(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(manager.getGameStatus(), GameStatus::LevelFinished);
    EXPECT_EQ(HeardCount("LevelFinished"), 1);
    EXPECT_GT(GameData::GetInstance().GetLevelBestTime(0, theme), 0.0f);
    EXPECT_EQ(ThemesManager::GetThemProgressByItem(theme).maxLevel, 1) << "the next level is open";

    // The world slows to a standstill.
    engine_->RunFrames(30);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Themes, LevelSceneTest, ::testing::Values(0, 1, 2), [](const auto& info) {
    return std::string(std::array{"Beach", "City", "Factory"}[static_cast<std::size_t>(info.param)]);
});

}  // namespace
}  // namespace vexmoor
