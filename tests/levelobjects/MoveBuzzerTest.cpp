// The buzzer of the real template bobs on the world vertical: its first-frame position plus
// sin(game time) * factor, through the physics as a kinematic body.
#include "levelobjects/MoveBuzzer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::HazardTest;

class MoveBuzzerTest : public HazardTest, public ::testing::WithParamInterface<int> {};

TEST_P(MoveBuzzerTest, TheBuzzerBobsFactorUnitsOnTheWorldVertical) {
    const Vector3 at{3, 1.8f, 0};
    GameObject& piece =
        Place("MoveBuzzer", at, 30.0f, [](GameObject& p) { p.GetComponent<MoveBuzzer>()->factor = GetParam(); });
    Step();
    EXPECT_EQ(piece.GetComponent<MoveBuzzer>()->startingPos, at);
    float highest = -100.0f;
    float lowest = 100.0f;
    for (int frame = 0; frame < 400; ++frame) {
        // The move asked for in a frame lands at the next step: read the aim before stepping on.
        const float aim = at.y + std::sin(engine::Time::GameTime()) * static_cast<float>(GetParam());
        Step();
        const Vector3 now = piece.GetTransform().Position();
        EXPECT_NEAR(now.y, aim, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(now.x, at.x, 1e-4f);
        highest = std::max(highest, now.y);
        lowest = std::min(lowest, now.y);
    }
    EXPECT_NEAR(highest - at.y, GetParam(), 0.01f);
    EXPECT_NEAR(at.y - lowest, GetParam(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Factors, MoveBuzzerTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace vexmoor
