#include "ui/StartGameButton.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

struct StartOrder {
    std::string name;
    bool pressFirst;  // the player presses start during the camera intro
    friend void PrintTo(const StartOrder& o, std::ostream* os) { *os << o.name; }
};

class StartGameButtonTest : public hudtest::HudTest, public ::testing::WithParamInterface<StartOrder> {
protected:
    void SetUp() override {
        hudtest::HudTest::SetUp();
        MakeRun();
        BuildHud();
        RecordEvents();
        PublishSpawnPoint();
    }

    // The first of the two halves of the handshake, twice (a double tap, a second intro end).
    void FirstHalf() {
        if (GetParam().pressFirst) {
            hud_.start->StartGame();
            hud_.start->StartGame();
        } else {
            CameraArrives();
            hud_.start->CameraAnimated();
        }
    }
    void SecondHalf() {
        if (GetParam().pressFirst) {
            CameraArrives();
        } else {
            hud_.start->StartGame();
        }
    }
};

TEST_P(StartGameButtonTest, TheRunStartsOnceWhenBothThePressAndTheIntroEndHaveHappened) {
    // The first run, then the run after a restart: each needs both halves again.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        FirstHalf();
        engine_->RunFrames(2);
        EXPECT_EQ(HeardCount("GameStart"), run - 1);
        EXPECT_NE(manager_->getGameStatus(), GameStatus::GameRunning);
        EXPECT_TRUE(hud_.overlay->ActiveSelf());

        SecondHalf();
        EXPECT_EQ(HeardCount("GameStart"), run) << "at once, on the second half";
        EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameRunning);
        EXPECT_FALSE(hud_.overlay->ActiveSelf());
        EXPECT_FALSE(hud_.start->IsButtonPressed);
        EXPECT_FALSE(hud_.start->IsCameraAnimated);
        engine_->RunFrames(2);
        EXPECT_EQ(HeardCount("GameStart"), run);

        Lose();
        hud_.ui->RestartLevelButton();
        PublishSpawnPoint();
        ASSERT_EQ(manager_->getGameStatus(), GameStatus::GameSpawning);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, StartGameButtonTest,
                         ::testing::Values(StartOrder{"PressDuringTheIntro", true},
                                           StartOrder{"PressAfterTheIntro", false}),
                         [](const ::testing::TestParamInfo<StartOrder>& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
