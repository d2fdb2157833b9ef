#pragma once

#include <cstdint>

namespace vexmoor {

// Where the follow camera looks at the rider from. The numbers are fixed: they are compared.
enum class CameraAngle : std::int32_t {
    Left = 0,
    Center = 1,
    Right = 2,
};

}  // namespace vexmoor
