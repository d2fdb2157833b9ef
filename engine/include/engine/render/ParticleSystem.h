#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Billboard particles emitted from its object. Emission and ageing run on scaled game time
// multiplied by the simulation speed; the renderer draws what is alive.
class ParticleSystem : public Component {
public:
    float emissionRateOverTime = 10.0f;  // particles per second
    float simulationSpeed = 1.0f;
    float startLifetime = 1.0f;  // seconds
    float startSize = 0.1f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool looping = true;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    void OnEnable() override;
    void Update() override;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    // Emits `count` particles now (up to the limit), playing or not.
    void Emit(int count);
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(ages_.size()); }
    void Clear() { ages_.clear(); }
    // Advances the simulation by `seconds` of game time (before the simulation speed).
    void Simulate(float seconds);

private:
    std::vector<float> ages_;  // seconds lived, per particle
    float emissionDebt_ = 0.0f;
    bool playing_ = false;
};

}  // namespace engine
