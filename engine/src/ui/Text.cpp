#include "engine/ui/Text.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(Text) {
    type.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Method("SetText", &Text::SetText);
}

}  // namespace engine
