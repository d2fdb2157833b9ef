#include "engine/render/GradientStop.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(GradientStop) {
    type.Field("position", &GradientStop::position).Field("color", &GradientStop::color);
}

}  // namespace engine
