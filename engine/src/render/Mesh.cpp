/*
 * Keeps a mesh's derived data in step with its vertices and indices: smooth normals and a bounding
 * box. Code that edits the vertex or index arrays directly must call the Recalculate methods
 * itself; loading does so through OnLoaded.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(Mesh) {
    type.Field("vertices", &Mesh::vertices)
        .Field("normals", &Mesh::normals)
        .Field("uv", &Mesh::uv)
        .Field("triangles", &Mesh::triangles)
        .Field("subMeshes", &Mesh::subMeshes);
}

Mesh::Mesh(std::string name) {
    SetIdentity("", std::move(name));
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices.size());
    const auto count = static_cast<int>(vertices.size());
    const auto addFaces = [&](std::span<const int> indices) {
        // Seven indices give two faces, at 0 and 3; the leftover one is dropped.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            // The cross product's length is twice the face's area: larger faces weigh more.
            const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    };
    for (int s = 0; s < SubMeshCount(); ++s) addFaces(SubMeshIndices(s));
    normals.resize(vertices.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        // A vertex with no face, or whose faces cancel out, has no direction to normalise and gets
        // up instead.
        const Vector3 unit = sums[i].Normalized();
        normals[i] = unit == Vector3::Zero() ? Vector3::Up() : unit;
    }
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 low = vertices.front();
    Vector3 high = vertices.front();
    for (const Vector3& v : vertices) {
        low = Vector3::Min(low, v);
        high = Vector3::Max(high, v);
    }
    // Stored as centre and full size: corners (-1, 0, 0) and (3, 2, 0) give (1, 1, 0) and (4, 2,
    // 0).
    bounds_ = {(low + high) * 0.5f, high - low};
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    subMeshes.clear();
    bounds_ = {};
    MarkChanged();
}

std::span<const int> Mesh::SubMeshIndices(int index) const {
    // Without submeshes the whole triangles list acts as submesh 0. The span points into the
    // mesh's own arrays, so changing them can leave it dangling.
    if (subMeshes.empty()) return index == 0 ? std::span<const int>(triangles) : std::span<const int>();
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<std::size_t>(index)];
}

void Mesh::OnLoaded() {
    if (normals.size() != vertices.size()) RecalculateNormals();
    RecalculateBounds();
}

}  // namespace engine
