#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UiLayout.h"

namespace engine {

VEX_REGISTER(Canvas) {
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor() const {
    // Written as negated comparisons so that NaN is caught too; one unit is then one pixel.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    // Blending the ratios in log space keeps the factor fair both ways: a screen twice as wide
    // and half as high as the reference is scaled by 1 at an even match, not by 1.25.
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    // For a 1920x1080 reference on a 3840x1080 screen the logs are 1 and 0: match 0 gives 2, match
    // 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

ElementLayout Canvas::RootLayout() const {
    const float scale = ScaleFactor();
    const Vector2 size = Size();
    ElementLayout layout;
    layout.toScreen = Affine2::Translation(
                          {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f}) *
                      Affine2::Scale(scale);
    // Centred on the origin, which the translation above puts in the middle of the screen.
    layout.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    layout.pixelScale = scale;
    layout.canvas = this;
    return layout;
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return parent == nullptr || parent->Owner().GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::OnEnable() {
    if (UiSystem* system = UiSystem::Current()) system->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* system = UiSystem::Current()) system->RemoveCanvas(*this);
}

}  // namespace engine
