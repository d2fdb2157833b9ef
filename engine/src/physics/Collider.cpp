#include "engine/physics/Collider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "src/physics/BulletWorld.h"
#include "src/physics/PhysicsRuntime.h"
#include "src/physics/PhysicsWorld.h"
#include "src/scene/EngineState.h"

namespace engine {

VEX_REGISTER(Collider) {
    type.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("material", &Collider::material_);
}

template class detail::EngineState<detail::ColliderRuntime>;

Collider::Collider(const Collider& other) = default;

Collider::~Collider() {
    if (runtime_->world != nullptr) runtime_->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Internal().AddCollider(*this);
}

void Collider::OnDisable() {
    if (runtime_->world != nullptr) runtime_->world->RemoveCollider(*this);
}

void Collider::OnDestroyRequested() {
    if (runtime_->world != nullptr) runtime_->world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetMaterial(PhysicMaterial* material) {
    material_.Reset(material);
    if (runtime_->world != nullptr) runtime_->world->MaterialChanged(*runtime_->record);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The nearest usable body wins, starting at the collider's own object. A disabled or dying
    // body is skipped, not final: with one here and an active one on the parent, the parent's is
    // returned.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
        for (const auto& component : t->Owner().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()))
                if (body->IsActiveAndEnabled() && !body->IsDestroyRequested()) return body;
    return nullptr;
}

void Collider::ShapeChanged() {
    if (runtime_->world != nullptr) runtime_->world->ColliderChanged(*runtime_->record);
}

}  // namespace engine
