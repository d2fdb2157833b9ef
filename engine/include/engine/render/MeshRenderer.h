#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws its object's MeshFilter mesh: sub-mesh i with material slot i. Slots past the last
// sub-mesh draw the last sub-mesh again; an empty slot draws in magenta; sub-meshes without a
// slot are not drawn.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;
};

}  // namespace engine
