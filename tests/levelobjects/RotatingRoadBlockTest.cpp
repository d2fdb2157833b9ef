// The see-saw road block of the real template on a real motor hinge: it rocks between the road on
// either side, reversing half a second after each strike, once however often the road is struck
// meanwhile, and only for objects tagged "Road".
#include "levelobjects/RotatingRoadBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using testsupport::hazards::Frames;
using testsupport::hazards::HazardTest;

class RotatingRoadBlockTest : public HazardTest {
protected:
    static RotatingRoadBlock& Block(GameObject& piece) {
        return *Below(piece, "Beam").GetComponent<RotatingRoadBlock>();
    }
    static engine::HingeJoint& Hinge(GameObject& piece) {
        return *Below(piece, "Beam").GetComponent<engine::HingeJoint>();
    }
};

struct SurfaceCase {
    const char* tag;
    bool reverses;
};

class RotatingRoadBlockSurfaceTest : public RotatingRoadBlockTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(RotatingRoadBlockSurfaceTest, TheBeamTurnsBackHalfASecondAfterStrikingTheRoad) {
    GameObject& road = Road(-10, 10);
    road.SetTag(GetParam().tag);
    GameObject& piece = Place("RotatingRoadBlock", {0, 0, 0});
    Step();
    engine::HingeJoint& hinge = Hinge(piece);
    const float speed = hinge.Motor().targetVelocity;
    ASSERT_GT(speed, 0.0f);

    std::vector<float> angles;
    int strikeFrame = -1;
    int reverseFrame = -1;
    for (int frame = 0; frame < Frames(6.0f); ++frame) {
        Step();
        angles.push_back(hinge.Angle());
        if (strikeFrame < 0 && Block(piece).isInversing) strikeFrame = frame;
        if (reverseFrame < 0 && hinge.Motor().targetVelocity < 0) reverseFrame = frame;
    }
    const auto [low, high] = std::minmax_element(angles.begin(), angles.end());
    if (!GetParam().reverses) {
        EXPECT_EQ(strikeFrame, -1);
        EXPECT_EQ(hinge.Motor().targetVelocity, speed) << "the motor keeps pressing the beam down";
        return;
    }
    ASSERT_GE(strikeFrame, 0) << "the beam never struck the road";
    ASSERT_GE(reverseFrame, 0);
    EXPECT_NEAR((reverseFrame - strikeFrame) * testsupport::hazards::STEP, RotatingRoadBlock::REVERSE_DELAY, 0.03f);
    EXPECT_FLOAT_EQ(hinge.Motor().force, 4000.0f) << "the force is kept";
    // The beam, 3.4 m long and 0.3 m thick on a hinge 0.6 m up, has an end's lower corner on the
    // road at 15.5 degrees (1.7 sin a + 0.15 cos a = 0.6), either way.
    EXPECT_NEAR(*high, 15.5f, 1.0f);
    EXPECT_NEAR(*low, -15.5f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, RotatingRoadBlockSurfaceTest,
                         ::testing::Values(SurfaceCase{"Road", true}, SurfaceCase{"road", false},
                                           SurfaceCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(RotatingRoadBlockTest, TwoStrikesWithinHalfASecondReverseOnce) {
    GameObject& road = Road(-10, 10);
    road.GetTransform().SetPosition({0, -20, 0});  // out of the beam's reach: strikes come from the test
    GameObject& piece = Place("RotatingRoadBlock", {0, 0, 0});
    Step();
    RotatingRoadBlock& block = Block(piece);
    const float speed = Hinge(piece).Motor().targetVelocity;
    engine::Collider& beam = *Below(piece, "Beam").GetComponent<engine::BoxCollider>();
    engine::Collider& surface = *road.GetComponent<engine::BoxCollider>();
    const engine::Collision strike(beam, surface, nullptr, {}, {}, {});
    block.OnCollisionEnter(strike);
    Seconds(0.2f);
    block.OnCollisionEnter(strike);
    Seconds(0.4f);
    EXPECT_EQ(Hinge(piece).Motor().targetVelocity, -speed) << "reversed once, not twice";
    EXPECT_FALSE(block.isInversing);
    block.OnCollisionEnter(strike);
    Seconds(0.6f);
    EXPECT_EQ(Hinge(piece).Motor().targetVelocity, speed) << "a later strike reverses again";
}

TEST_F(RotatingRoadBlockTest, ABeamWithoutItsBodySaysSoOnceAndStays) {
    errorsExpected = true;
    Road(-10, 10);
    GameObject& piece = Place("RotatingRoadBlock", {0, 0, 0}, 0.0f, [](GameObject& p) { Block(p).Rb = nullptr; });
    Seconds(3.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RotatingRoadBlock on 'Beam': Rb is not set"), 1u);
    EXPECT_FALSE(Block(piece).isInversing);
    EXPECT_GT(Hinge(piece).Motor().targetVelocity, 0.0f) << "never reversed";
}

}  // namespace
}  // namespace vexmoor
