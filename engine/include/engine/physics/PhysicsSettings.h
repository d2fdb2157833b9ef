#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/math/Vector3.h"

namespace engine {

// How the two surfaces of a contact are combined into one friction or bounciness value.
enum class PhysicsCombine : int {
    Average = 0,
    Minimum = 1,
    Multiply = 2,
    Maximum = 3,
};

// Project-wide physics settings, authored at assets/resources/Settings/Physics.json. The physics
// world reads them when it is created (defaults below when the file is absent) and again on
// PhysicsWorld::ApplySettings.
class PhysicsSettings final : public DataAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/Physics";

    Vector3 gravity{0.0f, -9.81f, 0.0f};  // m/s^2
    int solverIterations = 10;            // contact and joint solver passes per step, >= 1
    // Cap on a body's angular speed applied before each step (rad/s), unless the body sets its own.
    float defaultMaxAngularSpeed = 7.0f;
    // Contacts separated by at most this much (metres) count as touching for collision messages.
    float defaultContactOffset = 0.01f;
    // Surface values of colliders that have no PhysicMaterial.
    float defaultFriction = 0.6f;
    float defaultBounciness = 0.0f;
    PhysicsCombine frictionCombine = PhysicsCombine::Average;
    PhysicsCombine bounceCombine = PhysicsCombine::Average;
    // Impacts slower than this (m/s, along the normal) do not bounce.
    float bounceThreshold = 2.0f;
    // A body whose mass-normalised kinetic energy (m^2/s^2) stays below this for two seconds falls
    // asleep, unless the body sets its own threshold.
    float sleepThreshold = 0.005f;
    // Whether queries report trigger colliders when the caller leaves it to the project.
    bool queriesHitTriggers = true;

    // Combines the two sides' values with `mode`.
    [[nodiscard]] static float Combine(PhysicsCombine mode, float a, float b);
};

}  // namespace engine
