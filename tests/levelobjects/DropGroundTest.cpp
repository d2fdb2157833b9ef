// The real dropping slab: it holds while nothing touches it (laid in its gap between two floors),
// lets go 0.2 s after the first contact and falls with what stood on it; later contacts change
// nothing.
#include "levelobjects/DropGround.h"

#include <gtest/gtest.h>

#include "support/Near.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::platforms::Frames;
using testsupport::platforms::STEP;

constexpr float SLAB = 3.0f;  // the template's look, along x

class DropGroundTest : public testsupport::platforms::PlatformTest {
protected:
    // Floors ending either side of a 3 m gap at x 0, with the slab laid in it.
    engine::GameObject& SlabInItsGap() {
        Ground(-20.0f, -SLAB / 2, 0.0f, "FloorBefore");
        Ground(SLAB / 2, 20.0f, 0.0f, "FloorAfter");
        return Place("DropGround", {0, 0, 0});
    }
    static engine::Rigidbody& Body(engine::GameObject& piece) { return *piece.GetComponent<engine::Rigidbody>(); }
};

TEST_F(DropGroundTest, HoldsUntilTouchedAndLetsGoTwoTenthsOfASecondLater) {
    engine::GameObject& piece = SlabInItsGap();
    Step(Frames(3.0f));
    EXPECT_TRUE(testsupport::Near(piece.GetTransform().Position(), {0, 0, 0}, 1e-5f))
        << "the floors beside it do not touch it";
    EXPECT_EQ(Body(piece).Constraints(), engine::FREEZE_ALL);

    engine::Rigidbody& barrel = Barrel({0.3f, 0.5f + 0.01f, 0});
    ASSERT_TRUE(StepUntil([&] { return piece.GetComponent<DropGround>()->IsInvoking("Release"); }, 10));
    // Due 0.2 s after the contact that scheduled it.
    Step(Frames(DropGround::RELEASE_DELAY) - 1);
    EXPECT_EQ(Body(piece).Constraints(), engine::FREEZE_ALL) << "not yet";
    Step(1);
    EXPECT_EQ(Body(piece).Constraints(), engine::FREEZE_NONE);
    Step(Frames(1.0f));
    EXPECT_LT(piece.GetTransform().Position().y, -3.0f) << "it falls";
    EXPECT_LT(barrel.Position().y, -2.0f) << "and the barrel with it";
}

TEST_F(DropGroundTest, ReleaseLetsItGoAtOnceAndStaysLoose) {
    engine::GameObject& piece = SlabInItsGap();
    Step();
    ASSERT_TRUE(piece.GetComponent<DropGround>()->CallMethod("Release"));
    EXPECT_EQ(Body(piece).Constraints(), engine::FREEZE_NONE);
    Step(Frames(0.5f));
    EXPECT_LT(Body(piece).Velocity().y, -3.0f);
    // Every later contact schedules another release, which finds it loose already.
    EXPECT_EQ(Body(piece).Constraints(), engine::FREEZE_NONE);
}

}  // namespace
}  // namespace vexmoor
