#include "core/Timer.h"

#include <gtest/gtest.h>

#include "core/MyGameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/RegistrationTestSupport.h"
#include "support/TimeControlTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Time;

TEST(TimerFormat, WholeFramesPerSecond) {
    struct Case {
        float frameSeconds;
        const char* text;
    };
    for (const Case& c :
         {Case{1.0f / 60.0f, "60FPS"}, Case{0.016667f, "60FPS"}, Case{0.0167f, "60FPS"}, Case{1.0f / 30.0f, "30FPS"},
          Case{0.02f, "50FPS"}, Case{1.0f / 120.0f, "120FPS"}, Case{0.3f, "3FPS"}}) {
        EXPECT_EQ(Timer::Format(c.frameSeconds), c.text) << c.frameSeconds;
    }
}

class TimerTest : public testsupport::timecontrol::TimeControlTest {};

// The counter reads the scaled length of the frame that just ran, during a run as before it.
TEST_F(TimerTest, ShowsTheFrameRateEveryFrame) {
    MyGameManager& manager = MakeLevelManager();
    GameObject& fps = TextOn("Fps");
    fps.AddComponent<Timer>();

    manager._LevelTime = 12.5f;
    engine_->RunFrame();
    EXPECT_EQ(Shown(fps), "60FPS");

    manager.SetGameRunning();
    engine_->RunFrames(11);
    engine_->RunFrameWithDelta(1.0 / 30.0);
    EXPECT_EQ(Shown(fps), "30FPS");
    Time::SetTimeScale(0.5f);  // the counter reads scaled frames
    engine_->RunFrame();
    EXPECT_EQ(Shown(fps), "120FPS");
    Time::SetTimeScale(0.0f);  // a paused frame has no rate: the last reading stays
    engine_->RunFrames(3);
    EXPECT_EQ(Shown(fps), "120FPS");
}

TEST(TimerRegistration, ScenesCanAttachIt) {
    testsupport::ExpectSceneComponent("Timer", {}, {});
}

}  // namespace
}  // namespace vexmoor
