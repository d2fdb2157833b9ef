#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// The geometry its object's MeshRenderer draws: an authored or code-built `mesh`, or else one of
// the built-in primitives by name (see Mesh::Primitive).
class MeshFilter : public Component {
public:
    std::string primitive;  // "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad" or empty
    Ref<Mesh> mesh;         // wins over `primitive` when set

    MeshFilter() = default;
    // A mesh the original owns is copied, so every spawned copy changes its own.
    MeshFilter(const MeshFilter& other);

    // The mesh drawn: `mesh` when set, else the primitive; nullptr when neither names one.
    [[nodiscard]] const Mesh* SharedMesh() const;
    // Hands a mesh built in code to this filter, which keeps it as long as it lives, and points
    // `mesh` at it. Returns the mesh, valid while the filter lives and holds it.
    Mesh& SetMesh(std::unique_ptr<Mesh> owned);
    // Points `mesh` at a mesh owned elsewhere (nullptr: back to the primitive).
    void SetSharedMesh(Mesh* shared);

private:
    std::shared_ptr<Mesh> owned_;
};

}  // namespace engine
