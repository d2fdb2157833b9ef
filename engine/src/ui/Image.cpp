#include "engine/ui/Image.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(Image) {
    type.Field("color", &Image::color).Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
}

}  // namespace engine
