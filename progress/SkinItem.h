#pragma once

#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "progress/SkinType.h"

namespace vexmoor {

// One skin of the catalogue: an authored data asset in its kind's folder (Helpers::BARRELS_PATH
// and the others). Its asset name is its identity; the save record refers to it by that name.
//
// Pictures, materials, clips and textures are named by resource path rather than held as
// rendering objects, so that the progress code needs no renderer; the shop and the skin
// application resolve them. An empty path means none.
class SkinItem : public engine::DataAsset {
public:
    // The skin's name and identity (the asset's name).
    [[nodiscard]] const std::string& skinName() const { return Name(); }

    SkinType skinType = SkinType::Barrel;
    int price = 0;                             // coins; 0 means free: owned from the start, never bought
    std::string sprite;                        // shop thumbnail; when empty the shop shows the skin's name
    engine::Ref<engine::GameObject> Object3d;  // Barrel skins: the barrel model template
    std::string mat;                           // Skeleton skins: the material of the rider's bones
    std::string clip;                          // Run skins: the clip replacing the running animation
    int HatNumber = -1;   // Hat skins: position of the shown hat among the rider model's hats; -1 none
    std::string texture;  // carried by the asset, read by nothing
    engine::Color color;  // carried by the asset, read by nothing
};

}  // namespace vexmoor
