// The real lift: the deck's height through a whole cycle (rise, stop, descent, stop) upright and
// turned, a barrel on the deck carried up and down, the motor heard only while the deck moves
// (at 50 and at 60 frames a second), and a lift without its deck.
#include "levelobjects/Elevator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::platforms::Frames;
using testsupport::platforms::STEP;

constexpr float DECK_TOP = 0.04f;  // above the deck's origin

class ElevatorTest : public testsupport::platforms::PlatformTest {
protected:
    static Elevator& Lift(engine::GameObject& piece) { return *piece.GetComponent<Elevator>(); }
    static engine::GameObject& Deck(engine::GameObject& piece) { return Child(piece, "Platform"); }
    static engine::AudioSource& Motor(engine::GameObject& piece) { return *piece.GetComponent<engine::AudioSource>(); }
    // The deck's height along the piece's own up, from the piece's origin.
    static float Height(engine::GameObject& piece) {
        return Vector3::Dot(Deck(piece).GetTransform().Position() - piece.GetTransform().Position(),
                            piece.GetTransform().Up());
    }
};

struct Moment {
    float seconds;
    float height;  // of DistanceUp 4, TimeUp 3
};

class ElevatorCycleTest : public ElevatorTest, public ::testing::WithParamInterface<float> {};

TEST_P(ElevatorCycleTest, TheDeckRisesWaitsComesDownAndWaitsForEver) {
    engine::GameObject& piece = Place("Elevator", {2, 1, 0}, GetParam());
    ASSERT_EQ(Lift(piece).DistanceUp, 4.0f);
    ASSERT_EQ(Lift(piece).TimeUp, 3.0f);
    const Moment moments[] = {{0.5f, 4.0f / 6.0f}, {1.5f, 2.0f},  {3.0f, 4.0f},  {3.4f, 4.0f},
                              {5.0f, 2.0f},        {6.5f, 0.0f},  {6.9f, 0.0f},  {8.5f, 2.0f},
                              {10.4f, 4.0f},       {12.0f, 2.0f}, {13.9f, 0.0f}, {15.5f, 2.0f}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        Step(Frames(m.seconds - now));
        now = m.seconds;
        EXPECT_NEAR(Height(piece), m.height, 0.05f) << "at " << m.seconds << " s";
        // Moved along the piece's own up only.
        const Vector3 off = Deck(piece).GetTransform().Position() - piece.GetTransform().Position();
        EXPECT_NEAR(Vector3::Dot(off, piece.GetTransform().Right()), 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, ElevatorCycleTest, ::testing::Values(0.0f, 30.0f));

TEST_F(ElevatorTest, CarriesABarrelUpAndDown) {
    Ground();
    engine::GameObject& piece = Place("Elevator", {0, 0, 0});
    engine::Rigidbody& barrel = Barrel({0, DECK_TOP + 0.5f, 0});
    // The deck stops short at the top and the barrel hops on a little: it is back on it before the
    // descent starts at 3.5 s.
    Step(Frames(3.45f));
    EXPECT_NEAR(barrel.Position().y, 4.0f + DECK_TOP + 0.5f, 0.05f) << "on the deck at the top";
    Step(Frames(3.25f));
    EXPECT_NEAR(barrel.Position().y, DECK_TOP + 0.5f, 0.05f) << "back down with it";
    EXPECT_NEAR(barrel.Position().x, 0.0f, 0.05f);
    (void)piece;
}

class ElevatorMotorTest : public ElevatorTest, public ::testing::WithParamInterface<double> {};

TEST_P(ElevatorMotorTest, TheMotorIsHeardOnlyWhileTheDeckMoves) {
    const double frame = GetParam();
    engine::GameObject& piece = Place("Elevator", {0, 0, 0});
    // Through a rise, the top stop, and into the descent: the motor's state at each moment.
    int silentWhileMoving = 0;
    int heardWhileStopped = 0;
    for (double t = 0.0; t < 4.5; t += frame) {
        RunFramesOf(1, frame);
        const bool moving = (t > 0.1 && t < 2.95) || (t > 3.6 && t < 4.5);
        const bool stopped = t > 3.1 && t < 3.45;
        if (moving && !Motor(piece).IsPlaying()) ++silentWhileMoving;
        if (stopped && Motor(piece).IsPlaying()) ++heardWhileStopped;
    }
    EXPECT_EQ(silentWhileMoving, 0);
    EXPECT_EQ(heardWhileStopped, 0);
    // Started once for the rise (the first frame's reading aside) and once for the descent.
    EXPECT_LE(Motor(piece).PlayCount(), 3);
    EXPECT_GE(Motor(piece).PlayCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ElevatorMotorTest, ::testing::Values(0.02, 1.0 / 60.0));

TEST_F(ElevatorTest, ALiftWithoutItsDeckSaysSoOnceAndStandsStill) {
    errorsExpected = true;
    engine::GameObject& piece = Place("Elevator", {0, 0, 0}, 0.0f,
                                      [](engine::GameObject& copy) { copy.GetComponent<Elevator>()->Pad = nullptr; });
    Step(Frames(8.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Pad is not set"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
    EXPECT_NEAR(Height(piece), 0.0f, 1e-5f);
    EXPECT_FALSE(Motor(piece).IsPlaying());
}

}  // namespace
}  // namespace vexmoor
