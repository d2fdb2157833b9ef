#pragma once

#include "engine/assets/DataAsset.h"

namespace vexmoor {

// A flag shared through an asset (the brake button held down). A written value is seen at once by
// every holder and lasts for the process (it is not saved).
class BoolVariable : public engine::DataAsset {
public:
    void SetValue(bool value) { Value = value; }
    void SetValue(const BoolVariable& other) { Value = other.Value; }

    // Reads as its value, so holders test the variable itself.
    operator bool() const { return Value; }

    bool Value = false;  // authored start value; writers assign it directly or through SetValue
};

}  // namespace vexmoor
