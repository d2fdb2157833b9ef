#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A line (or lines) of interface text on its object's rectangle (its `color` is in Graphic).
// Shown while enabled and active. "\n" breaks a line; with `wrap`, lines wider than the
// rectangle break at spaces (inside a word only when the word alone is too wide). Lines that do
// not fit the rectangle's height still show, overflowing it.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48.0f;  // reference-canvas pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool wrap = true;
    bool bestFit = false;  // fit the text to the rectangle by size, within the two bounds
    float bestFitMinSize = 10.0f;
    float bestFitMaxSize = 48.0f;

    void SetText(std::string value) { text = std::move(value); }

    [[nodiscard]] TextSettings Settings() const;
    // The text laid out as it is drawn this frame; empty outside a canvas.
    [[nodiscard]] TextLayout Layout() const;

    void Populate(UiGeometry& geometry, const ElementLayout& layout) const override;
};

}  // namespace engine
