/*
 * Chooses the mesh to draw: the one set explicitly, else a built-in primitive by name, else null.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(MeshFilter) {
    type.Field("primitive", &MeshFilter::primitive).Field("mesh", &MeshFilter::mesh);
}

MeshFilter::MeshFilter(const MeshFilter& other) : Component(other), primitive(other.primitive), mesh(other.mesh) {
    // A mesh the source owns and still uses is cloned, so edits to one filter's mesh don't show in
    // the other; a shared mesh stays shared.
    if (other.owned_ != nullptr && other.mesh == other.owned_.get()) {
        owned_ = std::make_shared<Mesh>(*other.owned_);
        mesh.Reset(owned_.get());
    }
}

const Mesh* MeshFilter::SharedMesh() const {
    if (const Mesh* set = mesh.Get()) return set;
    return primitive.empty() ? nullptr : Mesh::Primitive(primitive);
}

Mesh& MeshFilter::SetMesh(std::unique_ptr<Mesh> owned) {
    owned_ = std::move(owned);
    // Null yields a fresh empty mesh, so the returned reference is valid.
    if (owned_ == nullptr) owned_ = std::make_shared<Mesh>();
    mesh.Reset(owned_.get());
    return *owned_;
}

void MeshFilter::SetSharedMesh(Mesh* shared) {
    mesh.Reset(shared);
}

}  // namespace engine
