#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// One frame of interface drawing, built by the interface system and drawn by the renderer above
// the 3D scene: indexed triangles in screen pixels (origin bottom-left, x right, y up), in
// drawing order, each command with one texture (none: plain colour) and a clip rectangle.
struct UiVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;        // texture coordinates, (0, 0) top-left of the texture
    Color32 color;     // multiplies the texture (coverage for alpha-only textures)
};

struct UiDrawCommand {
    std::shared_ptr<const Texture> texture;  // nullptr: untextured
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Pixels outside are not drawn; x, y of the bottom-left corner, width and height.
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    bool clip = false;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
