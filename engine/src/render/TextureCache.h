#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Texture;

// Image files relative to the running engine's assets root ("textures/bark.png"), each read
// once per process and shared by every material and interface image that names it. Works without
// a window (nothing is uploaded here).
class TextureCache {
public:
    TextureCache() = delete;

    // The image, read on first use; nullptr (logged once per file) when it cannot be read, the
    // path is empty, or no engine runs.
    [[nodiscard]] static std::shared_ptr<Texture> Get(std::string_view relativePath);
    static void Clear();
};

}  // namespace engine
