#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/GradientStop.h"
#include "engine/scene/Component.h"

namespace engine {

// What a camera clears before it draws.
enum class CameraClearFlags {
    SolidColor = 0,  // colour (its background colour) and depth
    Depth = 1,       // depth only: it draws over what the cameras before it drew
    Nothing = 2,
    // colour as a vertical gradient through backgroundGradient's stops (linear between them, the
    // end stops' colours beyond them), and depth; with no stops, as SolidColor. One opaque pass,
    // about what a clear costs: cheaper than drawing a sky or a backdrop over a cleared screen.
    Gradient = 3,
};

// A view of the scene from its object, looking along the object's +z. Perspective by field of view
// (vertical, degrees) or orthographic by half the view height in world units. Enabled cameras on
// active objects draw to the whole screen, in rising depth order (ties in creation order).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // cameras draw in rising depth order
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    std::vector<GradientStop> backgroundGradient;  // with clearFlags Gradient, in any order

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera; nullptr when there is none.
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] Matrix4x4 ViewMatrix() const;
    [[nodiscard]] Matrix4x4 ProjectionMatrix(float aspect) const;

    // A world point in screen pixels from the bottom-left corner (as Screen counts them), z being
    // its depth in metres in front of the camera (negative behind it).
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // The world point at screen pixel (x, y), z metres in front of the camera.
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
};

}  // namespace engine
