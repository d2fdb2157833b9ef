#include "engine/physics/MeshCollider.h"

namespace engine {

VEX_REGISTER(MeshCollider) {
    type.Base<Collider>()
        .Field("vertices", &MeshCollider::vertices_)
        .Field("triangles", &MeshCollider::triangles_)
        .Field("convex", &MeshCollider::convex_);
}

// Both arrays are in place before the single notification, so new triangles never meet old
// vertices.
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

}  // namespace engine
