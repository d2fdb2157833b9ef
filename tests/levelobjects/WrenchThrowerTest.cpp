// The wrench thrower of the real template: a throw every 1.1 s across the course (world -z and a
// little up, however the piece is turned), the lamp white at the throw and red with the warning
// 0.1 s before the next; one wrench per thrower, also in a copy made for a checkpoint; throwing
// ends once the run is lost; the wrench hurts the rider it hits.
#include "levelobjects/WrenchThrower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::Frames;
using testsupport::hazards::HazardTest;

class WrenchThrowerTest : public HazardTest {
protected:
    static WrenchThrower& Thrower(GameObject& piece) { return *piece.GetComponent<WrenchThrower>(); }
    static engine::Rigidbody& WrenchBody(GameObject& piece) { return *Thrower(piece).rb; }
    static engine::Color Lamp(GameObject& piece) { return Thrower(piece).meshRenderer->material()->color; }
    // The frames (from now) at which a throw put the wrench back at the start, over `seconds`.
    std::vector<int> Throws(GameObject& piece, float seconds) {
        std::vector<int> frames;
        const Vector3 start = Below(piece, "StartPosition").GetTransform().Position();
        for (int frame = 0; frame < Frames(seconds); ++frame) {
            const float before = Vector3::Distance(WrenchBody(piece).Position(), start);
            Step();
            const float after = Vector3::Distance(WrenchBody(piece).Position(), start);
            if (after < 0.2f && before > 0.2f) frames.push_back(frame);
        }
        return frames;
    }
};

TEST_F(WrenchThrowerTest, AThrowEvery1point1SecondsWithTheLampWarningBeforeEach) {
    Run({-30, 0.5f, 0}, false);
    GameObject& piece = Place("WrenchThrower", {0, 0, 0});
    Step();  // the first frame: the first throw
    engine::AudioSource& warning = *Thrower(piece).WrenchThrowerSound;
    EXPECT_EQ(Lamp(piece), engine::Color::White());
    EXPECT_EQ(warning.PlayCount(), 0);
    Seconds(1.0f);
    EXPECT_EQ(Lamp(piece), engine::Color::Red()) << "0.1 s before the next throw";
    EXPECT_EQ(warning.PlayCount(), 1);
    const std::vector<int> throws = Throws(piece, 4.5f);
    ASSERT_GE(throws.size(), 4u);
    for (std::size_t i = 1; i < throws.size(); ++i) EXPECT_NEAR(throws[i] - throws[i - 1], Frames(1.1f), 1);
    EXPECT_EQ(warning.PlayCount(), static_cast<int>(throws.size())) << "one warning before each throw";
}

class WrenchThrowerTurnTest : public WrenchThrowerTest, public ::testing::WithParamInterface<float> {};

TEST_P(WrenchThrowerTurnTest, TheWrenchFliesAcrossTheCourseHoweverThePieceIsTurned) {
    Run({-30, 0.5f, 0}, false);
    GameObject& piece = Place("WrenchThrower", {0, 0, 0}, GetParam());
    Step(2);  // the throw's impulse lands at the first step after it
    const Vector3 velocity = WrenchBody(piece).Velocity();
    const float force = Thrower(piece).Force;
    EXPECT_NEAR(velocity.z, -force, 0.3f) << "1 kg: the impulse is the speed";
    EXPECT_NEAR(velocity.x, 0.0f, 0.05f);
    EXPECT_NEAR(velocity.y, 0.2f * force, 0.4f) << "slightly up (less a step of gravity)";
    EXPECT_GT(WrenchBody(piece).AngularVelocity().x, 1.0f) << "tumbling end over end";
}

INSTANTIATE_TEST_SUITE_P(Turns, WrenchThrowerTurnTest, ::testing::Values(0.0f, 30.0f, -90.0f));

TEST_F(WrenchThrowerTest, ACopyOfTheThrowerForACheckpointHasOneWrench) {
    Run({-30, 0.5f, 0}, false);
    GameObject& piece = Place("WrenchThrower", {0, 0, 0});
    Seconds(0.5f);
    ASSERT_EQ(piece.GetTransform().ChildCount(), 3) << "machine, start position, wrench";
    // The backup copy is made inactive under the backup, and shown at a continue.
    GameObject& backup = GameObject::Create("Backup");
    backup.SetActive(false);
    GameObject& copy = GameObject::Instantiate(piece, &backup.GetTransform());
    EXPECT_EQ(copy.GetTransform().ChildCount(), 3) << "the old wrench is copied along";
    backup.SetActive(true);
    Seconds(0.5f);
    EXPECT_EQ(copy.GetTransform().ChildCount(), 3) << "the old one destroyed, one new";
    EXPECT_EQ(Thrower(copy).CurrentWrench.Get(),
              copy.GetTransform().GetChild(2) ? &copy.GetTransform().GetChild(2)->Owner() : nullptr);
    EXPECT_EQ(Throws(copy, 1.2f).size(), 1u) << "the copy throws on its own cycle";
}

TEST_F(WrenchThrowerTest, ThrowingEndsOnceTheRunIsLostAndACopyShownLaterThrows) {
    MyGameManager& run = Run({-30, 0.5f, 0}, false);
    GameObject& piece = Place("WrenchThrower", {0, 0, 0});
    Seconds(0.5f);
    run.SetGameStatus(GameStatus::GameLost, false);
    EXPECT_EQ(Throws(piece, 3.0f).size(), 0u) << "no throw once the run is lost";
    // The continue: a new spawn runs again, and the level's copy comes to life.
    GameObject& backup = GameObject::Create("Backup");
    backup.SetActive(false);
    GameObject& copy = GameObject::Instantiate(piece, &backup.GetTransform());
    run.SetGameStatus(GameStatus::GameSpawning, false);
    run.SetGameRunning();
    backup.SetActive(true);
    Step();
    EXPECT_EQ(Throws(copy, 2.3f).size(), 2u);
    EXPECT_EQ(Throws(piece, 2.3f).size(), 0u) << "the old thrower stays stopped";
}

struct HitCase {
    const char* name;
    float riderX;
    bool hurt;
};

class WrenchThrowerHitTest : public WrenchThrowerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(WrenchThrowerHitTest, TheWrenchHurtsTheRiderItHits) {
    Road(-20, 20);
    Run({GetParam().riderX, 0.5f, 0.0f}, true);
    Place("WrenchThrower", {0, 0, 0});
    Seconds(0.6f);
    if (GetParam().hurt)
        EXPECT_GT(Damage(), 0.0f);
    else
        EXPECT_EQ(Damage(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Riders, WrenchThrowerHitTest,
                         ::testing::Values(HitCase{"InTheLine", 0.0f, true}, HitCase{"PastIt", 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WrenchThrowerTest, AThrowerWithoutAWrenchSaysSoOnce) {
    errorsExpected = true;
    Run({-30, 0.5f, 0}, false);
    GameObject& piece = Place("WrenchThrower", {0, 0, 0}, 0.0f, [](GameObject& p) { Thrower(p).Wrench = nullptr; });
    Seconds(2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "WrenchThrower on 'WrenchThrower': Wrench is not set"), 1u);
    EXPECT_EQ(piece.GetTransform().ChildCount(), 2);
}

}  // namespace
}  // namespace vexmoor
