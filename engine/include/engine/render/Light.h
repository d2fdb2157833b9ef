#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A light on its object. A directional light shines along its object's +z over the whole scene;
// the renderer lights with the first enabled directional light it finds (in creation order) and,
// at the quality levels that have them, casts its shadows when `shadows` is set. Other types are
// kept for content but not drawn yet.
class Light : public Component {
public:
    static constexpr int DIRECTIONAL = 0;
    static constexpr int POINT = 1;
    static constexpr int SPOT = 2;

    int type = DIRECTIONAL;
    Color color = Color::White();
    float intensity = 1.0f;  // multiplies `color`
    bool shadows = false;
    float shadowStrength = 1.0f;  // 0 no darkening, 1 full (only ambient light in shadow)
};

}  // namespace engine
