#include "engine/physics/PhysicsSettings.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(PhysicsSettings) {
    type.Field("gravity", &PhysicsSettings::gravity)
        .Field("solverIterations", &PhysicsSettings::solverIterations)
        .Field("defaultMaxAngularSpeed", &PhysicsSettings::defaultMaxAngularSpeed)
        .Field("defaultContactOffset", &PhysicsSettings::defaultContactOffset)
        .Field("defaultFriction", &PhysicsSettings::defaultFriction)
        .Field("defaultBounciness", &PhysicsSettings::defaultBounciness)
        .Field("frictionCombine", &PhysicsSettings::frictionCombine)
        .Field("bounceCombine", &PhysicsSettings::bounceCombine)
        .Field("bounceThreshold", &PhysicsSettings::bounceThreshold)
        .Field("sleepThreshold", &PhysicsSettings::sleepThreshold)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
}

// For 0.2 and 0.6, Minimum gives 0.2, Multiply 0.12, Maximum 0.6 and Average 0.4. Average leaves
// the switch for the final return, which also catches a mode outside the enum, so there is a
// result in every case.
float PhysicsSettings::Combine(PhysicsCombine mode, float a, float b) {
    switch (mode) {
        case PhysicsCombine::Minimum:
            return std::min(a, b);
        case PhysicsCombine::Multiply:
            return a * b;
        case PhysicsCombine::Maximum:
            return std::max(a, b);
        case PhysicsCombine::Average:
            break;
    }
    return 0.5f * (a + b);
}

}  // namespace engine
