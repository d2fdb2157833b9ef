// The real waypoint platforms: still until first touched, then each leg after its pause along one
// axis at its speed, to and fro through the waypoints for ever (three and two of them), a leg
// that changes height and x moving along x only, a rider carried along, and broken set-ups.
#include "levelobjects/FlyingPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Near.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::platforms::Frames;
using testsupport::platforms::STEP;

class FlyingPlatformTest : public testsupport::platforms::PlatformTest {
protected:
    static engine::GameObject& Deck(engine::GameObject& piece) { return Child(piece, "Platform"); }
    static FlyingPlatform& Flyer(engine::GameObject& piece) { return *Deck(piece).GetComponent<FlyingPlatform>(); }
    static Vector3 At(engine::GameObject& piece) { return Deck(piece).GetTransform().Position(); }
    // The waypoints reached, in order, as the log says them.
    std::vector<std::string> Reached() const {
        std::vector<std::string> points;
        for (const std::string& line : log.Texts(engine::LogLevel::Info))
            if (line.starts_with("LEVEL: Point ")) points.push_back(line.substr(std::string("LEVEL: ").size()));
        return points;
    }
    // Something lands on the deck: a crate, which rides it without rolling.
    engine::Rigidbody& Rider(engine::GameObject& piece) {
        return Crate(At(piece) + Vector3{0, 0.35f, 0}, {0.6f, 0.6f, 0.6f}, 10.0f, "Rider");
    }
};

TEST_F(FlyingPlatformTest, WaitsUntilTouchedThenRunsItsLegsOneAxisAtATime) {
    engine::GameObject& piece = Place("FlyingPlatform", {0, 2, 0});
    FlyingPlatform& flyer = Flyer(piece);
    ASSERT_EQ(flyer.positions.size(), 3u);
    Step(Frames(3.0f));
    EXPECT_TRUE(testsupport::Near(At(piece), {0, 2, 0}, 1e-4f)) << "untouched, it stays";
    EXPECT_FALSE(flyer.IsRunningCouroutine);

    Rider(piece);
    ASSERT_TRUE(StepUntil([&] { return flyer.IsRunningCouroutine; }, 10));
    const float wait = flyer.WaitToGoDown;
    const float up = flyer.VerticalVelocity;
    const float along = flyer.HorizontalVelocity;
    // The pause, then up 4 m at its vertical speed (x held), then the pause and 6 m along x.
    Step(Frames(wait - 0.1f));
    EXPECT_NEAR(At(piece).y, 2.0f, 1e-3f) << "still pausing";
    Step(Frames(0.1f + 1.0f));
    EXPECT_NEAR(At(piece).y, 2.0f + up * 1.0f, 0.1f);
    EXPECT_NEAR(At(piece).x, 0.0f, 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return Reached().size() == 1; }, Frames(4.0f / up)));
    EXPECT_NEAR(At(piece).y, 6.0f, 0.1f);
    Step(Frames(wait + 1.0f));
    EXPECT_NEAR(At(piece).x, along * 1.0f, 0.1f);
    EXPECT_NEAR(At(piece).y, 6.0f, 0.1f) << "height held along x";

    // And back again: 2, then 1, then 0, then 1 ...
    ASSERT_TRUE(StepUntil([&] { return Reached().size() == 5; }, Frames(4.0f * (wait + 6.0f / along))));
    EXPECT_EQ(Reached(), (std::vector<std::string>{"Point 1  Reached", "Point 2  Reached", "Point 1  Reached",
                                                   "Point 0  Reached", "Point 1  Reached"}));
}

TEST_F(FlyingPlatformTest, TwoWaypointsAlternateForEver) {
    engine::GameObject& piece = Place("FlyingPlatformLift", {0, 1, 0});
    Rider(piece);
    const FlyingPlatform& flyer = Flyer(piece);
    const float leg = flyer.WaitToGoDown + 5.0f / flyer.VerticalVelocity;
    ASSERT_TRUE(StepUntil([&] { return Reached().size() == 6; }, Frames(7.0f * leg)));
    EXPECT_EQ(Reached(), (std::vector<std::string>{"Point 1  Reached", "Point 0  Reached", "Point 1  Reached",
                                                   "Point 0  Reached", "Point 1  Reached", "Point 0  Reached"}));
    EXPECT_NEAR(At(piece).y, 1.0f, 0.1f);
}

TEST_F(FlyingPlatformTest, CarriesWhatRidesIt) {
    engine::GameObject& piece = Place("FlyingPlatformFerry", {0, 1, 0});
    engine::Rigidbody& rider = Rider(piece);
    ASSERT_TRUE(StepUntil([&] { return Reached().size() == 1; }, Frames(10.0f)));
    EXPECT_NEAR(At(piece).x, 8.0f, 0.1f);
    // It slips back a little as the deck sets off at full speed, and rides the rest.
    EXPECT_GT(rider.Position().x, 7.0f) << "carried along";
    EXPECT_NEAR(rider.Position().y, 1.0f + 0.3f, 0.05f) << "still on the deck";
}

TEST_F(FlyingPlatformTest, ALegThatChangesHeightAndXMovesAlongXOnly) {
    engine::GameObject& piece = Place("FlyingPlatformLift", {0, 1, 0}, 0.0f, [](engine::GameObject& copy) {
        Child(copy, "Waypoints/P1").GetTransform().SetLocalPosition({3, 2, 0});
    });
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "differ in both height and x"), 0u) << "said on the first frame";
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "differ in both height and x"), 1u);
    Rider(piece);
    Step(Frames(Flyer(piece).WaitToGoDown + 3.0f / Flyer(piece).HorizontalVelocity + 2.0f));
    EXPECT_NEAR(At(piece).x, 3.0f, 0.1f) << "as far along as the waypoint";
    EXPECT_NEAR(At(piece).y, 1.0f, 1e-3f) << "no higher";
    EXPECT_TRUE(Reached().empty()) << "and never there";
}

TEST_F(FlyingPlatformTest, TooFewWaypointsSaySoOnceAndItStays) {
    errorsExpected = true;
    engine::GameObject& piece = Place("FlyingPlatformLift", {0, 1, 0}, 0.0f, [](engine::GameObject& copy) {
        Child(copy, "Platform").GetComponent<FlyingPlatform>()->positions.pop_back();
    });
    Rider(piece);
    Step(Frames(5.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "needs 2 or more"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
    EXPECT_FALSE(Flyer(piece).IsRunningCouroutine);
    EXPECT_NEAR(At(piece).y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace vexmoor
