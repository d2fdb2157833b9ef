#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box in a mesh's local space (metres).
struct Bounds {
    Vector3 center;
    Vector3 size;

    [[nodiscard]] Vector3 Min() const { return center - size * 0.5f; }
    [[nodiscard]] Vector3 Max() const { return center + size * 0.5f; }
};

// Triangle geometry in its object's local space: an authored data asset, one of the built-in
// primitives, or built and changed in code (a procedural surface rewrites `vertices` every frame).
//
// Triangles are index triples into `vertices`. A triangle faces the side its normal
// Cross(b - a, c - a) points to (clockwise as seen from the front); only that side is drawn.
// `normals` and `uv`, when given, have one entry per vertex; missing texture coordinates read
// (0, 0), missing normals are computed on load. With `subMeshes` set, each list is one sub-mesh
// drawn with the renderer's material of the same slot and `triangles` is not drawn; without,
// `triangles` is the one sub-mesh.
//
// Code that changes the arrays calls MarkChanged() (RecalculateNormals does) so that the renderer
// uploads them again before it next draws. Indices outside the vertex range make the renderer
// skip the mesh (logged once).
class Mesh : public DataAsset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    std::vector<std::vector<int>> subMeshes;

    Mesh() = default;
    explicit Mesh(std::string name);
    Mesh(const Mesh& other) = default;  // a new mesh with the same geometry

    // Smooth normals: each vertex gets the area-weighted mean of the faces around it (vertices
    // in no triangle get (0, 1, 0)). Marks the mesh changed.
    void RecalculateNormals();
    // The box around `vertices` (empty: a zero box at the origin). Not kept up to date by
    // itself: recompute after moving vertices when the bounds matter.
    void RecalculateBounds();
    [[nodiscard]] const Bounds& GetBounds() const { return bounds_; }

    // Removes all geometry. Marks the mesh changed.
    void Clear();
    void MarkChanged() { ++version_; }
    // Increases on every change; the renderer re-uploads when it differs from what it has.
    [[nodiscard]] std::uint64_t Version() const { return version_; }

    [[nodiscard]] int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // Index list of sub-mesh `index` in [0, SubMeshCount()); empty outside.
    [[nodiscard]] std::span<const int> SubMeshIndices(int index) const;

    // Normals when the file gives none, then the bounds.
    void OnLoaded() override;

    // The built-in primitive named "Cube" (edge 1), "Sphere" (diameter 1), "Cylinder" and
    // "Capsule" (height 2, diameter 1, along y), "Plane" (10 x 10 on xz, facing +y) or "Quad"
    // (1 x 1 on xy, facing -z), all centred on the origin; nullptr for any other name. Shared for
    // the life of the process: never change one.
    [[nodiscard]] static const Mesh* Primitive(std::string_view name);

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
