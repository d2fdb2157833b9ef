// The damage particles on the rider: their emission and speed follow the collision time.
#include "player/SkeletonHealthRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "support/LevelTestSupport.h"

namespace {

using engine::GameObject;

struct ParticleCase {
    const char* name;
    float collisionTime;
    float emission;  // particles per second
    float speed;
};

class DamageParticlesTest : public vexmoor::testsupport::LevelTest,
                            public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(DamageParticlesTest, EmissionAndSpeedFollowTheCollisionTime) {
    const ParticleCase& c = GetParam();
    GameObject& object = GameObject::Create("DamageParticles");
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    auto& renderer = object.AddComponent<vexmoor::SkeletonHealthRenderer>();
    renderer.collisionTime.UseConstant = false;
    renderer.collisionTime.Variable = &CollisionTime();

    CollisionTime().Value = 0.45f;  // something else first, so that each case is a change
    engine_->RunFrame();
    CollisionTime().Value = c.collisionTime;
    engine_->RunFrame();
    EXPECT_NEAR(particles.emissionRateOverTime, c.emission, 1e-5f * std::max(1.0f, c.emission));
    EXPECT_NEAR(particles.simulationSpeed, c.speed, 1e-5f * std::max(1.0f, c.speed));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageParticlesTest,
                         ::testing::Values(ParticleCase{"Unhurt", 0.0f, 0.0f, 1.0f},
                                           ParticleCase{"Hurt", 0.3f, 4.5f, 1.5f},
                                           ParticleCase{"AtDeath", 0.6f, 6.0f, 2.0f},
                                           ParticleCase{"AfterAnInstantDeath", 1000.0f, 5003.0f, 1667.6667f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
