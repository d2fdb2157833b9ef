/*
 * Registers the color and raycastTarget fields under their string names.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(Graphic) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
