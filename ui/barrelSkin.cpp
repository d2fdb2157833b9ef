#include "ui/barrelSkin.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NullReferenceError.h"

namespace vexmoor {

VEX_REGISTER(barrelSkin) {}

void barrelSkin::ChangeBarrel(engine::Material* mat) {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) engine::ThrowNullReference("barrelSkin's Renderer");
    renderer->SetSharedMaterial(mat);
}

}  // namespace vexmoor
