#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"
#include "engine/scene/EngineState.h"
#include "engine/scene/Ref.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderRuntime;
}

// Base of every collider: a shape in its object's local space (scaled by the object's scale),
// solid or trigger, with an optional surface material. A collider belongs to the nearest enabled
// Rigidbody on its object or an ancestor and joins that body's shape; without one it is static.
// Disabling it (or deactivating its object) takes it out of the world at once, without exit
// messages; enabling it brings it back at the next step or query.
//
// Triggers do not collide: they report overlaps through OnTriggerEnter/Stay/Exit, and do not
// count in their body's mass or centre of mass.
class Collider : public Component {
public:
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyRequested() override;

    [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger);
    // Offset of the shape's centre in the object's local space (scaled with the object).
    [[nodiscard]] const Vector3& Center() const { return center_; }
    void SetCenter(Vector3 center);
    // The surface material; nullptr: the project defaults.
    [[nodiscard]] PhysicMaterial* Material() const { return material_.Get(); }
    void SetMaterial(PhysicMaterial* material);

    // The enabled body this collider belongs to, or nullptr when it is static.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;

    // The physics backend's state of this collider: opaque outside the engine.
    [[nodiscard]] detail::ColliderRuntime& Backend() const { return *runtime_; }

protected:
    Collider() = default;
    Collider(const Collider& other);

    // Subclasses call this when a shape parameter changes.
    void ShapeChanged();

private:
    VEX_REFLECT_FRIEND(Collider);

    bool isTrigger_ = false;
    Vector3 center_;
    Ref<PhysicMaterial> material_;
    detail::EngineState<detail::ColliderRuntime> runtime_;
};

}  // namespace engine
