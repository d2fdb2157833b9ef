#include "levelobjects/FoliageInteractor.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

VEX_REGISTER(FoliageInteractor) {
    type.Field("interactRadius", &FoliageInteractor::interactRadius)
        .Field("interactStrength", &FoliageInteractor::interactStrength);
}

void FoliageInteractor::Update() {
    const engine::Vector3 at = GetTransform().Position();
    engine::Shader::SetGlobalVector(ACTOR_POSITION, {at.x, at.y, at.z, 0.0f});
    engine::Shader::SetGlobalFloat(INTERACTION_RADIUS, interactRadius);
    engine::Shader::SetGlobalFloat(INTERACTION_STRENGTH, interactStrength);
}

}  // namespace vexmoor
