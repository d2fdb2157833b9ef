#include "core/testTime.h"

#include <gtest/gtest.h>

#include "core/MyGameManager.h"
#include "engine/scene/GameObject.h"
#include "support/RegistrationTestSupport.h"
#include "support/TimeControlTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;

TEST(TestTimeFormat, ShortestRoundTripText) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{12.5f, "12.5"}, Case{0.0f, "0"}, Case{100.0f, "100"}, Case{12.34f, "12.34"},
                          Case{1.0f / 60.0f, "0.016666668"}}) {
        EXPECT_EQ(testTime::Format(c.seconds), c.text) << c.seconds;
    }
}

class testTimeTest : public testsupport::timecontrol::TimeControlTest {};

TEST_F(testTimeTest, ShowsTheRunsRawTimeEveryFrame) {
    MyGameManager& manager = MakeLevelManager();
    GameObject& rawTime = TextOn("TestTime");
    rawTime.AddComponent<testTime>();

    manager._LevelTime = 12.5f;
    engine_->RunFrame();
    EXPECT_EQ(Shown(rawTime), "12.5");

    manager.SetGameRunning();
    engine_->RunFrames(10);
    const float levelTimeBefore = manager.GetLevelTime();  // the text shows it in the next frame
    engine_->RunFrame();
    EXPECT_GT(levelTimeBefore, 12.5f);
    EXPECT_EQ(Shown(rawTime), testTime::Format(levelTimeBefore));
}

TEST(testTimeRegistration, ScenesCanAttachIt) {
    testsupport::ExpectSceneComponent("testTime", {}, {});
}

}  // namespace
}  // namespace vexmoor
