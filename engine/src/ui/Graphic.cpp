#include "engine/ui/Graphic.h"

#include "engine/assets/TypeBuilder.h"
#include "src/ui/UiLayout.h"

namespace engine {

VEX_REGISTER(Graphic) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

bool Graphic::HitTest(Vector2 screenPoint, const ElementLayout& layout) const {
    return layout.ContainsScreenPoint(screenPoint);
}

}  // namespace engine
