// The real wind volume: the push on the barrel falls off with its distance from the centre along
// the course, only the barrel inside is pushed, the push stops from the step after it leaves, the
// template's up-draught holds a barrel up at its centre, and a broken set-up fails safe.
#include "levelobjects/WindArea.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::platforms::BARREL_MASS;
using testsupport::platforms::Frames;
using testsupport::platforms::STEP;

constexpr float COLUMN_MIDDLE = 3.0f;  // the template's Center, above its anchor

class WindAreaTest : public testsupport::platforms::PlatformTest {
protected:
    static WindArea& Wind(engine::GameObject& piece) { return *piece.GetComponent<WindArea>(); }
    // The template's volume made wide, with a small push, so that pushes can be read off a 1 kg
    // barrel without gravity.
    engine::GameObject& WideWind(float strength, Vector3 direction) {
        return Place("WindArea", {0, 0, 0}, 0.0f, [&](engine::GameObject& copy) {
            copy.GetComponent<engine::BoxCollider>()->SetSize({20, 6, 3});
            WindArea& wind = *copy.GetComponent<WindArea>();
            wind.strength = strength;
            wind.direction = direction;
        });
    }
    static engine::Rigidbody& FloatingBarrel(Vector3 at, const std::string& tag = std::string(Helpers::BARREL_TAG)) {
        engine::Rigidbody& barrel = Barrel(at, tag, 1.0f);
        barrel.SetUseGravity(false);
        return barrel;
    }
};

struct FallOff {
    float dx;        // barrel x from the centre
    float strength;  // expected push
};

class WindAreaFallOffTest : public WindAreaTest, public ::testing::WithParamInterface<FallOff> {};

TEST_P(WindAreaFallOffTest, ThePushFallsOffWithTheDistanceFromTheCentreAlongTheCourse) {
    const FallOff c = GetParam();
    engine::GameObject& piece = WideWind(6.0f, {0, 1, 0});
    // Off the centre's height too: only x counts.
    engine::Rigidbody& barrel = FloatingBarrel({c.dx, COLUMN_MIDDLE - 1.5f, 0});
    Step(2);  // in: the entry is seen after one step, pushed from the next
    ASSERT_TRUE(Wind(piece).isEntered);
    const float vy = barrel.Velocity().y;
    Step(10);
    EXPECT_NEAR(Wind(piece).currentStrength, c.strength, 1e-3f);
    // A continuous force on 1 kg: dv = F * dt per step.
    EXPECT_NEAR(barrel.Velocity().y - vy, c.strength * STEP * 10.0f, 2e-3f);
    EXPECT_NEAR(barrel.Velocity().x, 0.0f, 1e-5f) << "up only, as the direction says";
}

INSTANTIATE_TEST_SUITE_P(Distances, WindAreaFallOffTest,
                         ::testing::Values(FallOff{0.0f, 6.0f}, FallOff{0.5f, 4.0f}, FallOff{2.0f, 2.0f},
                                           FallOff{-2.0f, 2.0f}, FallOff{5.0f, 1.0f}, FallOff{-8.0f, 6.0f / 9.0f}));

TEST_F(WindAreaTest, TheDirectionIsUsedAsGivenInWorldAxes) {
    // Turned pieces keep a world push; a longer direction pushes harder.
    engine::GameObject& piece = Place("WindArea", {0, 0, 0}, 30.0f, [](engine::GameObject& copy) {
        copy.GetComponent<engine::BoxCollider>()->SetSize({20, 20, 3});
        WindArea& wind = *copy.GetComponent<WindArea>();
        wind.strength = 1.0f;
        wind.direction = {-3, 0, 0};
    });
    const float centreX = Child(piece, "Center").GetTransform().Position().x;
    engine::Rigidbody& barrel = FloatingBarrel({centreX, 2.0f, 0});
    Step(2);
    const Vector3 v = barrel.Velocity();
    Step(1);
    // The barrel has started to move off the centre: the push it got is at the strength last worked out.
    EXPECT_NEAR(barrel.Velocity().x - v.x, -3.0f * Wind(piece).currentStrength * STEP, 1e-5f);
    EXPECT_GT(Wind(piece).currentStrength, 0.9f);
    EXPECT_NEAR(barrel.Velocity().y - v.y, 0.0f, 1e-5f);
}

TEST_F(WindAreaTest, OnlyTheBarrelInsideIsPushedAndOnlyWhileInside) {
    engine::GameObject& piece = WideWind(6.0f, {0, 1, 0});
    engine::Rigidbody& outside = FloatingBarrel({-5, COLUMN_MIDDLE + 10.0f, 0});
    engine::Rigidbody& crate = Crate({3, COLUMN_MIDDLE, 0});
    crate.SetUseGravity(false);
    engine::Rigidbody& bones = FloatingBarrel({-3, COLUMN_MIDDLE, 0}, std::string(Helpers::SKELETON_TAG));
    Step(12);
    EXPECT_FALSE(Wind(piece).isEntered);
    EXPECT_EQ(outside.Velocity().y, 0.0f);
    EXPECT_EQ(crate.Velocity().y, 0.0f);
    EXPECT_EQ(bones.Velocity().y, 0.0f);

    engine::Rigidbody& barrel = FloatingBarrel({0, COLUMN_MIDDLE, 0});
    Step(5);
    ASSERT_GT(barrel.Velocity().y, 0.0f);
    // Out of the volume: the step that sees it leave still pushed, none after.
    barrel.GetTransform().SetPosition({5, COLUMN_MIDDLE + 10.0f, 0});
    barrel.SetVelocity({});
    Step(1);
    EXPECT_FALSE(Wind(piece).isEntered);
    const float vy = barrel.Velocity().y;
    Step(10);
    EXPECT_EQ(barrel.Velocity().y, vy);
}

TEST_F(WindAreaTest, TheTemplatesUpDraughtHoldsABarrelUpAtItsCentreButNotAtItsEdge) {
    Ground();
    Place("WindArea", {0, 0, 0});
    engine::Rigidbody& centre = Barrel({0, 1.0f, 0}, std::string(Helpers::BARREL_TAG), BARREL_MASS, "Centre");
    Ground(8, 12);
    engine::Rigidbody& away = Barrel({10, 1.0f, 0}, std::string(Helpers::BARREL_TAG), BARREL_MASS, "Away");
    Step(Frames(1.0f));
    EXPECT_GT(centre.Position().y, 1.5f) << "1200 N beats its 981 N weight";
    EXPECT_LT(away.Position().y, 0.6f) << "outside the wind it rests on the ground";
}

TEST_F(WindAreaTest, ABarrelGoneWhileInsideEndsThePushQuietly) {
    engine::GameObject& piece = WideWind(6.0f, {0, 1, 0});
    engine::Rigidbody& barrel = FloatingBarrel({0, COLUMN_MIDDLE, 0});
    Step(3);
    ASSERT_TRUE(Wind(piece).isEntered);
    engine::GameObject::Destroy(barrel.Owner());  // the player respawned: no exit message comes
    Step(5);
    EXPECT_FALSE(Wind(piece).isEntered);
    EXPECT_EQ(log.Count("NullReference"), 0u);
}

TEST_F(WindAreaTest, AWindWithoutItsCentreSaysSoOnceAndDoesNotBlow) {
    errorsExpected = true;
    Place("WindArea", {0, 0, 0}, 0.0f,
          [](engine::GameObject& copy) { copy.GetComponent<WindArea>()->Center = nullptr; });
    engine::Rigidbody& barrel = FloatingBarrel({0, COLUMN_MIDDLE, 0});
    Step(20);
    EXPECT_EQ(barrel.Velocity().y, 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Center is not set"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
}

}  // namespace
}  // namespace vexmoor
