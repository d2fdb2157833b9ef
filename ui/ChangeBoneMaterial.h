#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "progress/SkinItem.h"

namespace vexmoor {

// On the skeleton's renderer object: puts a skeleton skin's material on the bones. Keeps no state.
class ChangeBoneMaterial : public engine::Component {
public:
    static constexpr int BONE_MATERIAL_SLOT = 4;  // the fifth material of the renderer
    static constexpr std::string_view PURCHASED_MATERIAL_PREFIX = "SkinPurchase";

    // Copies every property of the skin's material into the shared material of slot 4 of this
    // object's renderer, then its colour: every model using that material shows the new bones.
    void ChangeMaterial(const SkinItem& item);
    // Copies every property of the skin's material into the own material of each renderer of this
    // object's hierarchy whose material's name starts with PURCHASED_MATERIAL_PREFIX.
    void ChangeChildrenSkeletonMaterial(const SkinItem& item);
};

}  // namespace vexmoor
