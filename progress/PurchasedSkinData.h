#pragma once

#include <string>

#include "progress/SkinType.h"

namespace vexmoor {

class SkinItem;

// One skin bought with coins, in GameData::_PurchasedSkinList. A skin is owned when an entry has
// both its name and its kind. Assigning the fields does not save.
class PurchasedSkinData {
public:
    PurchasedSkinData() = default;
    explicit PurchasedSkinData(const SkinItem& item);
    PurchasedSkinData(std::string skinName, SkinType skinType) : _SkinName(std::move(skinName)), _SkinType(skinType) {}

    // Stored fields, in stored order.
    std::string _SkinName;  // the name of the skin's SkinItem asset
    SkinType _SkinType = SkinType::Barrel;
};

}  // namespace vexmoor
