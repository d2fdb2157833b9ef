/*
 * Registers the light's type, colour, intensity and shadow fields under string names, each bound
 * to its member.
 */
#include "engine/render/Light.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(Light) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace engine
