#include "ui/ChangeBoneMaterial.h"

#include <cstddef>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NullReferenceError.h"

namespace vexmoor {

namespace {

// The skin's material, resolved by its resource path; the null-reference error when it has none.
engine::Material& SkinMaterial(const SkinItem& item) {
    engine::Material* material =
        item.mat.empty() ? nullptr : engine::Engine::Current().Assets().Load<engine::Material>(item.mat);
    if (material == nullptr) engine::ThrowNullReference("the material of skin '" + item.skinName() + "'");
    return *material;
}

}  // namespace

VEX_REGISTER(ChangeBoneMaterial) {}

void ChangeBoneMaterial::ChangeMaterial(const SkinItem& item) {
    const engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) engine::ThrowNullReference("ChangeBoneMaterial's Renderer");
    const std::vector<engine::Material*> shared = renderer->SharedMaterials();
    constexpr auto SLOT = static_cast<std::size_t>(BONE_MATERIAL_SLOT);
    if (shared.size() <= SLOT || shared[SLOT] == nullptr)
        engine::ThrowNullReference("material slot 4 of " + Owner().Name() + "'s Renderer");
    const engine::Material& source = SkinMaterial(item);
    shared[SLOT]->CopyPropertiesFrom(source);
    shared[SLOT]->color = source.color;
}

void ChangeBoneMaterial::ChangeChildrenSkeletonMaterial(const SkinItem& item) {
    const engine::Material& source = SkinMaterial(item);
    for (engine::Renderer* renderer : Owner().GetComponentsInChildren<engine::Renderer>(true)) {
        const engine::Material* shown = renderer->sharedMaterial();
        if (shown == nullptr || !shown->Name().starts_with(PURCHASED_MATERIAL_PREFIX)) continue;
        renderer->material()->CopyPropertiesFrom(source);
    }
}

}  // namespace vexmoor
