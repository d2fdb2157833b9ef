// RotationAnimation on the real spinners: degrees per second of game time about the object's own
// local y axis, the same at any frame rate, a direction of 0 taken as 1, and each turning prop
// turning in the picture's plane (or round its circle) as placed.
#include "levelobjects/RotationAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "support/AmbientTestSupport.h"
#include "support/Near.h"

namespace vexmoor {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testsupport::Near;

class RotationAnimationTest : public testsupport::AmbientTest {};

struct SpinCase {
    std::string name;
    int speed, direction;
    double frameSeconds;
    float expectedDegrees;  // after one second, about the hub's own y
};

void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << c.name;
}

class RotationAnimationSpinTest : public RotationAnimationTest, public ::testing::WithParamInterface<SpinCase> {};

// The windmill's hub faces the view, so its own y axis is the world's z: a turn about the world y
// (or a turn about the hub's axis of the wrong sign) shows in the hub's placement.
TEST_P(RotationAnimationSpinTest, TurnsAboutItsOwnYAtItsSpeedWhateverTheFrameRate) {
    const SpinCase& spin = GetParam();
    engine::GameObject& mill = Place("Windmill", {0, 0, 0}, 25.0f, [&](engine::GameObject& copy) {
        RotationAnimation& spinner = On<RotationAnimation>(copy, "Tower/Hub");
        spinner.rotationSpeed = spin.speed;
        spinner.direction = spin.direction;
    });
    engine::Transform& hub = Below(mill, "Tower/Hub").GetTransform();
    const Quaternion start = hub.Rotation();
    const Vector3 axis = hub.Up();
    const int frames = static_cast<int>(std::lround(1.0 / spin.frameSeconds));
    RunFramesOf(frames, spin.frameSeconds);

    const Quaternion expected = start * Quaternion::AngleAxis(spin.expectedDegrees, Vector3::Up());
    EXPECT_LT(Quaternion::Angle(hub.Rotation(), expected), 0.05f)
        << "turned " << Quaternion::Angle(hub.Rotation(), start) << " degrees";
    EXPECT_TRUE(Near(hub.Up(), axis, 1e-4f)) << "the axis itself stays put";
    const RotationAnimation& spinner = On<RotationAnimation>(mill, "Tower/Hub");
    EXPECT_NEAR(spinner.rotation, spin.expectedDegrees * static_cast<float>(spin.frameSeconds), 1e-3f)
        << "degrees of the last frame";
}

INSTANTIATE_TEST_SUITE_P(Speeds, RotationAnimationSpinTest,
                         ::testing::Values(SpinCase{"BackwardsAt50Fps", 90, -1, 0.02, -90.0f},
                                           SpinCase{"BackwardsAt200Fps", 90, -1, 0.005, -90.0f},
                                           SpinCase{"ForwardsAt25Fps", 60, 1, 0.04, 60.0f},
                                           SpinCase{"DirectionZeroIsOne", 45, 0, 0.02, 45.0f},
                                           SpinCase{"DoubleDirection", 30, 2, 0.02, 60.0f}),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return info.param.name; });

TEST_F(RotationAnimationTest, ADirectionOfZeroBecomesOneOnTheFirstFrame) {
    engine::GameObject& fan = Place("VentFan", {0, 2, 0}, 0.0f, [](engine::GameObject& copy) {
        On<RotationAnimation>(copy, "Unit/Blades").direction = 0;
    });
    Step();
    EXPECT_EQ(On<RotationAnimation>(fan, "Unit/Blades").direction, 1);
}

TEST_F(RotationAnimationTest, StandsStillWhileGameTimeIsStopped) {
    engine::GameObject& fan = Place("VentFan", {0, 2, 0});
    engine::Transform& blades = Below(fan, "Unit/Blades").GetTransform();
    Step(3);
    const Quaternion before = blades.Rotation();
    engine::Time::SetTimeScale(0.0f);
    Step(10);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_LT(Quaternion::Angle(blades.Rotation(), before), 1e-3f);
}

// As placed: the sails, blades and lamp turn in the picture's plane (depth kept), the gulls fly
// round their circle (height kept); nothing turns about anything else.
TEST_F(RotationAnimationTest, EveryTurningPropTurnsAsPlaced) {
    struct Prop {
        std::string name, spinner, rider;  // rider: a part carried round by the spinner
        bool inThePicture;                 // turns in the x-y plane (else about the vertical)
        float along = 0.0f;                // metres out along the rider's own x: the point watched
    };
    const std::vector<Prop> props{{"Windmill", "Tower/Hub", "Tower/Hub/Sail1", true},
                                  {"VentFan", "Unit/Blades", "Unit/Blades/Blade0", true, 0.5f},
                                  {"Beacon", "Unit/Reflector", "Unit/Reflector/Light", false},
                                  {"Gulls", "Flight/Circle", "Flight/Circle/Gull0", false},
                                  {"Pigeons", "Flight/Circle", "Flight/Circle/Gull0", false},
                                  {"Gears", "Wall/BigGear", "Wall/BigGear/Wheel", true, 0.9f},
                                  {"Gears", "Wall/SmallGear", "Wall/SmallGear/Wheel", true, 0.5f}};
    float x = 0.0f;
    for (const Prop& prop : props) {
        engine::GameObject& piece = Place(prop.name, {x += 20.0f, 3, 0});
        engine::Transform& spinner = Below(piece, prop.spinner).GetTransform();
        engine::Transform& rider = Below(piece, prop.rider).GetTransform();
        Step();
        const Vector3 centre = spinner.Position();
        const auto watched = [&] { return rider.Position() + rider.Right() * prop.along - centre; };
        const Vector3 before = watched();
        Step(testsupport::PieceFrames(0.3f));
        const Vector3 after = watched();
        EXPECT_GT(Vector3::Distance(before, after), 0.01f) << prop.name << " did not turn";
        if (prop.inThePicture) {
            EXPECT_NEAR(after.z, before.z, 1e-3f) << prop.name << " left the picture's plane";
            EXPECT_TRUE(Near(spinner.Up(), {0, 0, 1}, 1e-3f) || Near(spinner.Up(), {0, 0, -1}, 1e-3f)) << prop.name;
        } else {
            EXPECT_NEAR(after.y, before.y, 1e-3f) << prop.name << " tilted";
        }
        EXPECT_NEAR(after.Magnitude(), before.Magnitude(), 1e-3f) << prop.name;
    }
}

// The two wheels of the gears stay in mesh: they turn opposite ways, their speeds in the ratio of
// their teeth (14 : 9, to within the whole degrees a speed is given in).
TEST_F(RotationAnimationTest, TheGearsTurnInMesh) {
    engine::GameObject& gears = Place("Gears", {0, 3, 0});
    const RotationAnimation& big = On<RotationAnimation>(gears, "Wall/BigGear");
    const RotationAnimation& small = On<RotationAnimation>(gears, "Wall/SmallGear");
    Step();
    EXPECT_LT(big.rotation * small.rotation, 0.0f) << "opposite ways";
    EXPECT_NEAR(std::fabs(small.rotation / big.rotation), 14.0f / 9.0f, 0.03f);
}

}  // namespace
}  // namespace vexmoor
