// The factory hum: started on the first frame, its pitch moved by 0.01 on every 20th frame,
// sweeping up past 2, then down past 1, and up again.
#include "levelobjects/FactorySounds.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

class FactorySoundsTest : public testsupport::SoundTest {};

TEST_F(FactorySoundsTest, TheHumWandersBetweenPitchOneAndTwoOneSweepEveryTwoThousandFrames) {
    engine::GameObject& hall = engine::GameObject::Create("Hall");
    hall.SetActive(false);
    engine::AudioSource& source = Source(hall, 4.0f, true);
    FactorySounds& hum = hall.AddComponent<FactorySounds>();
    hum.AS = &source;
    hall.SetActive(true);

    Step(19);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.pitch, 1.0f);
    Step();
    EXPECT_NEAR(source.pitch, 1.01f, 1e-4f) << "the 20th frame";

    // Up: 101 steps take it past 2 (the 2020th frame), where it turns.
    Step(2000);
    EXPECT_NEAR(source.pitch, 2.01f, 1e-3f);
    EXPECT_FALSE(hum.MovingUp);
    float low = source.pitch;
    float high = source.pitch;
    for (int i = 0; i < 2100; ++i) {
        Step();
        low = std::min(low, source.pitch);
        high = std::max(high, source.pitch);
    }
    EXPECT_NEAR(low, 0.99f, 1e-3f) << "down past 1, then it turns";
    EXPECT_NEAR(high, 2.01f, 1e-3f);
    EXPECT_TRUE(hum.MovingUp);
}

}  // namespace
}  // namespace vexmoor
