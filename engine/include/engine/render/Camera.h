#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Component.h"

namespace engine {

// A view of the scene from its object, looking along the object's +z. Perspective by field of view
// (vertical, degrees) or orthographic by half the view height in world units.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // cameras draw in rising depth order

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera; nullptr when there is none.
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] Matrix4x4 ViewMatrix() const;
    [[nodiscard]] Matrix4x4 ProjectionMatrix(float aspect) const;
};

}  // namespace engine
