#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;  // metres per second squared, down
}  // namespace

VEX_REGISTER(ParticleSystem) {
    type.Field("emissionRateOverTime", &ParticleSystem::emissionRateOverTime)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("material", &ParticleSystem::material)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Emit", &ParticleSystem::Emit);
}

// A copy starts empty: particles belong to the system that emitted them.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      emissionRateOverTime(other.emissionRateOverTime),
      simulationSpeed(other.simulationSpeed),
      useUnscaledTime(other.useUnscaledTime),
      startLifetime(other.startLifetime),
      startSize(other.startSize),
      maxParticles(other.maxParticles),
      playOnAwake(other.playOnAwake),
      looping(other.looping),
      startSpeed(other.startSpeed),
      startColor(other.startColor),
      shapeAngle(other.shapeAngle),
      gravityModifier(other.gravityModifier),
      material(other.material),
      randomSeed(other.randomSeed) {}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Emit(int count) {
    // With maxParticles 100 and 95 alive, Emit(10) adds 5. A limit lowered below the live count
    // gives no room but removes nothing.
    const int room = std::max(0, maxParticles - ParticleCount());
    const int emitted = std::clamp(count, 0, room);
    if (emitted == 0) return;
    // Seeding waits for the first real emission, so a randomSeed set after construction still
    // counts.
    if (!seeded_) {
        random_ = Random(randomSeed);
        seeded_ = true;
    }
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Vector3 forward = transform.Forward();
    const Vector3 right = transform.Right();
    const Vector3 up = transform.Up();
    // An angle of 0 shoots straight along forward, 90 covers a half sphere and 180 the full
    // sphere.
    const float maxAngle = std::clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    for (int i = 0; i < emitted; ++i) {
        // Uniform over the spherical cap around +z: cos(theta) uniform in [cos(max), 1].
        const float cosTheta = random_.Range(std::cos(maxAngle), 1.0f);
        // Rounding could push the difference just below zero, where sqrt would give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random_.Range(0.0f, 2.0f * Mathf::PI);
        const Vector3 direction =
            forward * cosTheta + right * (sinTheta * std::cos(phi)) + up * (sinTheta * std::sin(phi));
        particles_.push_back({0.0f, origin, direction * startSpeed});
    }
}

void ParticleSystem::Simulate(float seconds) {
    const float step = seconds * std::max(0.0f, simulationSpeed);
    const Vector3 pull = Vector3::Down() * (GRAVITY * gravityModifier * step);
    for (Particle& particle : particles_) {
        particle.age += step;
        // Velocity changes before position, so this step's gravity already affects the move.
        particle.velocity += pull;
        particle.position += particle.velocity * step;
    }
    // Expired particles go before emission, which frees their room under maxParticles in the same
    // step.
    std::erase_if(particles_, [this](const Particle& particle) { return particle.age >= startLifetime; });
    // A stopped system still ages and moves what it has already emitted.
    if (!playing_) return;
    // The fraction carries over: a rate of 50 and steps of 0.03 s add 1.5, so 1 is emitted, then
    // 2. What Emit refuses for lack of room is not carried.
    emissionDebt_ += std::max(0.0f, emissionRateOverTime) * step;
    const float whole = std::floor(emissionDebt_);
    emissionDebt_ -= whole;
    Emit(static_cast<int>(whole));
}

}  // namespace engine
