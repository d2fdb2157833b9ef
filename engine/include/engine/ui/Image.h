#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// How a partly filled image is cut.
enum class FillMethod : int {
    Horizontal = 0,  // a strip from the fill origin's side: 0 left, 1 right
    Vertical = 1,    // a strip from the fill origin's side: 0 bottom, 1 top
};

// A coloured, optionally textured interface rectangle (its `color` is in Graphic); fillAmount
// (0 to 1) shows part of it, filled from the left unless fillMethod and fillOrigin say otherwise,
// with the texture cut in step (a half-filled bar shows the left half of its picture).
class Image : public Graphic {
public:
    std::string sprite;  // image file relative to the assets root; empty: plain colour
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // Keeps the sprite's width-to-height ratio: the picture is fitted inside the rectangle,
    // centred, rather than stretched over it.
    bool preserveAspect = false;

    void SetFillAmount(float amount) { fillAmount = amount; }

    // The sprite's texture, loaded once per path (nullptr without a sprite, without a running
    // interface system, or when the file cannot be read; that is logged once).
    [[nodiscard]] std::shared_ptr<const Texture> SpriteTexture() const;

    void Populate(UiGeometry& geometry, const ElementLayout& layout) const override;
};

}  // namespace engine
