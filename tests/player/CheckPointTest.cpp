// The checkpoint in a level run: the barrel passing it records the checkpoint's position, backs
// the level up, plays its sound, raises the checkpoint-passed event and turns it green, once per
// level and only in a running level.
#include "player/CheckPoint.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/CourseTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using vexmoor::CheckPoint;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::course::CHECKPOINT;
using vexmoor::testsupport::course::CourseTest;
using vexmoor::testsupport::course::EntrantCase;
using vexmoor::testsupport::course::ENTRANTS;
using vexmoor::testsupport::course::FAR_AWAY;
using vexmoor::testsupport::course::GREEN;
using vexmoor::testsupport::course::HasColor;
using vexmoor::testsupport::course::IN_CHECKPOINT;
using vexmoor::testsupport::course::RED;

class CheckPointTest : public CourseTest {};

TEST_F(CheckPointTest, BarrelPassingACheckpointRecordsItsOwnPositionAndTurnsItGreen) {
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    EXPECT_TRUE(HasColor(*material, RED)) << "a new checkpoint is red";
    EXPECT_FALSE(checkpoint.isTriggered);
    EXPECT_FALSE(manager.AnyCheckpointPassed());

    MoveUntil(Barrel(manager), IN_CHECKPOINT, [&] { return checkpoint.isTriggered; });
    ASSERT_TRUE(checkpoint.isTriggered);
    EXPECT_TRUE(Near(manager.CheckPointPostion, CHECKPOINT)) << "the checkpoint's position, not the barrel's";
    EXPECT_NE(manager.currentCheckpointBackup.Get(), nullptr) << "the manager backs the level up";
    EXPECT_TRUE(checkpoint.Sound->IsPlaying());
    EXPECT_EQ(checkpointRaises->heard, 1);
    EXPECT_TRUE(text->text->Enabled()) << "the HUD answers the event";
    EXPECT_TRUE(HasColor(*material, RED)) << "the colour changes a frame later";

    engine_->RunFrames(2);
    EXPECT_TRUE(HasColor(*material, GREEN));
}

TEST_F(CheckPointTest, CheckpointFiresOncePerLevel) {
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    engine::Rigidbody& barrel = Barrel(manager);

    Move(barrel, IN_CHECKPOINT);
    ASSERT_TRUE(checkpoint.isTriggered);
    GameObject* backup = manager.currentCheckpointBackup.Get();
    const float checkpointTime = manager._CheckPointTime;
    Move(barrel, FAR_AWAY);
    engine_->RunFrames(10);
    Move(barrel, IN_CHECKPOINT);
    EXPECT_EQ(checkpoint.Sound->PlayCount(), 1);
    EXPECT_EQ(checkpointRaises->heard, 1);
    EXPECT_EQ(manager.currentCheckpointBackup.Get(), backup) << "no second backup";
    EXPECT_EQ(manager._CheckPointTime, checkpointTime);
}

TEST_F(CheckPointTest, LostRunRecordsNoCheckpoint) {
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    manager.SetGameStatus(GameStatus::GameLost, false);

    Move(Barrel(manager), IN_CHECKPOINT);
    EXPECT_FALSE(checkpoint.isTriggered);
    EXPECT_FALSE(manager.AnyCheckpointPassed());
    EXPECT_EQ(manager.currentCheckpointBackup.Get(), nullptr);
    EXPECT_EQ(checkpoint.Sound->PlayCount(), 0);
    EXPECT_EQ(checkpointRaises->heard, 0);
    engine_->RunFrames(2);
    EXPECT_TRUE(HasColor(*material, RED));
}

// A continue restores the backup taken at the checkpoint: its copy of the checkpoint starts
// unpassed and red, and the player respawned on it passes it again, which takes a new backup.
TEST_F(CheckPointTest, CheckpointCopiedIntoTheBackupStartsUnpassedAndRecordsAgain) {
    MyGameManager& manager = StartRun();
    Move(Barrel(manager), IN_CHECKPOINT);
    ASSERT_TRUE(LiveCheckpoint(manager).isTriggered);
    engine_->RunFrames(3);  // the backup copies the level's pieces over these frames
    ASSERT_TRUE(HasColor(*material, GREEN));
    GameObject* backup = manager.currentCheckpointBackup.Get();
    ASSERT_NE(backup, nullptr);
    ASSERT_NE(backup->GetComponentInChildren<CheckPoint>(true), nullptr) << "the checkpoint was backed up";

    manager.SetGameStatus(GameStatus::GameLost, false);
    manager.SetGameStatus(GameStatus::GameSpawning, true);
    ASSERT_EQ(manager.GetCurrentLevel(), backup);
    CheckPoint& restored = LiveCheckpoint(manager);
    EXPECT_FALSE(restored.isTriggered);
    EXPECT_TRUE(HasColor(*material, RED));

    // The player respawns on the checkpoint, inside its volume.
    for (int frame = 0; frame < 5 && !restored.isTriggered; ++frame) engine_->RunFrame();
    ASSERT_TRUE(restored.isTriggered);
    EXPECT_TRUE(Near(manager.CheckPointPostion, CHECKPOINT));
    EXPECT_TRUE(restored.Sound->IsPlaying());
    EXPECT_NE(manager.currentCheckpointBackup.Get(), nullptr);
    EXPECT_NE(manager.currentCheckpointBackup.Get(), backup) << "a new backup of the restored level";
    EXPECT_EQ(checkpointRaises->heard, 2);
    engine_->RunFrames(2);
    EXPECT_TRUE(HasColor(*material, GREEN));
}

class CheckPointEntrantTest : public CourseTest, public ::testing::WithParamInterface<EntrantCase> {};

TEST_P(CheckPointEntrantTest, OnlyTheBarrelPassesTheCheckpoint) {
    const EntrantCase& c = GetParam();
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    GameObject& entrant = GameObject::Create("Entrant");
    entrant.GetTransform().SetPosition(FAR_AWAY);
    engine::Rigidbody& body = MakeMover(entrant, c.tag);

    Move(body, IN_CHECKPOINT);
    EXPECT_EQ(checkpoint.isTriggered, c.counts);
    EXPECT_EQ(manager.AnyCheckpointPassed(), c.counts);
    EXPECT_EQ(checkpointRaises->heard, c.counts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Entrants, CheckPointEntrantTest, ::testing::ValuesIn(ENTRANTS),
                         [](const ::testing::TestParamInfo<EntrantCase>& info) { return info.param.name; });

}  // namespace
