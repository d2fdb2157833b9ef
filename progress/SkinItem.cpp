/*
 * Registers the skin asset's type with the engine, tying a field name to each data member; the
 * skin's name is absent because it is the asset's own name.
 */
#include "progress/SkinItem.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(SkinItem) {
    type.Field("skinType", &SkinItem::skinType)
        .Field("price", &SkinItem::price)
        .Field("sprite", &SkinItem::sprite)
        .Field("Object3d", &SkinItem::Object3d)
        .Field("mat", &SkinItem::mat)
        .Field("clip", &SkinItem::clip)
        .Field("HatNumber", &SkinItem::HatNumber)
        .Field("texture", &SkinItem::texture)
        .Field("color", &SkinItem::color);
}

}  // namespace vexmoor
