// The real riser: still for two seconds from its first frame, then climbing at 1 m/s of game time
// for good, lifting what stands on it.
#include "levelobjects/MoveUp.h"

#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using testsupport::platforms::Frames;

class MoveUpTest : public testsupport::platforms::PlatformTest {};

TEST_F(MoveUpTest, WaitsTwoSecondsThenClimbsAMetreASecondLiftingWhatStandsOnIt) {
    engine::GameObject& piece = Place("MoveUp", {0, 1, 0});
    engine::Rigidbody& crate = Crate({0, 1.3f, 0}, {0.6f, 0.6f, 0.6f}, 10.0f);
    struct Moment {
        float seconds;
        float height;
    };
    const Moment moments[] = {{1.0f, 1.0f}, {1.9f, 1.0f}, {3.0f, 2.0f}, {5.0f, 4.0f}, {8.0f, 7.0f}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        Step(Frames(m.seconds - now));
        now = m.seconds;
        EXPECT_NEAR(piece.GetTransform().Position().y, m.height, 0.05f) << "at " << m.seconds << " s";
        EXPECT_NEAR(crate.Position().y, m.height + 0.3f, 0.06f) << "the crate rides it, at " << m.seconds << " s";
    }
}

TEST_F(MoveUpTest, ClimbsByGameTime) {
    engine::GameObject& piece = Place("MoveUp", {0, 0, 0});
    Step(Frames(3.0f));
    const float at = piece.GetTransform().Position().y;
    engine::Time::SetTimeScale(0.5f);
    Step(Frames(2.0f));
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(piece.GetTransform().Position().y - at, 1.0f, 0.05f) << "2 s at half speed is 1 s of climb";
}

}  // namespace
}  // namespace vexmoor
