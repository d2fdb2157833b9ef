#include "src/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/debug/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "src/physics/BulletConvert.h"
#include "src/physics/BulletWorld.h"

namespace engine {

namespace {

constexpr float MIN_EXTENT = 1e-4f;  // metres; degenerate sizes are clamped to this
constexpr float PI = std::numbers::pi_v<float>;
// Bullet's default margin. Box and cylinder margins lie inside the shape, so they keep their size,
// but a margin larger than the shape itself would turn it inside out.
constexpr float DEFAULT_MARGIN = 0.04f;
// Hull margins grow the shape outward: keep them thin.
constexpr float HULL_MARGIN = 0.005f;

float InnerMargin(float smallestHalfExtent) {
    // A smallest half extent of 0.1 gives a margin of 0.02; from 0.2 upwards the default 0.04
    // applies.
    return std::min(DEFAULT_MARGIN, 0.2f * smallestHalfExtent);
}

// Bounds grown by Bullet's contact breaking distance. Bullet pads the broadphase bounds of whole
// objects, but culls the children of a compound by their bare bounds: a box child resting on a box
// with a hair of separation would lose its contacts every other step.
template <class Shape>
class Padded final : public Shape {
public:
    using Shape::Shape;
    void getAabb(const btTransform& transform, btVector3& low, btVector3& high) const override {
        Shape::getAabb(transform, low, high);
        const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        // Both corners move outward, so each axis grows by twice the threshold: at 0.02, bounds 1
        // m wide become 1.04 m.
        low -= pad;
        high += pad;
    }
};

int ClampAxis(int axis) {
    // The result is used as a vector index, so a direction of -1 becomes 0 and 5 becomes 2.
    return std::clamp(axis, 0, 2);
}

// Radius and length scale of a shape along `axis`: the radius follows the larger of the two
// other axes' scales.
float RadiusScale(const Vector3& scale, int axis) {
    // The remainder wraps round to the other two axes: for axis 2 they are 0 and 1.
    return std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
}

void BuildCapsule(const CapsuleCollider& capsule, const Vector3& scale, ColliderRecord& record) {
    const int axis = ClampAxis(capsule.Direction());
    const float radius = std::max(MIN_EXTENT, capsule.Radius() * RadiusScale(scale, axis));
    // The height includes both caps and cannot be less than the diameter; a shorter capsule
    // becomes a sphere. Radius 0.5, height 2, axis 1 and scale (1, 2, 3) give radius 1.5, total 4
    // and a cylinder part of 1.
    const float total = std::max(2.0f * radius, capsule.Height() * scale[axis]);
    const float cylinder = total - 2.0f * radius;  // Bullet's height: between the cap centres
    if (axis == 0)
        record.shape = std::make_unique<Padded<btCapsuleShapeX>>(radius, cylinder);
    else if (axis == 1)
        record.shape = std::make_unique<Padded<btCapsuleShape>>(radius, cylinder);
    else
        record.shape = std::make_unique<Padded<btCapsuleShapeZ>>(radius, cylinder);
    // The two half-sphere caps together make one full sphere.
    record.volume = PI * radius * radius * cylinder + 4.0f / 3.0f * PI * radius * radius * radius;
}

void BuildCylinder(const CylinderCollider& cylinder, const Vector3& scale, ColliderRecord& record) {
    const int axis = ClampAxis(cylinder.Direction());
    const float radius = std::max(MIN_EXTENT, cylinder.Radius() * RadiusScale(scale, axis));
    const float half = std::max(MIN_EXTENT, 0.5f * cylinder.Height() * scale[axis]);
    // The radius fills all three axes, then the half height overwrites the one along the cylinder.
    btVector3 halfExtents(radius, radius, radius);
    halfExtents[axis] = half;
    std::unique_ptr<btCylinderShape> shape;
    if (axis == 0)
        shape = std::make_unique<Padded<btCylinderShapeX>>(halfExtents);
    else if (axis == 1)
        shape = std::make_unique<Padded<btCylinderShape>>(halfExtents);
    else
        shape = std::make_unique<Padded<btCylinderShapeZ>>(halfExtents);
    // The thinner of radius and half height limits the margin, so that flat discs and thin rods
    // keep a core.
    shape->setMargin(InnerMargin(std::min(radius, half)));
    record.shape = std::move(shape);
    record.volume = PI * radius * radius * 2.0f * half;
}

// Makes either a convex hull or a triangle mesh. The early returns rely on Build having emptied
// the record, so the shape stays null.
void BuildMesh(const MeshCollider& mesh, const Vector3& scale, bool onBody, ColliderRecord& record) {
    const auto& vertices = mesh.Vertices();
    const auto& triangles = mesh.Triangles();
    const std::string& name = mesh.Owner().Name();
    if (vertices.empty()) {
        Log::Warning("PHYSICS", "MeshCollider on '" + name + "' has no vertices; it is left out");
        return;
    }
    bool hull = mesh.Convex();
    // Bullet's triangle mesh shape is meant for static geometry, so a mesh on a body is switched
    // to its hull. The warning is keyed by object name, to appear once and not at each rebuild.
    if (!hull && onBody) {
        Log::WarningOnce("mesh-on-body:" + name, "PHYSICS",
                         "MeshCollider on '" + name + "' belongs to a Rigidbody: using its convex hull");
        hull = true;
    }
    // A hull is made from the vertices alone, so the triangles are checked only when they will be
    // used. An index out of range would make Bullet read past the vertex array.
    if (!hull) {
        const bool valid = !triangles.empty() && triangles.size() % 3 == 0 &&
                           std::all_of(triangles.begin(), triangles.end(), [&](int index) {
                               return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
                           });
        if (!valid) {
            Log::Warning("PHYSICS", "MeshCollider on '" + name + "' has invalid triangles; it is left out");
            return;
        }
    }
    // The bounds start inside out, so the first vertex sets both corners.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    record.meshVertices.clear();
    record.meshVertices.reserve(vertices.size() * 3);
    for (const Vector3& vertex : vertices) {
        const btVector3 scaled = ToBullet(Vector3::Scale(vertex, scale));
        low.setMin(scaled);
        high.setMax(scaled);
        // Packed as x, y, z without gaps, which is what the stride of three scalars below relies
        // on.
        record.meshVertices.insert(record.meshVertices.end(), {scaled.x(), scaled.y(), scaled.z()});
    }
    const btVector3 extent = high - low;
    if (hull) {
        auto shape = std::make_unique<Padded<btConvexHullShape>>(
            record.meshVertices.data(), static_cast<int>(vertices.size()), static_cast<int>(3 * sizeof(btScalar)));
        shape->setMargin(HULL_MARGIN);
        // Drops points that are not corners of the hull, which makes later collision queries
        // cheaper.
        shape->optimizeConvexHull();
        record.shape = std::move(shape);
        record.volume = std::max(extent.x(), MIN_EXTENT) * std::max(extent.y(), MIN_EXTENT) *
                        std::max(extent.z(), MIN_EXTENT);  // bounding-box estimate, for mass weighting
        // The hull shape has copied the points, so this array is no longer needed.
        record.meshVertices.clear();
        return;
    }
    // The indices are copied into the record because Bullet's array keeps only pointers to them
    // and to the vertices.
    record.meshIndices = triangles;
    record.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles.size() / 3), record.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), record.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    // The shape refers to record.mesh without owning it. The last argument asks for compressed
    // bounds in the search tree.
    record.shape = std::make_unique<btBvhTriangleMeshShape>(record.mesh.get(), true);
    record.volume = 0.0f;  // hollow: static only, no mass
}

}  // namespace

void ShapeFactory::Build(const Collider& collider, Vector3 scale, bool onBody, ColliderRecord& record) {
    // The order matters: the shape refers to the mesh, and the mesh to the arrays, so they are
    // released from the outside in.
    record.shape.reset();
    record.mesh.reset();
    record.meshVertices.clear();
    record.meshIndices.clear();
    record.volume = 0.0f;
    // A mirrored object has a negative scale; its shape gets the same size as with the positive
    // one.
    scale = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};

    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vector3 size = Vector3::Scale(box->Size(), scale);
        // The collider's own size may be negative too, so it is made positive again before
        // halving.
        const btVector3 half(std::max(MIN_EXTENT, 0.5f * std::abs(size.x)),
                             std::max(MIN_EXTENT, 0.5f * std::abs(size.y)),
                             std::max(MIN_EXTENT, 0.5f * std::abs(size.z)));
        auto shape = std::make_unique<Padded<btBoxShape>>(half);
        shape->setMargin(InnerMargin(std::min({half.x(), half.y(), half.z()})));
        record.shape = std::move(shape);
        record.volume = 8.0f * half.x() * half.y() * half.z();
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere cannot stretch, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5.
        const float radius = std::max(MIN_EXTENT, sphere->Radius() * std::max({scale.x, scale.y, scale.z}));
        record.shape = std::make_unique<Padded<btSphereShape>>(radius);
        record.volume = 4.0f / 3.0f * PI * radius * radius * radius;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        BuildCapsule(*capsule, scale, record);
    } else if (const auto* cylinder = dynamic_cast<const CylinderCollider*>(&collider)) {
        BuildCylinder(*cylinder, scale, record);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        BuildMesh(*mesh, scale, onBody, record);
    }
}

}  // namespace engine
