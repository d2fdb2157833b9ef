#include "ui/NextLevelButtonCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

class NextLevelButtonCounterTest : public testsupport::LevelTest {
protected:
    // The countdown as the payout panel holds it: hidden until the panel shows it.
    NextLevelButtonCounter& MakeCounter() {
        engine::GameObject& object = engine::GameObject::Create("Counter");
        object.SetActive(false);
        text = &object.AddComponent<engine::Text>();
        text->text = "authored";
        NextLevelButtonCounter& counter = object.AddComponent<NextLevelButtonCounter>();
        counter.counterText = text;
        return counter;
    }

    // Runs frames until `seconds` of game time have passed since `start`.
    void RunUntil(double start, double seconds) {
        while (engine::Time::GameTimeAsDouble() - start < seconds - 1e-6) engine_->RunFrame();
    }

    engine::Text* text = nullptr;
};

TEST_F(NextLevelButtonCounterTest, ReadsThreeTwoOneAndGoesAwayTwoPointNineSecondsAfterItAppeared) {
    struct Moment {
        double seconds;
        const char* shown;  // nullptr: gone
    };
    // Away from the changes at 0.9, 1.9 and 2.9 s by more than a frame.
    const std::vector<Moment> moments = {
        {0.0, "3"}, {0.85, "3"}, {0.95, "2"}, {1.5, "2"}, {1.85, "2"}, {1.95, "1"}, {2.85, "1"}, {2.95, nullptr},
    };
    NextLevelButtonCounter& counter = MakeCounter();
    counter.Owner().SetActive(true);
    const double start = engine::Time::GameTimeAsDouble();
    for (const Moment& m : moments) {
        RunUntil(start, m.seconds);
        SCOPED_TRACE(m.seconds);
        if (m.shown == nullptr) {
            EXPECT_FALSE(counter.Owner().ActiveSelf());
        } else {
            EXPECT_TRUE(counter.Owner().ActiveSelf());
            EXPECT_EQ(text->text, m.shown);
        }
    }
}

// The countdown sits on the level-complete panel, over a game the finish has stopped.
TEST_F(NextLevelButtonCounterTest, CountsOnRealTimeWhileTheGameIsStopped) {
    for (float scale : {0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        NextLevelButtonCounter& counter = MakeCounter();
        engine::Time::SetTimeScale(scale);
        counter.Owner().SetActive(true);
        engine_->RunFrames(57);  // 0.95 s
        EXPECT_EQ(text->text, "2");
        engine_->RunFrames(2 * 60);
        EXPECT_FALSE(counter.Owner().ActiveSelf());
        engine::GameObject::Destroy(counter.Owner());
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(NextLevelButtonCounterTest, ShowingItAgainStartsOverFromThree) {
    NextLevelButtonCounter& counter = MakeCounter();
    counter.Owner().SetActive(true);
    engine_->RunFrames(120);
    ASSERT_EQ(text->text, "1");
    counter.Owner().SetActive(false);
    counter.Owner().SetActive(true);
    EXPECT_EQ(text->text, "3");
    EXPECT_FLOAT_EQ(counter.counter, NextLevelButtonCounter::START_SECONDS);
    engine_->RunFrames(60);
    EXPECT_EQ(text->text, "2");
}

}  // namespace
}  // namespace vexmoor
