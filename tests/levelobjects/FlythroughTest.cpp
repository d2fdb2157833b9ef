// The preview rig on the keyboard, fed keys through the engine's input system: steps per frame
// along the rig's own axes (turned in the tests), the longer steps of shift and alt, the shorter
// diagonal, the sun's turns and reset, and the field of view's keys.
#include "levelobjects/Flythrough.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "support/AmbientTestSupport.h"
#include "support/Near.h"

namespace vexmoor {
namespace {

using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;
using testsupport::Near;

class FlythroughTest : public testsupport::AmbientTest {
protected:
    // The template placed and turned 90 degrees about the vertical (its forward is then world +x).
    engine::GameObject& Rig(const std::function<void(engine::GameObject&)>& tune = {}) {
        engine::GameObject& rig = Place("PreviewCamera", {0, 2, 0}, 0.0f, tune);
        rig.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
        Step();
        return rig;
    }
    static engine::InputSystem& Keys() { return *engine::InputSystem::Current(); }
    static void Hold(std::initializer_list<KeyCode> keys, bool down = true) {
        for (KeyCode key : keys) Keys().PushKey(key, down);
    }
    static Flythrough& Fly(engine::GameObject& rig) { return *rig.GetComponent<Flythrough>(); }
    static engine::Camera& Lens(engine::GameObject& rig) { return *rig.GetComponent<engine::Camera>(); }
    static engine::Transform& Sun(engine::GameObject& rig) { return Below(rig, "Sun").GetTransform(); }
};

TEST_F(FlythroughTest, StartsAtTheDefaultViewWithTheCursorHiddenInTheWindow) {
    const Flythrough fresh;
    EXPECT_FLOAT_EQ(fresh.baseSpeed, 0.07f);
    EXPECT_FLOAT_EQ(fresh.runSpeed, 0.3f);
    EXPECT_FLOAT_EQ(fresh.dashSpeed, 2.0f);
    EXPECT_FLOAT_EQ(fresh.moveSpeed, 0.07f);

    engine::GameObject& rig = Rig([](engine::GameObject& copy) { copy.GetComponent<Flythrough>()->defaultFov = 42; });
    EXPECT_FLOAT_EQ(Lens(rig).fieldOfView, 42.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Confined);
    EXPECT_FALSE(engine::Cursor::Visible());
}

struct FlightCase {
    std::string name;
    std::vector<KeyCode> keys;
    Vector3 perFrame;  // in the rig's own axes (right, up, forward), metres
};

void PrintTo(const FlightCase& c, std::ostream* out) {
    *out << c.name;
}

class FlythroughFlightTest : public FlythroughTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlythroughFlightTest, FliesAlongItsOwnAxesAStepPerFrame) {
    const FlightCase& flight = GetParam();
    engine::GameObject& rig = Rig();
    engine::Transform& t = rig.GetTransform();
    const Vector3 start = t.Position();
    const Vector3 right = t.Right(), up = t.Up(), forward = t.Forward();
    ASSERT_TRUE(Near(forward, {1, 0, 0}, 1e-4f));
    for (KeyCode key : flight.keys) Keys().PushKey(key, true);
    const int frames = 10;
    Step(frames);
    const Vector3 moved = t.Position() - start;
    const Vector3 expected =
        (right * flight.perFrame.x + up * flight.perFrame.y + forward * flight.perFrame.z) * static_cast<float>(frames);
    EXPECT_TRUE(Near(moved, expected, 1e-4f));
    for (KeyCode key : flight.keys) Keys().PushKey(key, false);
    Step();
    const Vector3 resting = t.Position();
    Step(5);
    EXPECT_TRUE(Near(t.Position(), resting)) << "stops with the keys";
    EXPECT_FLOAT_EQ(Fly(rig).moveSpeed, 0.07f);
}

constexpr float DIAGONAL = 0.07f / 1.5f;
INSTANTIATE_TEST_SUITE_P(
    Keys, FlythroughFlightTest,
    ::testing::Values(
        FlightCase{"Forward", {KeyCode::W}, {0, 0, 0.07f}}, FlightCase{"Back", {KeyCode::S}, {0, 0, -0.07f}},
        FlightCase{"Right", {KeyCode::D}, {0.07f, 0, 0}},
        FlightCase{"LeftByArrow", {KeyCode::LeftArrow}, {-0.07f, 0, 0}},
        FlightCase{"Run", {KeyCode::W, KeyCode::LeftShift}, {0, 0, 0.3f}},
        FlightCase{"Dash", {KeyCode::W, KeyCode::LeftAlt}, {0, 0, 2.0f}},
        FlightCase{"ShiftWinsOverAlt", {KeyCode::W, KeyCode::LeftShift, KeyCode::LeftAlt}, {0, 0, 0.3f}},
        FlightCase{"Diagonal", {KeyCode::W, KeyCode::A}, {-DIAGONAL, 0, DIAGONAL}},
        FlightCase{"Up", {KeyCode::Space}, {0, 0.07f * 0.07f, 0}},
        FlightCase{"Down", {KeyCode::LeftControl}, {0, -0.07f * 0.06f, 0}},
        FlightCase{"RunUp", {KeyCode::Space, KeyCode::LeftShift}, {0, 0.3f * 0.07f, 0}},
        // Rising is not a diagonal: the step is only shortened for the two axes.
        FlightCase{"UpWhileDiagonal", {KeyCode::Space, KeyCode::W, KeyCode::D}, {DIAGONAL, 0.07f * 0.07f, DIAGONAL}}),
    [](const ::testing::TestParamInfo<FlightCase>& info) { return info.param.name; });

TEST_F(FlythroughTest, TurnsTheSunAboutTheWorldAxesAndPutsItBack) {
    engine::GameObject& rig = Rig();
    engine::Transform& sun = Sun(rig);
    const Quaternion start = sun.Rotation();
    struct Turn {
        KeyCode key;
        Vector3 axis;  // world
        float degrees;
    };
    const std::vector<Turn> turns{{KeyCode::E, {0, 1, 0}, 0.1f},
                                  {KeyCode::Q, {0, 1, 0}, -0.1f},
                                  {KeyCode::X, {1, 0, 0}, 0.1f},
                                  {KeyCode::Z, {1, 0, 0}, -0.1f}};
    for (const Turn& turn : turns) {
        sun.SetRotation(start);
        Hold({turn.key});
        Step(20);
        Hold({turn.key}, false);
        Step();
        const Quaternion expected = Quaternion::AngleAxis(turn.degrees * 20, turn.axis) * start;
        EXPECT_LT(Quaternion::Angle(sun.Rotation(), expected), 0.02f) << engine::KeyCodeName(turn.key);
        EXPECT_NEAR(Quaternion::Angle(sun.Rotation(), start), 2.0f, 0.02f) << engine::KeyCodeName(turn.key);
    }
    Hold({KeyCode::T});
    Step();
    Hold({KeyCode::T}, false);
    const Flythrough& fly = Fly(rig);
    EXPECT_LT(Quaternion::Angle(sun.Rotation(), Quaternion::Euler(fly.sunX, fly.sunY, fly.sunZ)), 0.01f);
}

TEST_F(FlythroughTest, ResetsTheSunOnlyOnThePressOfT) {
    engine::GameObject& rig = Rig([](engine::GameObject& copy) {
        Flythrough& fly = *copy.GetComponent<Flythrough>();
        fly.sunX = 10;
        fly.sunY = 20;
        fly.sunZ = 30;
    });
    engine::Transform& sun = Sun(rig);
    Hold({KeyCode::T});
    Step();
    EXPECT_LT(Quaternion::Angle(sun.Rotation(), Quaternion::Euler(10, 20, 30)), 0.01f);
    sun.SetRotation(Quaternion::Identity());
    Step(3);  // still held: no new press
    EXPECT_LT(Quaternion::Angle(sun.Rotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(FlythroughTest, NarrowsWidensAndResetsTheView) {
    engine::GameObject& rig = Rig();
    engine::Camera& lens = Lens(rig);
    const float fov = Fly(rig).defaultFov;
    Hold({KeyCode::V});
    Step(10);
    Hold({KeyCode::V}, false);
    Step();
    EXPECT_NEAR(lens.fieldOfView, fov - 3.0f, 1e-3f);
    Hold({KeyCode::B});
    Step(30);
    Hold({KeyCode::B}, false);
    Step();
    EXPECT_NEAR(lens.fieldOfView, fov + 6.0f, 1e-3f);
    Hold({KeyCode::N});
    Step();
    EXPECT_FLOAT_EQ(lens.fieldOfView, fov);
}

TEST_F(FlythroughTest, WithoutItsCameraOrSunItSaysSoOnceAndStaysPut) {
    errorsExpected = true;
    for (const char* missing : {"mycamera", "sun"}) {
        const std::size_t before = log.Count(engine::LogLevel::Error, "");
        engine::GameObject& rig = Rig([&](engine::GameObject& copy) {
            Flythrough& fly = *copy.GetComponent<Flythrough>();
            if (std::string(missing) == "mycamera") {
                fly.mycamera = nullptr;
            } else {
                fly.sun = nullptr;
            }
        });
        const Vector3 start = rig.GetTransform().Position();
        Hold({KeyCode::W, KeyCode::E, KeyCode::V});
        Step(5);
        Hold({KeyCode::W, KeyCode::E, KeyCode::V}, false);
        Step();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), before + 1) << missing;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, missing), 1u) << missing;
        EXPECT_TRUE(Near(rig.GetTransform().Position(), start)) << missing;
        engine::GameObject::Destroy(rig);
        Step();
    }
}

}  // namespace
}  // namespace vexmoor
