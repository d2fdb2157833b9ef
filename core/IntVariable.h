#pragma once

#include <cstdint>

#include "engine/assets/DataAsset.h"

namespace vexmoor {

// A 32-bit signed integer shared through an asset (the coins of a level's payout). A written
// value is seen at once by every holder and lasts for the process (it is not saved).
class IntVariable : public engine::DataAsset {
public:
    IntVariable() = default;
    explicit IntVariable(std::int32_t initialValue) : Value(initialValue) {}

    void SetValue(std::int32_t value) { Value = value; }
    void SetValue(const IntVariable& other) { Value = other.Value; }
    // Adds `amount` (or the other variable's value) to Value; the sum must stay within 32 bits.
    void ApplyChange(std::int32_t amount) { Value += amount; }
    void ApplyChange(const IntVariable& other) { Value += other.Value; }

    std::int32_t Value = 0;  // authored start value; writers assign it directly or through SetValue
};

}  // namespace vexmoor
