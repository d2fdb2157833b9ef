// The real jump pad: its plate kicked along the plate's own up axis once it has rested `time`
// seconds (upright and turned), a barrel on it launched, the next kick only after the plate has
// come back and settled, a plate that never rests never kicked, and a pad without its plate.
#include "levelobjects/JumpPad.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "support/LevelPlaySupport.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::platforms::AngleBetween;
using testsupport::platforms::Frames;
using testsupport::platforms::STEP;

constexpr float PLATE_MASS = 150.0f;  // the template's
constexpr float KICK_SPEED = 1.0f;    // m/s: faster than anything but a kick moves the plate

class JumpPadTest : public testsupport::platforms::PlatformTest {
protected:
    JumpPad& Pad(engine::GameObject& piece) { return *piece.GetComponent<JumpPad>(); }
    engine::Rigidbody& Plate(engine::GameObject& piece) {
        return *Child(piece, "Plate").GetComponent<engine::Rigidbody>();
    }
    // Steps until the plate moves at kick speed; the simulated seconds that took, or -1.
    float SecondsToKick(engine::GameObject& piece, float within) {
        for (int frame = 1; frame <= Frames(within); ++frame) {
            Step();
            if (Plate(piece).Velocity().Magnitude() > KICK_SPEED) return static_cast<float>(frame) * STEP;
        }
        return -1.0f;
    }
};

class JumpPadTurnedTest : public JumpPadTest, public ::testing::WithParamInterface<float> {};

TEST_P(JumpPadTurnedTest, KicksThePlateAlongItsOwnUpAfterRestingItsTime) {
    const float degrees = GetParam();
    // No ground: a turned housing would cut into a flat one (in a course it sits on its slope).
    engine::GameObject& piece = Place("JumpPad", {0, 0, 0}, degrees);
    const float time = Pad(piece).time;
    const float force = Pad(piece).force;
    ASSERT_GT(time, 0.0f);

    const float kickedAt = SecondsToKick(piece, time + 1.0f);
    ASSERT_GT(kickedAt, 0.0f) << "no kick";
    // The plate rests from the start (or settles within a few steps when turned), then waits its time.
    EXPECT_GE(kickedAt, time);
    EXPECT_LE(kickedAt, time + 0.3f);
    const Vector3 up = Child(piece, "Plate").GetTransform().Up();
    const Vector3 v = Plate(piece).Velocity();
    EXPECT_LT(AngleBetween(v, up), 3.0f) << "velocity (" << v.x << ", " << v.y << ") against up (" << up.x << ", "
                                         << up.y << ")";
    EXPECT_NEAR(v.Magnitude(), force / PLATE_MASS, 0.15f * force / PLATE_MASS) << "an impulse of force on the plate";
    EXPECT_EQ(piece.GetComponent<engine::AudioSource>()->PlayCount(), 1);

    // Caught by its post, it falls back into the housing and stays there.
    Step(Frames(1.0f));
    EXPECT_NEAR(Vector3::Dot(Child(piece, "Plate").GetTransform().Position(), up), 0.275f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Turns, JumpPadTurnedTest, ::testing::Values(0.0f, 25.0f, -35.0f));

TEST_F(JumpPadTest, LaunchesTheBarrelOnItsPlateAndKicksAgainOnlyAfterSettling) {
    Ground();
    engine::GameObject& piece = Place("JumpPad", {0, 0, 0});
    engine::Rigidbody& barrel = Barrel({0, 0.35f + 0.5f, 0});
    const float time = Pad(piece).time;
    const float firstKick = SecondsToKick(piece, time + 1.0f);
    ASSERT_GT(firstKick, 0.0f);

    // The plate stops at its post at once and comes back down; the first step after the kick that
    // finds it at rest starts the next wait.
    float highest = 0.0f;
    float sinceKick = 0.0f;
    float firstRest = -1.0f;
    float secondKick = -1.0f;
    for (int frame = 0; frame < Frames(time + 4.0f) && secondKick < 0.0f; ++frame) {
        Step();
        sinceKick += STEP;
        highest = std::max(highest, barrel.Position().y);
        const float speed = Plate(piece).Velocity().Magnitude();
        if (firstRest < 0.0f && speed <= JumpPad::REST_SPEED) firstRest = sinceKick;
        if (firstRest >= 0.0f && speed > KICK_SPEED) secondKick = sinceKick;
    }
    // 1800 N*s on plate and barrel (250 kg) is about 7 m/s: 2.5 m up.
    EXPECT_GT(highest, 2.0f) << "the barrel went up with the plate and flew on";
    ASSERT_GT(firstRest, STEP) << "moving after the kick";
    ASSERT_GE(secondKick, 0.0f) << "no second kick";
    EXPECT_NEAR(secondKick, firstRest + time, 1.5f * STEP) << "the next kick waits `time` from the plate's rest";
}

TEST_F(JumpPadTest, APlateThatNeverComesToRestIsNeverKicked) {
    Ground();
    // A plate that keeps falling, with nothing below it, already falling when the pad starts.
    engine::Rigidbody& falling = Crate({40, 50, 0}, {1, 0.2f, 1}, 150.0f, "FallingPlate");
    Step(2);
    engine::GameObject& piece = Place("JumpPad", {0, 0, 0}, 0.0f, [&](engine::GameObject& copy) {
        copy.GetComponent<JumpPad>()->Pad = &falling.Owner();
    });
    float fastestUp = 0.0f;
    for (int frame = 0; frame < Frames(Pad(piece).time * 2.0f); ++frame) {
        Step();
        fastestUp = std::max(fastestUp, falling.Velocity().y);
    }
    EXPECT_LE(fastestUp, 0.0f) << "never kicked up";
    EXPECT_EQ(piece.GetComponent<engine::AudioSource>()->PlayCount(), 0);
    EXPECT_LT(falling.Velocity().y, -10.0f) << "it did keep falling";
}

TEST_F(JumpPadTest, GoUpAgainKicksOnceWithoutTheSound) {
    Ground();
    engine::GameObject& piece = Place("JumpPad", {0, 0, 0});
    Step();
    ASSERT_TRUE(piece.GetComponent<JumpPad>()->CallMethod("GoUpAgain"));
    Step();
    EXPECT_GT(Plate(piece).Velocity().y, KICK_SPEED);
    EXPECT_EQ(piece.GetComponent<engine::AudioSource>()->PlayCount(), 0);
}

TEST_F(JumpPadTest, APadWithoutItsPlateSaysSoOnceAndDoesNothing) {
    errorsExpected = true;
    Ground();
    engine::GameObject& piece = Place("JumpPad", {0, 0, 0}, 0.0f,
                                      [](engine::GameObject& copy) { copy.GetComponent<JumpPad>()->Pad = nullptr; });
    ASSERT_TRUE(piece.GetComponent<JumpPad>()->CallMethod("GoUpAgain"));  // before it has a plate: ignored
    Step(Frames(Pad(piece).time + 1.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Pad is not set"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NullReference"), 0u);
    EXPECT_LT(Plate(piece).Velocity().Magnitude(), KICK_SPEED);
    EXPECT_EQ(piece.GetComponent<engine::AudioSource>()->PlayCount(), 0);
}

// The template's force on the real player (barrel, rider and joint) in the real tutorial level: a
// launch of a couple of metres that the rider lands from with the run still going.
class JumpPadPlayTest : public testsupport::LevelPlayTest {};

TEST_F(JumpPadPlayTest, ThrowsTheRealPlayerAFewMetresUpAndItLandsAlive) {
    Load(Helpers::EASY_MODE);
    StartRun();
    const float padX = 22.0f;  // on the level's first flat floor, clear of its coins
    const engine::GameObject* found = Assets().LoadTemplate("Templates/Pieces/Platforms/JumpPad");
    ASSERT_NE(found, nullptr);
    engine::GameObject& piece = World().Spawn(*found, {padX, 0, 0}, engine::Quaternion::Identity());
    engine::GameObject& barrel = Below(*Manager().currentPlayer, "Barrel");
    Carry({padX, 0.35f + 0.5f + 0.02f, 0});
    ASSERT_TRUE(piece.GetComponent<JumpPad>()->CallMethod("GoUpAgain"));
    float highest = 0.0f;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        engine_->RunFrame();
        highest = std::max(highest, barrel.GetTransform().Position().y);
    }
    EXPECT_GT(highest, 0.85f + 1.5f) << "thrown well clear of the pad";
    EXPECT_LT(highest, 0.85f + 5.0f);
    EXPECT_EQ(Status(), GameStatus::GameRunning) << "the rider survives the landing";
}

}  // namespace
}  // namespace vexmoor
