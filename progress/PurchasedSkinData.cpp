/*
 * Copies the item's name and kind, so the entry keeps no reference to the asset.
 */
#include "progress/PurchasedSkinData.h"

#include "progress/SkinItem.h"

namespace vexmoor {

PurchasedSkinData::PurchasedSkinData(const SkinItem& item) : _SkinName(item.skinName()), _SkinType(item.skinType) {}

}  // namespace vexmoor
