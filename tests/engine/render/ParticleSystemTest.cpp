// Particle systems as game code drives them without a renderer: emission over time, lifetimes,
// play and stop, game time, spawned copies, and where particles go once emitted.
#include "engine/render/ParticleSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "support/EngineFrames.h"
#include "support/MathTestSupport.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;
using engine::test::IsNear;
using vexmoor::testsupport::RunFrames;

// Frames of a quarter second: emission counts over them are exact.
constexpr double FRAME_SECONDS = 0.25;

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system on its own object, set up by `configure` before it is enabled.
    ParticleSystem& MakeSystem(const std::function<void(ParticleSystem&)>& configure = {}) {
        GameObject& object = GameObject::Create("Sparks");
        object.SetActive(false);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.startLifetime = 100.0f;  // long enough to count emissions
        if (configure) configure(system);
        object.SetActive(true);
        return system;
    }

    engine::Engine engine{{.headless = true}};
};

// Emission is rate × seconds × simulation speed, the fractions carried from step to step.
struct EmissionCase {
    std::string name;
    float rate;
    float simulationSpeed;
    int steps;  // of FRAME_SECONDS each
    int particles;
};

class ParticleEmissionTest : public ParticleSystemTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmissionTest, EmitsRateTimesSecondsTimesSimulationSpeed) {
    const EmissionCase& c = GetParam();
    ParticleSystem& system = MakeSystem([&c](ParticleSystem& s) {
        s.emissionRateOverTime = c.rate;
        s.simulationSpeed = c.simulationSpeed;
    });
    for (int i = 0; i < c.steps; ++i) system.Simulate(static_cast<float>(FRAME_SECONDS));
    EXPECT_EQ(system.ParticleCount(), c.particles);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParticleEmissionTest,
    ::testing::Values(EmissionCase{"OneStep", 10.0f, 1.0f, 1, 2}, EmissionCase{"FractionCarried", 10.0f, 1.0f, 2, 5},
                      EmissionCase{"UnderOnePerStep", 3.0f, 1.0f, 4, 3}, EmissionCase{"DoubleSpeed", 10.0f, 2.0f, 1, 5},
                      EmissionCase{"HalfSpeed", 10.0f, 0.5f, 4, 5}, EmissionCase{"NoRate", 0.0f, 1.0f, 4, 0},
                      EmissionCase{"NegativeRate", -10.0f, 1.0f, 4, 0},
                      EmissionCase{"NegativeSpeed", 10.0f, -1.0f, 4, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(ParticleSystemTest, PlayOnAwakeDecidesWhetherItEmitsFromTheStart) {
    ParticleSystem& eager = MakeSystem([](ParticleSystem& s) { s.emissionRateOverTime = 8.0f; });
    ParticleSystem& idle = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 8.0f;
        s.playOnAwake = false;
    });
    EXPECT_TRUE(eager.IsPlaying());
    EXPECT_FALSE(idle.IsPlaying());
    engine.RunFrameWithDelta(FRAME_SECONDS);
    EXPECT_EQ(eager.ParticleCount(), 2);
    EXPECT_EQ(idle.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesLiveForTheirLifetimeOfSimulatedTime) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 0.0f;
        s.startLifetime = 0.5f;
    });
    system.Emit(2);
    system.Simulate(0.25f);
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Simulate(0.25f);  // the first two reach their lifetime
    EXPECT_EQ(system.ParticleCount(), 3);
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);

    system.simulationSpeed = 2.0f;
    system.Emit(4);
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 100.0f;
        s.maxParticles = 5;
        s.playOnAwake = false;
    });
    system.Emit(3);
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Emit(-2);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Play();
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsEmissionButNotTheLivingParticles) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 8.0f;
        s.startLifetime = 1.0f;
    });
    system.Simulate(0.25f);
    ASSERT_EQ(system.ParticleCount(), 2);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    system.Simulate(0.75f);
    EXPECT_EQ(system.ParticleCount(), 2);
    system.Emit(1);  // emitting by hand works while stopped
    EXPECT_EQ(system.ParticleCount(), 3);
    system.Simulate(0.25f);  // the first two are a second old
    EXPECT_EQ(system.ParticleCount(), 1);

    system.Play();
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, RunsOnScaledGameTimeAndFreezesWhenTimeStops) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 10.0f;
        s.startLifetime = 2.0f;
    });
    RunFrames(engine, 4, FRAME_SECONDS);
    EXPECT_EQ(system.ParticleCount(), 10);

    engine::Time::SetTimeScale(0.0f);
    RunFrames(engine, 40, FRAME_SECONDS);
    EXPECT_EQ(system.ParticleCount(), 10);  // none emitted, none aged out

    engine::Time::SetTimeScale(0.5f);
    RunFrames(engine, 4, FRAME_SECONDS);
    EXPECT_EQ(system.ParticleCount(), 15);
    RunFrames(engine, 8, FRAME_SECONDS);
    // 2.5 s of game time in all and 10 more emitted: the five emitted in the first half second
    // have lived their two seconds.
    EXPECT_EQ(system.ParticleCount(), 20);
}

// A celebration over a stopped game runs on real time; its copy keeps the choice.
TEST_F(ParticleSystemTest, OnUnscaledTimeItGoesOnWhileTimeStands) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 10.0f;
        s.startLifetime = 2.0f;
        s.useUnscaledTime = true;
    });
    engine::Time::SetTimeScale(0.0f);
    RunFrames(engine, 4, FRAME_SECONDS);
    EXPECT_EQ(system.ParticleCount(), 10);
    RunFrames(engine, 16, FRAME_SECONDS);
    EXPECT_EQ(system.ParticleCount(), 20) << "the first ten have lived their two seconds";
    engine::Time::SetTimeScale(1.0f);

    const ParticleSystem* copy = GameObject::Instantiate(system.Owner()).GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->useUnscaledTime);
}

TEST_F(ParticleSystemTest, ASpawnedCopyStartsEmpty) {
    ParticleSystem& original = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 10.0f;
        s.startLifetime = 3.0f;
        s.maxParticles = 50;
    });
    original.Simulate(0.25f);  // 2 particles and half of one owed
    ASSERT_EQ(original.ParticleCount(), 2);

    ParticleSystem* copy = GameObject::Instantiate(original.Owner()).GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ParticleCount(), 0);
    EXPECT_TRUE(copy->IsPlaying());  // it plays on awake as the original did
    EXPECT_EQ(copy->emissionRateOverTime, 10.0f);
    EXPECT_EQ(copy->startLifetime, 3.0f);
    EXPECT_EQ(copy->maxParticles, 50);
    copy->Simulate(0.25f);
    EXPECT_EQ(copy->ParticleCount(), 2);  // the owed half stays with the original
    EXPECT_EQ(original.ParticleCount(), 2);

    original.Stop();
    original.playOnAwake = false;
    ParticleSystem* quiet = GameObject::Instantiate(original.Owner()).GetComponent<ParticleSystem>();
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesLeaveTheirObjectAlongItsForwardAxisAndFallWithGravity) {
    GameObject& dust = GameObject::Create("Dust");
    dust.SetActive(false);
    auto& system = dust.AddComponent<engine::ParticleSystem>();
    system.emissionRateOverTime = 0.0f;
    system.startLifetime = 10.0f;
    system.startSpeed = 2.0f;
    system.shapeAngle = 30.0f;
    dust.GetTransform().SetPosition({1, 2, 3});
    dust.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    dust.SetActive(true);

    system.Emit(50);
    ASSERT_EQ(system.ParticleCount(), 50);
    const float cosLimit = std::cos(30.0f * engine::Mathf::Deg2Rad) - 1e-4f;
    for (const auto& particle : system.Particles()) {
        EXPECT_THAT(particle.position, IsNear(Vector3{1, 2, 3}, 1e-5f));
        EXPECT_NEAR(particle.velocity.Magnitude(), 2.0f, 1e-4f);
        EXPECT_GE(Vector3::Dot(particle.velocity.Normalized(), Vector3::Right()), cosLimit);
    }
    // Not all along the axis: the cone is filled.
    const auto spread = std::count_if(system.Particles().begin(), system.Particles().end(), [](const auto& p) {
        return Vector3::Dot(p.velocity.Normalized(), Vector3::Right()) < 0.99f;
    });
    EXPECT_GT(spread, 10);

    const Vector3 start = system.Particles()[0].velocity;
    dust.GetTransform().SetPosition({50, 50, 50});  // particles do not follow their object
    system.gravityModifier = 1.0f;
    system.simulationSpeed = 2.0f;
    system.Simulate(0.25f);  // half a second of particle time
    const auto& moved = system.Particles()[0];
    EXPECT_NEAR(moved.velocity.y, start.y - 9.81f * 0.5f, 1e-3f);
    EXPECT_THAT(moved.position, IsNear(Vector3{1, 2, 3} + moved.velocity * 0.5f, 1e-3f));
}

TEST_F(ParticleSystemTest, ParticleDirectionsRepeatForTheSameSeed) {
    const auto directions = [](std::uint32_t seed) {
        GameObject& object = GameObject::Create("Sparks");
        auto& system = object.AddComponent<engine::ParticleSystem>();
        system.randomSeed = seed;
        system.Emit(5);
        std::vector<Vector3> result;
        for (const auto& p : system.Particles()) result.push_back(p.velocity);
        return result;
    };
    EXPECT_EQ(directions(7), directions(7));
    EXPECT_NE(directions(7), directions(8));
}

}  // namespace
