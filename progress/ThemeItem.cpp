/*
 * Registers the theme asset's type with the engine, tying a field name to each of its data
 * members.
 */
#include "progress/ThemeItem.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(ThemeItem) {
    type.Field("sprite", &ThemeItem::sprite)
        .Field("NumberOfLevels", &ThemeItem::NumberOfLevels)
        .Field("index", &ThemeItem::index)
        .Field("StarsNeededToUnlock", &ThemeItem::StarsNeededToUnlock);
}

}  // namespace vexmoor
