#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/math/Vector3.h"

namespace vexmoor {

// A 3-vector shared through an asset (the level's spawn position, world units). A written value is
// seen at once by every holder and lasts for the process (it is not saved).
class VectorVariable : public engine::DataAsset {
public:
    void SetValue(const engine::Vector3& value) { Value = value; }
    void SetValue(const VectorVariable& other) { Value = other.Value; }

    // Reads as its value, so holders pass the variable where a vector is wanted.
    operator engine::Vector3() const { return Value; }

    engine::Vector3 Value;  // authored start value; writers assign it directly or through SetValue
};

}  // namespace vexmoor
