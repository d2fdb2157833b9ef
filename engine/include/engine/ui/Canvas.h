#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
namespace engine {

struct ElementLayout;

// The root of an interface tree, drawn over the whole screen above the 3D scene. Its descendants
// are interface elements (see ComputeLayout); they draw in depth-first order, so children draw
// above their parents and later siblings above earlier ones. Canvases draw in sortingOrder (lower
// first; equal orders in the order they were enabled). A Canvas below another Canvas is an
// ordinary element of the outer one (no scaling or order of its own).
//
// The canvas is laid out in reference-resolution units and scaled to the screen: the scale factor
// blends the width ratio and the height ratio in log space, so a screen twice as wide and half as
// high as the reference gets scale 1 at matchWidthOrHeight 0.5.
class Canvas : public Component {
public:
    Vector2 referenceResolution{2960.0f, 1440.0f};  // pixels the layout is designed for
    float matchWidthOrHeight = 0.5f;                // 0 follows the width, 1 the height
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current Screen size (1 when the reference is empty).
    [[nodiscard]] float ScaleFactor() const;
    // The canvas rectangle's size in canvas units: the screen divided by the scale factor.
    [[nodiscard]] Vector2 Size() const;
    // Layout of the canvas itself (covering the screen, pivot at its centre).
    [[nodiscard]] ElementLayout RootLayout() const;
    // True when no Canvas is above this one.
    [[nodiscard]] bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
