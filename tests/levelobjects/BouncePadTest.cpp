// The real bounce pad: a barrel landing on it is thrown up along the pad's own up (upright and
// tilted), other bodies do not set it off, a second landing during a bounce is ignored, and the
// pad is back where it started 0.1 s after each kick.
#include "levelobjects/BouncePad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "support/LevelPlaySupport.h"
#include "support/Near.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::platforms::AngleBetween;
using testsupport::platforms::Frames;

constexpr float PAD_TOP = 0.3f;  // the template's pad height above its anchor

class BouncePadTest : public testsupport::platforms::PlatformTest {
protected:
    static BouncePad& Pad(engine::GameObject& piece) { return *piece.GetComponent<BouncePad>(); }
    static int Bounces(engine::GameObject& piece) { return piece.GetComponent<engine::AudioSource>()->PlayCount(); }
    // The fastest upward velocity `body` reaches within `seconds`.
    Vector3 FastestUp(engine::Rigidbody& body, float seconds) {
        Vector3 fastest;
        for (int frame = 0; frame < Frames(seconds); ++frame) {
            Step();
            if (body.Velocity().y > fastest.y) fastest = body.Velocity();
        }
        return fastest;
    }
};

class BouncePadTiltTest : public BouncePadTest, public ::testing::WithParamInterface<float> {};

TEST_P(BouncePadTiltTest, ABarrelLandingOnItIsThrownAlongThePadsUp) {
    const float degrees = GetParam();
    Ground();
    engine::GameObject& piece = Place("BouncePad", {0, 0, 0}, degrees);
    Step(Frames(0.5f));  // the tilted pad settles on its corner
    const Vector3 up = piece.GetTransform().Up();
    engine::Rigidbody& barrel = Barrel(piece.GetTransform().TransformPoint({0, PAD_TOP + 0.9f, 0}));

    const Vector3 thrown = FastestUp(barrel, 1.0f);
    EXPECT_EQ(Bounces(piece), 1);
    // 1300 N*s on pad and barrel (140 kg): about 9 m/s, less what the landing took.
    EXPECT_GT(thrown.y, 5.0f);
    EXPECT_LT(AngleBetween(thrown, up), 12.0f)
        << "thrown (" << thrown.x << ", " << thrown.y << ") against up (" << up.x << ", " << up.y << ")";
    if (degrees != 0.0f) {
        EXPECT_EQ(std::signbit(thrown.x), std::signbit(up.x)) << "to the side the pad faces";
    }
}

INSTANTIATE_TEST_SUITE_P(Tilts, BouncePadTiltTest, ::testing::Values(0.0f, 15.0f, -15.0f));

TEST_F(BouncePadTest, OnlyTheBarrelSetsItOff) {
    Ground();
    engine::GameObject& piece = Place("BouncePad", {0, 0, 0});
    // A stone, a body tagged "Barrel" (not the barrel), and the rider's bones' tag.
    Crate({-0.6f, PAD_TOP + 0.5f, 0}, {0.4f, 0.4f, 0.4f}, 5.0f, "Stone");
    Barrel({0.4f, PAD_TOP + 0.7f, 0}, "Barrel", 100.0f, "NotTheBarrel");
    Barrel({0.0f, PAD_TOP + 2.0f, 0}, std::string(Helpers::SKELETON_TAG), 40.0f, "Bones");
    Step(Frames(1.5f));
    EXPECT_EQ(Bounces(piece), 0);
    EXPECT_FALSE(Pad(piece).wait);
    EXPECT_NEAR(piece.GetTransform().Position().y, 0.0f, 0.02f) << "the pad never left its place";
}

TEST_F(BouncePadTest, OneBouncePerTenthOfASecondAndBackInPlaceAfterIt) {
    Ground();
    engine::GameObject& piece = Place("BouncePad", {0, 0, 0});
    engine::Rigidbody& pad = *piece.GetComponent<engine::Rigidbody>();
    // Two barrels landing one step apart, both within the first one's bounce.
    Barrel({-0.45f, PAD_TOP + 0.5f + 0.02f, 0}, std::string(Helpers::BARREL_TAG), 100.0f, "First");
    Step();
    Barrel({0.45f, PAD_TOP + 0.5f + 0.02f, 0}, std::string(Helpers::BARREL_TAG), 100.0f, "Second");
    ASSERT_TRUE(StepUntil([&] { return Pad(piece).wait; }, 10));
    const Vector3 start = Pad(piece).StartPosition;
    int framesWaiting = 0;
    Vector3 before;
    while (Pad(piece).wait && framesWaiting < 20) {
        before = pad.Velocity();
        Step();
        ++framesWaiting;
    }
    EXPECT_EQ(Bounces(piece), 1) << "the landings during the bounce are ignored";
    EXPECT_EQ(framesWaiting, Frames(BouncePad::RESET_DELAY));
    // Put back where it started, keeping its motion for the next step.
    EXPECT_TRUE(testsupport::Near(piece.GetTransform().Position(), start, 1e-5f));
    EXPECT_GT(before.y, 1.0f) << "it was on its way up";
    Step();
    EXPECT_GT(pad.Velocity().y, 0.5f) << "its velocity was not touched";
}

TEST_F(BouncePadTest, APadWithoutABodyOfItsOwnSaysSoOnce) {
    errorsExpected = true;
    Ground();
    engine::GameObject& piece = engine::GameObject::Create("Pad");
    piece.AddComponent<engine::BoxCollider>().SetSize({2, 0.3f, 2});
    piece.GetTransform().SetPosition({0, 0.15f, 0});
    piece.AddComponent<BouncePad>().force = 1000;
    Barrel({0, 0.3f + 0.6f, 0});
    Step(Frames(1.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no Rigidbody"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NullReference"), 0u);
}

// The template's force on the real player in the real tutorial level: dropped onto the pad it is
// thrown higher than it fell from, and the rider lands with the run still going.
class BouncePadPlayTest : public testsupport::LevelPlayTest {};

TEST_F(BouncePadPlayTest, ThrowsTheRealPlayerUpAndItLandsAlive) {
    Load(Helpers::EASY_MODE);
    StartRun();
    const float padX = 22.0f;  // on the level's first flat floor, clear of its coins
    const engine::GameObject* found = Assets().LoadTemplate("Templates/Pieces/Platforms/BouncePad");
    ASSERT_NE(found, nullptr);
    engine::GameObject& piece = World().Spawn(*found, {padX, 0, 0}, engine::Quaternion::Identity());
    engine::GameObject& barrel = Below(*Manager().currentPlayer, "Barrel");
    const float dropFrom = PAD_TOP + 0.5f + 0.5f;
    Carry({padX, dropFrom, 0});
    float highest = 0.0f;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        engine_->RunFrame();
        highest = std::max(highest, barrel.GetTransform().Position().y);
    }
    EXPECT_GE(piece.GetComponent<engine::AudioSource>()->PlayCount(), 1);
    EXPECT_GT(highest, dropFrom + 1.5f) << "thrown well above where it fell from";
    EXPECT_EQ(Status(), GameStatus::GameRunning) << "the rider survives the landing";
}

}  // namespace
}  // namespace vexmoor
