#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// Surface properties shared by every renderer that uses it: a main colour, a main texture, and
// named colour and texture-offset properties for shaders that read more. Changing a shared
// material changes it everywhere it is used.
class Material : public DataAsset {
public:
    Color color = Color::White();
    std::string mainTexture;  // image file relative to the assets root; empty: plain colour
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector2, std::less<>> textureOffsets;

    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    [[nodiscard]] Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    // Every property of `other` (not its identity).
    void CopyPropertiesFrom(const Material& other);
};

}  // namespace engine
