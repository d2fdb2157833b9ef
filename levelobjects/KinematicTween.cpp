#include "levelobjects/KinematicTween.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

namespace {

engine::Rigidbody* KinematicBody(engine::GameObject& part) {
    engine::Rigidbody* body = part.GetComponent<engine::Rigidbody>();
    if (body == nullptr || !body->IsKinematic() || !body->IsActiveAndEnabled()) return nullptr;
    return body;
}

float& Coordinate(engine::Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void PlaceLocalRotation(engine::GameObject& part, const engine::Quaternion& local) {
    engine::Transform& transform = part.GetTransform();
    if (engine::Rigidbody* body = KinematicBody(part)) {
        const engine::Transform* parent = transform.Parent();
        body->MoveRotation(parent != nullptr ? parent->Rotation() * local : local);
        return;
    }
    transform.SetLocalRotation(local);
}

}  // namespace

void KinematicTween::PlaceLocal(engine::GameObject& part, engine::Vector3 localPosition) {
    engine::Transform& transform = part.GetTransform();
    if (engine::Rigidbody* body = KinematicBody(part)) {
        const engine::Transform* parent = transform.Parent();
        body->MovePosition(parent != nullptr ? parent->TransformPoint(localPosition) : localPosition);
        return;
    }
    transform.SetLocalPosition(localPosition);
}

engine::TweenDescription& KinematicTween::MoveLocal(engine::GameObject& part, engine::Vector3 to, float seconds) {
    const engine::Vector3 from = part.GetTransform().LocalPosition();
    engine::Ref<engine::GameObject> target(&part);
    return engine::Tween::Value(part, 0.0f, 1.0f, seconds, [target, from, to](float t) {
        if (engine::GameObject* moved = target.Get()) PlaceLocal(*moved, engine::Vector3::LerpUnclamped(from, to, t));
    });
}

engine::TweenDescription& KinematicTween::MoveLocalAxis(engine::GameObject& part, int axis, float to, float seconds) {
    engine::Vector3 start = part.GetTransform().LocalPosition();
    const float from = Coordinate(start, axis);
    engine::Ref<engine::GameObject> target(&part);
    return engine::Tween::Value(part, from, to, seconds, [target, axis](float value) {
        engine::GameObject* moved = target.Get();
        if (moved == nullptr) return;
        engine::Vector3 at = moved->GetTransform().LocalPosition();
        Coordinate(at, axis) = value;
        PlaceLocal(*moved, at);
    });
}

engine::TweenDescription& KinematicTween::RotateAroundLocal(engine::GameObject& part, engine::Vector3 axis,
                                                            float degrees, float seconds) {
    const engine::Quaternion start = part.GetTransform().LocalRotation();
    engine::Ref<engine::GameObject> target(&part);
    return engine::Tween::Value(part, 0.0f, degrees, seconds, [target, start, axis](float angle) {
        if (engine::GameObject* turned = target.Get())
            PlaceLocalRotation(*turned, start * engine::Quaternion::AngleAxis(angle, axis));
    });
}

}  // namespace vexmoor
