#pragma once

#include <cstdint>

namespace vexmoor {

// The four independent kinds of skin; a player wears one of each. Stored in the save record as
// its number, so the numbers never change.
enum class SkinType : std::int32_t {
    Barrel = 0,
    Skeleton = 1,
    Run = 2,
    Hat = 3,
};

}  // namespace vexmoor
