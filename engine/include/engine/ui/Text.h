#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A line (or lines) of interface text on its object's rectangle. Shown while enabled and active.
class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 48.0f;  // reference-canvas pixels

    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
