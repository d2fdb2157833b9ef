// The timed spiked wall of the real template: it sinks one unit along the piece's own down and
// rises again, Speed seconds each way without a pause, restarting its sound at each move; as a
// kinematic body it lifts what stands on it; a wall not set is reported once.
#include "levelobjects/OpenWallAuto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::HazardTest;

class OpenWallAutoTest : public HazardTest {
protected:
    static GameObject& Wall(GameObject& piece) { return Below(piece, "Wall"); }
    static float Height(GameObject& piece) { return Wall(piece).GetTransform().LocalPosition().y; }
};

struct TurnCase {
    const char* name;
    float degrees;  // the piece's turn about the view axis
    float speed;
};

class OpenWallAutoCycleTest : public OpenWallAutoTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(OpenWallAutoCycleTest, TheWallSinksAndRisesAlongThePiecesOwnDown) {
    const TurnCase& c = GetParam();
    const Vector3 at{3, 1, 0};
    GameObject& piece =
        Place("OpenWallAuto", at, c.degrees, [&](GameObject& p) { p.GetComponent<OpenWallAuto>()->Speed = c.speed; });
    engine::AudioSource& sound = *piece.GetComponent<engine::AudioSource>();
    Step();  // the first frame: the first sink starts
    const int firstPlays = sound.PlayCount();
    EXPECT_EQ(firstPlays, 1);
    const Vector3 down = engine::Quaternion::Euler(0, 0, c.degrees) * Vector3{0, -1, 0};
    const struct {
        float at;      // seconds after the start
        float height;  // local
    } timeline[] = {{0.5f, -0.5f}, {1.0f, -1.0f}, {1.5f, -0.5f}, {2.0f, 0.0f}, {2.5f, -0.5f}, {3.0f, -1.0f}};
    float now = 0.0f;
    for (const auto& point : timeline) {
        Step(testsupport::hazards::Frames(point.at * c.speed) - testsupport::hazards::Frames(now * c.speed));
        now = point.at;
        EXPECT_NEAR(Height(piece), point.height, 0.05f) << "at " << point.at * c.speed << " s";
        const Vector3 world = Wall(piece).GetTransform().Position();
        const Vector3 expected = at + down * -point.height;
        EXPECT_NEAR(Vector3::Distance(world, expected), 0.0f, 0.06f) << "at " << point.at * c.speed << " s";
    }
    EXPECT_EQ(sound.PlayCount(), firstPlays + 3) << "restarted at each move since: 1, 2 and 3 Speeds in";
}

INSTANTIATE_TEST_SUITE_P(Turns, OpenWallAutoCycleTest,
                         ::testing::Values(TurnCase{"Upright", 0.0f, 1.0f}, TurnCase{"OnASlope", 20.0f, 1.0f},
                                           TurnCase{"OnItsSide", -90.0f, 1.0f}, TurnCase{"Quick", 0.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenWallAutoTest, TheRisingWallLiftsWhatStandsOnIt) {
    Road(-10, 10);
    GameObject& piece = Place("OpenWallAuto", {0, 0, 0});
    Seconds(1.0f);  // sunk: its top is level with the road
    engine::Rigidbody& crate = TestBarrel({0, 0.55f, 0}, "Untagged");
    Seconds(1.0f);
    EXPECT_NEAR(Height(piece), 0.0f, 0.05f);
    EXPECT_GT(crate.Position().y, 1.3f) << "carried up on the wall, not left inside it";
}

TEST_F(OpenWallAutoTest, MissingWallOrNoTimeToMoveIsSaidOnce) {
    errorsExpected = true;
    GameObject& noWall = Place("OpenWallAuto", {0, 0, 0}, 0.0f,
                               [](GameObject& p) { p.GetComponent<OpenWallAuto>()->SharpWall = nullptr; });
    GameObject& noTime =
        Place("OpenWallAuto", {5, 0, 0}, 0.0f, [](GameObject& p) { p.GetComponent<OpenWallAuto>()->Speed = 0.0f; });
    Seconds(2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "OpenWallAuto on 'OpenWallAuto': SharpWall is not set"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "OpenWallAuto on 'OpenWallAuto': Speed (> 0) is not set"), 1u);
    EXPECT_EQ(Height(noWall), 0.0f);
    EXPECT_EQ(Height(noTime), 0.0f);
}

}  // namespace
}  // namespace vexmoor
