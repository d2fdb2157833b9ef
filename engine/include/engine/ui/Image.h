#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A coloured, optionally textured interface rectangle; fillAmount (0 to 1) shows part of it,
// filled from the left.
class Image : public Component {
public:
    Color color = Color::White();
    std::string sprite;  // image file relative to the assets root; empty: plain colour
    float fillAmount = 1.0f;
};

}  // namespace engine
