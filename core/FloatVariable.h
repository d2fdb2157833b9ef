#pragma once

#include "engine/assets/DataAsset.h"

namespace vexmoor {

// A float shared through an asset: one component publishes it, any number read it. A written
// value is seen at once by every holder and lasts for the process (it is not saved).
class FloatVariable : public engine::DataAsset {
public:
    FloatVariable() = default;
    explicit FloatVariable(float initialValue) : Value(initialValue) {}

    void SetValue(float value) { Value = value; }
    void SetValue(const FloatVariable& other) { Value = other.Value; }
    // Adds `amount` (or the other variable's value) to Value.
    void ApplyChange(float amount) { Value += amount; }
    void ApplyChange(const FloatVariable& other) { Value += other.Value; }

    float Value = 0;  // authored start value; writers assign it directly or through SetValue
};

}  // namespace vexmoor
