/*
 * Gives each renderer a choice between shared materials and private copies. The shared accessors
 * return what the slots hold, nulls included; material() and Materials() replace each shared slot
 * they touch with a copy kept in owned_, so edits made through them reach this renderer alone.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

VEX_REGISTER(Renderer) {
    type.Field("materials", &Renderer::materials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
}

VEX_REGISTER(MeshRenderer) {
    type.Base<Renderer>();
}

Renderer::Renderer(const Renderer& other)
    : Component(other),
      materials(other.materials),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {
    // Private materials are cloned so that the two renderers stay independent and the copy doesn't
    // point at something the source will free; shared ones stay shared.
    for (Ref<Material>& slot : materials) {
        const Material* original = slot.Get();
        if (original == nullptr || !other.OwnsMaterial(original)) continue;
        owned_.push_back(std::make_unique<Material>(*original));
        // The name is taken as it is, so a second (Instance) is not appended.
        owned_.back()->SetIdentity("", original->Name());
        slot.Reset(owned_.back().get());
    }
}

Renderer::~Renderer() = default;

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> result;
    result.reserve(materials.size());
    for (const Ref<Material>& slot : materials) result.push_back(slot.Get());
    return result;
}

Material* Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front().Get();
}

std::vector<Material*> Renderer::Materials() {
    std::vector<Material*> result;
    result.reserve(materials.size());
    for (std::size_t slot = 0; slot < materials.size(); ++slot) result.push_back(OwnCopyOfSlot(slot));
    return result;
}

Material* Renderer::material() {
    return materials.empty() ? nullptr : OwnCopyOfSlot(0);
}

// Private copies that lose their slot stay in owned_, so pointers handed out earlier remain valid
// while the renderer lives.
void Renderer::SetSharedMaterials(const std::vector<Material*>& shared) {
    materials.assign(shared.begin(), shared.end());
}

void Renderer::SetSharedMaterial(Material* shared) {
    if (materials.empty())
        materials.emplace_back(shared);
    else
        materials.front().Reset(shared);
}

bool Renderer::OwnsMaterial(const Material* candidate) const {
    return candidate != nullptr && std::any_of(owned_.begin(), owned_.end(),
                                               [candidate](const auto& owned) { return owned.get() == candidate; });
}

Material* Renderer::OwnCopyOfSlot(std::size_t slot) {
    Material* current = materials[slot].Get();
    // Makes repeated calls return the same copy: Stone becomes Stone (Instance) once, and later
    // calls return that.
    if (current == nullptr || OwnsMaterial(current)) return current;
    auto copy = std::make_unique<Material>(*current);
    copy->SetIdentity("", current->Name() + " (Instance)");
    Material* result = copy.get();
    owned_.push_back(std::move(copy));
    materials[slot].Reset(result);
    return result;
}

}  // namespace engine
