#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// Billboard particles emitted from its object. Emission and ageing run on scaled game time
// multiplied by the simulation speed; the renderer draws what is alive.
//
// A particle starts at its object's world position, moving at `startSpeed` in a random direction
// within `shapeAngle` degrees of the object's +z, and then moves in world space (moving the
// object later does not carry it), pulled down by gravity times `gravityModifier`. It is drawn
// as a round, soft-edged square facing the camera, `startSize` metres across, in `startColor`
// times the material's colour and texture (when `material` is set), fading out over the last
// third of its life. Directions are drawn from a generator seeded by `randomSeed`, so a system
// repeats itself.
class ParticleSystem : public Component {
public:
    float emissionRateOverTime = 10.0f;  // particles per second
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;  // true: runs on real time, on through a slowed or stopped game
    float startLifetime = 1.0f;    // seconds
    float startSize = 0.1f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool looping = true;
    float startSpeed = 1.0f;  // metres per second
    Color startColor = Color::White();
    float shapeAngle = 25.0f;  // degrees from the object's +z, in [0, 180]
    float gravityModifier = 0.0f;
    Ref<Material> material;  // none: plain `startColor`
    std::uint32_t randomSeed = 1;

    // One living particle, in world space.
    struct Particle {
        float age = 0.0f;  // seconds lived
        Vector3 position;
        Vector3 velocity;  // metres per second
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    void OnEnable() override;
    void Update() override;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    // Emits `count` particles now (up to the limit), playing or not.
    void Emit(int count);
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(particles_.size()); }
    void Clear() { particles_.clear(); }
    // Advances the simulation by `seconds` of game time (before the simulation speed).
    void Simulate(float seconds);

    // The living particles, oldest first; valid until the system next changes.
    [[nodiscard]] std::span<const Particle> Particles() const { return particles_; }

private:
    std::vector<Particle> particles_;
    float emissionDebt_ = 0.0f;
    bool playing_ = false;
    Random random_{1};
    bool seeded_ = false;  // random_ follows randomSeed from the first emission
};

}  // namespace engine
