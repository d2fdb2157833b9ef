#include "core/LevelTime.h"

#include <gtest/gtest.h>

#include "core/MyGameManager.h"
#include "engine/scene/GameObject.h"
#include "support/RegistrationTestSupport.h"
#include "support/TimeControlTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;

TEST(LevelTimeFormat, TwoDecimalsAndUnit) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{12.5f, "12.50s"}, Case{0.0f, "0.00s"}, Case{3.14159f, "3.14s"}, Case{59.999f, "60.00s"},
                          Case{100.0f, "100.00s"}, Case{1234.567f, "1234.57s"},
                          // exactly halfway between two hundredths: away from zero
                          Case{0.125f, "0.13s"}, Case{12.375f, "12.38s"}}) {
        EXPECT_EQ(LevelTime::Format(c.seconds), c.text) << c.seconds;
    }
}

class LevelTimeTest : public testsupport::timecontrol::TimeControlTest {};

TEST_F(LevelTimeTest, ShowsTheRunsTimeEveryFrame) {
    MyGameManager& manager = MakeLevelManager();
    GameObject& levelTime = TextOn("LevelTime");
    levelTime.AddComponent<LevelTime>();

    manager._LevelTime = 12.5f;
    engine_->RunFrame();
    EXPECT_EQ(Shown(levelTime), "12.50s");

    manager.SetGameRunning();
    engine_->RunFrames(10);
    const float levelTimeBefore = manager.GetLevelTime();  // the text shows it in the next frame
    engine_->RunFrame();
    EXPECT_GT(levelTimeBefore, 12.5f);
    EXPECT_EQ(Shown(levelTime), LevelTime::Format(levelTimeBefore));
}

TEST(LevelTimeRegistration, ScenesCanAttachIt) {
    testsupport::ExpectSceneComponent("LevelTime", {}, {});
}

}  // namespace
}  // namespace vexmoor
