#include "engine/render/Camera.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
float ScreenAspect() {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}
}  // namespace

VEX_REGISTER(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundGradient", &Camera::backgroundGradient);
}

// An enabled camera tagged MainCamera wins as soon as it is met; otherwise the first enabled one
// found is used. Null without a current engine or an enabled camera, so callers must check.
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

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Vector4 view = ViewMatrix() * Vector4::Point(worldPoint);
    const Vector4 clip = ProjectionMatrix(ScreenAspect()) * view;
    const float w = orthographic ? 1.0f : clip.w;
    // No perspective divide is possible here, so x and y fall back to 0 and only the depth carries
    // meaning.
    if (w == 0.0f) return {0.0f, 0.0f, view.z};
    return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (clip.y / w * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const float aspect = ScreenAspect();
    const float ndcX = screenPoint.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    const float ndcY = screenPoint.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, screenPoint.z};
    } else {
        // Half the view's height at that depth: with a 60 degree field of view and z = 10 it is
        // tan(30°) * 10, about 5.77. At z = 0 every pixel maps to the camera's own position.
        const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * screenPoint.z;
        local = {ndcX * halfHeight * aspect, ndcY * halfHeight, screenPoint.z};
    }
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Right() * local.x + transform.Up() * local.y +
           transform.Forward() * local.z;
}

}  // namespace engine
