#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// What every drawing component has: material slots and shadow switches. Shown while enabled and
// its object is active.
//
// Shared and own materials. The slots hold shared material assets: changing one changes every
// renderer that uses it. Materials() / material() give this renderer copies of its own instead,
// made on first use from what the slots hold (named "<name> (Instance)"), which then take the
// slots' place; SharedMaterials() / sharedMaterial() return whatever the slots hold now. Own
// copies live as long as the renderer.
class Renderer : public Component {
public:
    std::vector<Ref<Material>> materials;  // designer-set slots
    bool castShadows = true;
    bool receiveShadows = true;

    ~Renderer() override;

    // The slots as they are; nullptr for an empty slot.
    [[nodiscard]] std::vector<Material*> SharedMaterials() const;
    // Slot 0 as it is; nullptr when there is no slot or it is empty.
    [[nodiscard]] Material* sharedMaterial() const;
    // Every slot's own copy, made now for the slots that have none; empty slots stay nullptr.
    std::vector<Material*> Materials();
    // Slot 0's own copy, made now if needed; nullptr when there is no slot or it is empty.
    Material* material();

    // Replace the slots with shared materials. Own copies made before are kept until the
    // renderer goes, though no longer drawn.
    void SetSharedMaterials(const std::vector<Material*>& shared);
    void SetSharedMaterial(Material* shared);  // slot 0 (added when there is none)

    // Whether `candidate` is one of this renderer's own copies.
    [[nodiscard]] bool OwnsMaterial(const Material* candidate) const;

protected:
    Renderer() = default;
    // A spawned copy gets copies of the original's own materials, not the originals.
    Renderer(const Renderer& other);

private:
    Material* OwnCopyOfSlot(std::size_t slot);

    std::vector<std::unique_ptr<Material>> owned_;
};

}  // namespace engine
