#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
struct ColliderRecord;

// Builds the Bullet shape of a collider at its object's scale. Sizes are baked into the shape
// (Bullet bodies carry no scale), so a change of scale means building the shape again.
class ShapeFactory {
public:
    // Fills record.shape (nullptr when the collider cannot make one, e.g. an empty mesh; logged),
    // the mesh arrays and record.volume (m^3, for the body's centre of mass). `onBody`: the
    // collider belongs to a rigid body, where triangle meshes become convex hulls.
    static void Build(const Collider& collider, Vector3 scale, bool onBody, ColliderRecord& record);
};

}  // namespace engine
