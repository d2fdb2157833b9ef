#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A scene object shared through an asset. It holds a handle: the value reads none once the object
// is destroyed, and stays so until written again.
class GameObjectVariable : public engine::DataAsset {
public:
    GameObjectVariable() = default;
    explicit GameObjectVariable(engine::Ref<engine::GameObject> initialValue) : Value(initialValue) {}

    // Any object of the running scene, or none.
    void SetValue(engine::Ref<engine::GameObject> object) { Value = object; }

    engine::Ref<engine::GameObject> Value;  // none until written (an asset file can only author none)
};

}  // namespace vexmoor
