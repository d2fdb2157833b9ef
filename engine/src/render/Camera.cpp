#include "engine/render/Camera.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

VEX_REGISTER(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : engine->GetWorld().FindObjectsOfType<Camera>()) {
        if (!camera->Enabled()) continue;
        if (camera->Owner().CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    return Matrix4x4::LookAtLH(transform.Position(), transform.Position() + transform.Forward(), transform.Up());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) return Matrix4x4::OrthoLH(orthographicSize, aspect, nearClipPlane, farClipPlane);
    return Matrix4x4::PerspectiveLH(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

}  // namespace engine
