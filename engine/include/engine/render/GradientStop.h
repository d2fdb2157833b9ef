#pragma once

#include "engine/assets/FieldTraits.h"
#include "engine/math/Color.h"

namespace engine {

// A colour at a height of the screen in a camera's gradient background: `position` is 0 at the
// bottom of the screen and 1 at its top.
struct GradientStop {
    VEX_RECORD;
    float position = 0.0f;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine
