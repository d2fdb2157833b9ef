// The pressure-plate spiked wall of the real template: a stand-in barrel (a dynamic ball tagged
// "barrel") landing on the plate sinks the wall at its pace per metre; leaving halts it, and half
// a second later the wall rises at its own pace from wherever it stopped; the mechanism sound
// bridges a quick off-and-back. Other bodies press nothing.
#include "levelobjects/OpenWall.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::HazardTest;

constexpr float ON_THE_PLATE_X = -3.0f;  // the plate's middle, from the anchor
const Vector3 OFF{-12.0f, 0.6f, 0.0f};   // on the road, well before the plate

class OpenWallTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Road(-20, 20);
    }
    GameObject& Wall() { return Below(*piece, "Wall"); }
    GameObject& Plate() { return Below(*piece, "Plate"); }
    OpenWall& Mechanism() { return *Plate().GetComponent<OpenWall>(); }
    float WallHeight() { return Wall().GetTransform().LocalPosition().y; }
    // The ball dropped onto the plate; it settles there within a few steps.
    void Land(engine::Rigidbody& ball) {
        ball.GetTransform().SetPosition({ON_THE_PLATE_X, 0.565f, 0.0f});
        ball.SetVelocity({});
        Step(3);
    }
    void Leave(engine::Rigidbody& ball) {
        ball.GetTransform().SetPosition(OFF);
        ball.SetVelocity({});
    }
    // Steps until the wall stops moving (at most `seconds`); the seconds it took.
    float UntilStill(float seconds) {
        for (int frame = 1; frame <= testsupport::hazards::Frames(seconds); ++frame) {
            Step();
            if (!engine::Tween::IsTweening(Wall())) return frame * testsupport::hazards::STEP;
        }
        return seconds;
    }

    GameObject* piece = nullptr;
};

TEST_F(OpenWallTest, TheBarrelOnThePlateSinksTheWallAndPressesThePlate) {
    piece = &Place("OpenWall", {0, 0, 0});
    engine::Rigidbody& ball = TestBarrel(OFF);
    Step();
    Land(ball);
    EXPECT_TRUE(Mechanism().openGate);
    Seconds(0.72f);
    EXPECT_NEAR(WallHeight(), -0.5f, 0.06f) << "1.5 s per metre";
    EXPECT_NEAR(Plate().GetTransform().LocalPosition().y, OpenWall::PLATE_DOWN, 1e-3f);
    EXPECT_TRUE(Mechanism().As->IsPlaying());
    Seconds(1.0f);
    EXPECT_NEAR(WallHeight(), OpenWall::WALL_SUNK, 1e-3f);
    EXPECT_TRUE(Mechanism().openGate) << "held while the barrel stays";
}

struct CloseCase {
    const char* name;
    float held;       // seconds on the plate
    float sunk;       // wall height when the barrel leaves
    float closeTime;  // seconds of rising
};

class OpenWallCloseTest : public OpenWallTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(OpenWallCloseTest, LeavingHaltsTheWallAndItRisesAtItsPaceFromThere) {
    const CloseCase& c = GetParam();
    piece = &Place("OpenWall", {0, 0, 0});
    engine::Rigidbody& ball = TestBarrel(OFF);
    Step();
    Land(ball);
    Seconds(c.held - 0.04f);
    Leave(ball);
    Step(2);
    EXPECT_FALSE(Mechanism().openGate);
    const float halted = WallHeight();
    EXPECT_NEAR(halted, c.sunk, 0.06f);
    Seconds(OpenWall::CLOSE_DELAY - 0.1f);
    EXPECT_NEAR(WallHeight(), halted, 1e-4f) << "halted for half a second";
    EXPECT_TRUE(Mechanism().As->IsPlaying()) << "until half a second after leaving";
    Seconds(0.1f);
    EXPECT_FALSE(Mechanism().As->IsPlaying());
    EXPECT_NEAR(UntilStill(2.0f), c.closeTime, 0.05f);
    Step();  // the last move of a kinematic body lands at the next step
    EXPECT_NEAR(WallHeight(), 0.0f, 1e-3f);
    EXPECT_NEAR(Plate().GetTransform().LocalPosition().y, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Heights, OpenWallCloseTest,
                         ::testing::Values(CloseCase{"HalfSunk", 0.75f, -0.5f, 0.4f},
                                           CloseCase{"FullySunk", 2.0f, -1.0f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenWallTest, OffAndBackWithinHalfASecondKeepsTheSoundAndTheWallSinksOn) {
    piece = &Place("OpenWall", {0, 0, 0});
    engine::Rigidbody& ball = TestBarrel(OFF);
    Step();
    Land(ball);
    Seconds(0.5f);
    engine::AudioSource& sound = *Mechanism().As;
    ASSERT_TRUE(sound.IsPlaying());
    const int plays = sound.PlayCount();
    Leave(ball);
    Step(2);
    const float halted = WallHeight();
    Seconds(0.2f);
    EXPECT_NEAR(WallHeight(), halted, 1e-4f) << "halted";
    Land(ball);
    bool silent = false;
    for (int frame = 0; frame < testsupport::hazards::Frames(1.0f); ++frame) {
        Step();
        silent = silent || !sound.IsPlaying();
    }
    EXPECT_FALSE(silent) << "the sound never stopped";
    EXPECT_EQ(sound.PlayCount(), plays) << "nor started again";
    EXPECT_LT(WallHeight(), halted - 0.3f) << "sinking again";
}

TEST_F(OpenWallTest, ThePlayersBarrelOnThePlateSinksTheWallAndItsRiderDoesNot) {
    piece = &Place("OpenWall", {0, 0, 0});
    // The real player standing on the plate: its barrel (tagged "barrel") rests on it.
    Run({ON_THE_PLATE_X, 0.57f, 0.0f}, true);
    Seconds(0.5f);
    EXPECT_TRUE(Mechanism().openGate);
    EXPECT_LT(WallHeight(), -0.2f);
    // Carried off: the rider's bones brushing the plate on the way do not count as the barrel.
    manager->currentPlayer->GetTransform().SetPosition(OFF);
    Seconds(0.1f);
    EXPECT_FALSE(Mechanism().openGate);
}

TEST_F(OpenWallTest, OnlyTheBarrelPressesThePlate) {
    piece = &Place("OpenWall", {0, 0, 0});
    engine::Rigidbody& ball = TestBarrel(OFF, "Barrel");
    Step();
    Land(ball);
    Seconds(1.0f);
    EXPECT_FALSE(Mechanism().openGate);
    EXPECT_EQ(WallHeight(), 0.0f);
    EXPECT_FALSE(Mechanism().As->IsPlaying());
}

TEST_F(OpenWallTest, AWallThatIsNotSetSaysSoOnceAndNothingMoves) {
    errorsExpected = true;
    piece = &Place("OpenWall", {0, 0, 0}, 0.0f,
                   [](GameObject& p) { Below(p, "Plate").GetComponent<OpenWall>()->SharpWall = nullptr; });
    engine::Rigidbody& ball = TestBarrel(OFF);
    Step();
    Land(ball);
    Seconds(1.0f);
    Leave(ball);
    Seconds(1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "OpenWall on 'Plate': SharpWall is not set"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u) << "nothing else failed";
    EXPECT_EQ(WallHeight(), 0.0f);
    EXPECT_FALSE(Mechanism().openGate);
}

}  // namespace
}  // namespace vexmoor
