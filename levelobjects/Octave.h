#pragma once

#include "engine/assets/FieldTraits.h"
#include "engine/math/Vector2.h"

namespace vexmoor {

// One wave layer of a SeaMovement sea. In JSON: {"speed": [1, 0.5], "scale": [3, 3], "height": 0.4,
// "alternate": false}.
struct Octave {
    VEX_RECORD;

    // Plain layer: drift of the noise pattern, grid cells per second along x and z. Alternating
    // layer: its length is the phase speed, radians per second.
    engine::Vector2 speed;
    // Noise frequency along x and z: the number of noise cells across the whole grid.
    engine::Vector2 scale;
    float height = 0;        // amplitude, grid units (times the sea's y scale)
    bool alternate = false;  // true: a standing, pulsing layer; false: a drifting one
};

}  // namespace vexmoor
