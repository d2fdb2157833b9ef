#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/time/Time.h"

namespace engine {

VEX_REGISTER(ParticleSystem) {
    type.Field("emissionRateOverTime", &ParticleSystem::emissionRateOverTime)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Emit", &ParticleSystem::Emit);
}

// A copy starts empty: particles belong to the system that emitted them.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      emissionRateOverTime(other.emissionRateOverTime),
      simulationSpeed(other.simulationSpeed),
      startLifetime(other.startLifetime),
      startSize(other.startSize),
      maxParticles(other.maxParticles),
      playOnAwake(other.playOnAwake),
      looping(other.looping) {}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(0, maxParticles - ParticleCount());
    ages_.insert(ages_.end(), static_cast<std::size_t>(std::clamp(count, 0, room)), 0.0f);
}

void ParticleSystem::Simulate(float seconds) {
    const float step = seconds * std::max(0.0f, simulationSpeed);
    for (float& age : ages_) age += step;
    std::erase_if(ages_, [this](float age) { return age >= startLifetime; });
    if (!playing_) return;
    emissionDebt_ += std::max(0.0f, emissionRateOverTime) * step;
    const float whole = std::floor(emissionDebt_);
    emissionDebt_ -= whole;
    Emit(static_cast<int>(whole));
}

}  // namespace engine
