#include "player/SkeletonHealthRenderer.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

namespace {
constexpr float TIME_TO_DEATH = 0.6f;           // seconds: where the effect reaches its strongest
constexpr float BASE_EMISSION = 3.0f;           // particles per second as soon as there is damage
constexpr float EMISSION_AT_DEATH_GAIN = 3.0f;  // extra particles per second at the time to death
}  // namespace

VEX_REGISTER(SkeletonHealthRenderer) {
    type.Field("collisionTime", &SkeletonHealthRenderer::collisionTime);
}

void SkeletonHealthRenderer::Start() {
    PS = GetComponent<engine::ParticleSystem>();
}

void SkeletonHealthRenderer::Update() {
    const float damage = collisionTime.Value();
    engine::ParticleSystem& particles = *PS;
    particles.emissionRateOverTime =
        damage != 0.0f ? damage * EMISSION_AT_DEATH_GAIN / TIME_TO_DEATH + BASE_EMISSION : 0.0f;
    particles.simulationSpeed = damage / TIME_TO_DEATH + 1.0f;
}

}  // namespace vexmoor
