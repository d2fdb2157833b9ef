#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A shape from a triangle mesh in local space: its convex hull when `convex`, else the triangles
// themselves. Triangle meshes are for static colliders only; on a body they fall back to the
// convex hull (with a warning), since a hollow moving shape cannot be solved reliably.
class MeshCollider final : public Collider {
public:
    [[nodiscard]] const std::vector<Vector3>& Vertices() const { return vertices_; }
    // Indices into Vertices(), three per triangle (unused by the convex hull).
    [[nodiscard]] const std::vector<int>& Triangles() const { return triangles_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    [[nodiscard]] bool Convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    VEX_REFLECT_FRIEND(MeshCollider);
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace engine
