#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// Surface properties shared by every renderer that uses it: a built-in shader, a main colour, a
// main texture, and named colour, number and texture-offset properties for shaders that read
// more. Changing a shared material changes it everywhere it is used.
//
// The main texture is sampled at uv * scale + offset, the offset and scale being those of the
// texture property "_BaseMap" or, when that has none, "_MainTex" (no offset, scale 1 when
// neither has one).
class Material : public DataAsset {
public:
    Color color = Color::White();
    std::string mainTexture;  // image file relative to the assets root; empty: plain colour
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector2, std::less<>> textureOffsets;
    std::string shader = "Lit";  // a built-in shader (see Shader); an unknown name draws as "Lit"
    std::map<std::string, Vector2, std::less<>> textureScales;
    std::map<std::string, float, std::less<>> floats;

    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    [[nodiscard]] Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    // Every property of `other` (not its identity).
    void CopyPropertiesFrom(const Material& other);

    // 1 for a property without a scale.
    [[nodiscard]] Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    // 0 for a property never set.
    [[nodiscard]] float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // Where the main texture is sampled (see above).
    [[nodiscard]] Vector2 MainTextureOffset() const;
    [[nodiscard]] Vector2 MainTextureScale() const;
};

}  // namespace engine
