// The finish line in a level run: the barrel crossing it ends the level, shows the celebration and
// plays the finish sound half a second later, once per level and only in a running level.
#include "player/FinishLine.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/CourseTestSupport.h"

namespace {

using engine::GameObject;
using vexmoor::FinishLine;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::testsupport::course::CourseTest;
using vexmoor::testsupport::course::EntrantCase;
using vexmoor::testsupport::course::ENTRANTS;
using vexmoor::testsupport::course::FAR_AWAY;
using vexmoor::testsupport::course::FRAMES_PER_SECOND;
using vexmoor::testsupport::course::IN_FINISH;

class FinishLineTest : public CourseTest {};

TEST_F(FinishLineTest, FinishLineEndsTheLevelAndPlaysItsSoundHalfASecondLater) {
    MyGameManager& manager = StartRun();
    FinishLine& finish = LiveFinish(manager);
    EXPECT_EQ(finish.gameManager.Get(), &manager) << "found on creation";
    EXPECT_FALSE(finish.Animations->ActiveSelf());

    MoveUntil(Barrel(manager), IN_FINISH, [&] { return finish._IsTriggered; });
    ASSERT_TRUE(finish._IsTriggered);
    EXPECT_EQ(manager.getGameStatus(), GameStatus::LevelFinished);
    EXPECT_EQ(finishRaises->heard, 1);
    EXPECT_TRUE(finish.Animations->ActiveSelf());
    EXPECT_EQ(finish.FinishSound->PlayCount(), 0);

    engine_->RunFrames(27);  // 0.45 s
    EXPECT_EQ(finish.FinishSound->PlayCount(), 0);
    engine_->RunFrames(5);  // 0.53 s
    EXPECT_EQ(finish.FinishSound->PlayCount(), 1);
    EXPECT_TRUE(finish.FinishSound->IsPlaying());
}

TEST_F(FinishLineTest, FinishFiresOncePerLevel) {
    MyGameManager& manager = StartRun();
    FinishLine& finish = LiveFinish(manager);
    engine::Rigidbody& barrel = Barrel(manager);

    Move(barrel, IN_FINISH);
    ASSERT_TRUE(finish._IsTriggered);
    Move(barrel, FAR_AWAY);
    Move(barrel, IN_FINISH);
    engine_->RunFrames(FRAMES_PER_SECOND);
    EXPECT_EQ(finish.FinishSound->PlayCount(), 1);
    EXPECT_EQ(finishRaises->heard, 1);
}

TEST_F(FinishLineTest, LostRunCelebratesNoFinish) {
    MyGameManager& manager = StartRun();
    FinishLine& finish = LiveFinish(manager);
    manager.SetGameStatus(GameStatus::GameLost, false);

    Move(Barrel(manager), IN_FINISH);
    EXPECT_TRUE(finish._IsTriggered) << "the line stays marked as reached";
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameLost);
    EXPECT_FALSE(finish.Animations->ActiveSelf());
    engine_->RunFrames(FRAMES_PER_SECOND);
    EXPECT_EQ(finish.FinishSound->PlayCount(), 0);
    EXPECT_EQ(finishRaises->heard, 0);
}

class FinishLineEntrantTest : public CourseTest, public ::testing::WithParamInterface<EntrantCase> {};

TEST_P(FinishLineEntrantTest, OnlyTheBarrelPassesTheFinish) {
    const EntrantCase& c = GetParam();
    MyGameManager& manager = StartRun();
    FinishLine& finish = LiveFinish(manager);
    GameObject& entrant = GameObject::Create("Entrant");
    entrant.GetTransform().SetPosition(FAR_AWAY);
    engine::Rigidbody& body = MakeMover(entrant, c.tag);

    Move(body, IN_FINISH);
    EXPECT_EQ(finish._IsTriggered, c.counts);
    EXPECT_EQ(manager.getGameStatus(), c.counts ? GameStatus::LevelFinished : GameStatus::GameRunning);
    EXPECT_EQ(finish.Animations->ActiveSelf(), c.counts);
}

INSTANTIATE_TEST_SUITE_P(Entrants, FinishLineEntrantTest, ::testing::ValuesIn(ENTRANTS),
                         [](const ::testing::TestParamInfo<EntrantCase>& info) { return info.param.name; });

}  // namespace
