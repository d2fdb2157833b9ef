/*
 * Registers the level asset's three authored fields under the names given as strings here.
 */
#include "progress/LevelItem.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(LevelItem) {
    type.Field("LevelObject", &LevelItem::LevelObject)
        .Field("TargetTime", &LevelItem::TargetTime)
        .Field("TargetCoins", &LevelItem::TargetCoins);
}

}  // namespace vexmoor
