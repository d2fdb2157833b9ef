// The saw of the real template: its slide crosses the course along the piece's z and back, its
// blade spins by `add` every `time`, the kinematic slide shoves what stands in its way, and the
// blade hurts the rider it meets through the contact rule.
#include "levelobjects/SawBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::Frames;
using testsupport::hazards::HazardTest;

class SawBehaviourTest : public HazardTest {
protected:
    static GameObject& Slide(GameObject& saw) { return Below(saw, "Rail/Slide"); }
    static SawBehaviour& Saw(GameObject& saw) { return *Slide(saw).GetComponent<SawBehaviour>(); }
};

struct TravelCase {
    const char* name;
    float positionZ;
    float timeToMove;
};

class SawBehaviourTravelTest : public SawBehaviourTest, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(SawBehaviourTravelTest, TheSlideGoesToPositionZAndBackForEver) {
    const TravelCase& c = GetParam();
    GameObject& saw = Place("Saw", {5, 0, 0}, 0.0f, [&](GameObject& s) {
        Saw(s).positionZ = c.positionZ;
        Saw(s).TimeToMove = c.timeToMove;
    });
    Step();
    const Vector3 rest = Slide(saw).GetTransform().Position();
    // A kinematic body lands where its tween was a frame ago, one step after the move is asked.
    const float lag = 2.5f * testsupport::hazards::STEP * std::abs(c.positionZ) / c.timeToMove;
    const struct {
        float share;  // of TimeToMove
        float along;  // of positionZ
    } path[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {3.0f, 1.0f}};
    int done = 0;
    for (const auto& point : path) {
        const int frames = Frames(point.share * c.timeToMove);
        Step(frames - done);
        done = frames;
        EXPECT_NEAR(Slide(saw).GetTransform().LocalPosition().z, point.along * c.positionZ, lag)
            << point.share << " of a travel";
        EXPECT_NEAR(
            Vector3::Distance(Slide(saw).GetTransform().Position(), rest + Vector3{0, 0, point.along * c.positionZ}),
            0.0f, lag);
    }
}

INSTANTIATE_TEST_SUITE_P(Travels, SawBehaviourTravelTest,
                         ::testing::Values(TravelCase{"Template", -3.2f, 1.5f},
                                           TravelCase{"ShortAndQuick", 2.0f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SawBehaviourTest, TheBladeTurnsAddDegreesEveryPeriod) {
    GameObject& saw = Place("Saw", {0, 0, 0}, 0.0f, [](GameObject& s) {
        Saw(s).add = 360.0f;
        Saw(s).time = 0.4f;
    });
    GameObject& blade = Below(saw, "Rail/Slide/Blade");
    Step();
    const engine::Quaternion start = blade.GetTransform().LocalRotation();
    Seconds(0.1f);
    EXPECT_NEAR(engine::Quaternion::Angle(start, blade.GetTransform().LocalRotation()), 90.0f, 6.0f);
    Seconds(0.1f);
    EXPECT_NEAR(engine::Quaternion::Angle(start, blade.GetTransform().LocalRotation()), 180.0f, 6.0f);
    const Vector3 axisNow = blade.GetTransform().LocalRotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(axisNow.z, 1.0f, 1e-4f) << "about the blade's own z";
}

TEST_F(SawBehaviourTest, TheSlideShovesWhatStandsInItsWay) {
    Place("Saw", {0, 0, 0});
    // A ball floating at the hub's height, 1 m along the blade's way (it starts at z = 1.6).
    engine::Rigidbody& ball = TestBarrel({0, 1.3f, 0.6f}, "Untagged");
    ball.SetConstraints(engine::FREEZE_POSITION_X | engine::FREEZE_POSITION_Y);
    ball.SetUseGravity(false);
    Seconds(1.2f);
    EXPECT_LT(ball.Position().z, -0.5f) << "carried along, not passed through";
    EXPECT_LT(ball.Velocity().z, -0.5f);
}

struct RiderCase {
    const char* name;
    float riderX;  // from the saw's anchor
    bool hurt;
};

class SawBehaviourRiderTest : public SawBehaviourTest, public ::testing::WithParamInterface<RiderCase> {};

TEST_P(SawBehaviourRiderTest, TheBladeHurtsTheRiderItMeets) {
    Road(-20, 20);
    Run({GetParam().riderX, 0.5f, 0.0f}, true);
    Place("Saw", {0, 0, 0});
    Seconds(1.2f);  // the blade crosses the rider's plane at 0.75 s
    if (GetParam().hurt)
        EXPECT_GT(Damage(), 0.0f);
    else
        EXPECT_EQ(Damage(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Riders, SawBehaviourRiderTest,
                         ::testing::Values(RiderCase{"InItsWay", 0.0f, true}, RiderCase{"Beside", 3.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SawBehaviourTest, ASawWithoutABladeSaysSoOnceAndStaysPut) {
    errorsExpected = true;
    GameObject& saw = Place("Saw", {0, 0, 0}, 0.0f, [](GameObject& s) {
        GameObject& blade = Below(s, "Rail/Slide/Blade");
        blade.GetTransform().SetParent(nullptr);
        Below(s, "Rail/Slide/Hub").GetTransform().SetParent(nullptr);
        Below(s, "Rail/Slide/Hanger").GetTransform().SetParent(nullptr);
    });
    Seconds(1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SawBehaviour on 'Slide': the blade (a first child) is not set"), 1u);
    EXPECT_EQ(Slide(saw).GetTransform().LocalPosition().z, 0.0f);
}

}  // namespace
}  // namespace vexmoor
