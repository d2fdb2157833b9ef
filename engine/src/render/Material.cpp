/*
 * Stores a material's colour, main texture and shader, plus named colours, floats and texture
 * placements. The setters overwrite any earlier value for a name, and the getters answer an absent
 * name with a default instead of adding an entry. Two colour names are aliases of the plain color
 * field, so SetColor never puts them in the map.
 */
#include "engine/render/Material.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

namespace {
constexpr std::string_view COLOR_PROPERTY = "_Color";
constexpr std::string_view BASE_COLOR_PROPERTY = "_BaseColor";
// The main texture's property names, the newer first.
constexpr std::string_view BASE_MAP_PROPERTY = "_BaseMap";
constexpr std::string_view MAIN_TEX_PROPERTY = "_MainTex";
}  // namespace

VEX_REGISTER(Material) {
    type.Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("colors", &Material::colors)
        .Field("textureOffsets", &Material::textureOffsets)
        .Field("shader", &Material::shader)
        .Field("textureScales", &Material::textureScales)
        .Field("floats", &Material::floats);
}

// An entry under either alias put straight into colors would be ignored, since the field is tested
// first.
Color Material::GetColor(std::string_view property) const {
    if (property == COLOR_PROPERTY || property == BASE_COLOR_PROPERTY) return color;
    const auto found = colors.find(property);
    return found != colors.end() ? found->second : Color::Clear();
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == COLOR_PROPERTY || property == BASE_COLOR_PROPERTY) {
        color = value;
        return;
    }
    colors.insert_or_assign(std::string(property), value);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const auto found = textureOffsets.find(property);
    return found != textureOffsets.end() ? found->second : Vector2{};
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    textureOffsets.insert_or_assign(std::string(property), offset);
}

// The material keeps its own identity, name included. A field added to the class but not to this
// list would silently keep its old value.
void Material::CopyPropertiesFrom(const Material& other) {
    color = other.color;
    mainTexture = other.mainTexture;
    colors = other.colors;
    textureOffsets = other.textureOffsets;
    shader = other.shader;
    textureScales = other.textureScales;
    floats = other.floats;
}

// The default is 1 on both axes, as a scale of 0 would collapse the texture to a single point.
Vector2 Material::GetTextureScale(std::string_view property) const {
    const auto found = textureScales.find(property);
    return found != textureScales.end() ? found->second : Vector2{1.0f, 1.0f};
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    textureScales.insert_or_assign(std::string(property), scale);
}

float Material::GetFloat(std::string_view property) const {
    const auto found = floats.find(property);
    return found != floats.end() ? found->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    floats.insert_or_assign(std::string(property), value);
}

// An entry for _BaseMap wins even when it holds zero; only when there is none does _MainTex
// decide, and without both the result is (0, 0).
Vector2 Material::MainTextureOffset() const {
    if (const auto found = textureOffsets.find(BASE_MAP_PROPERTY); found != textureOffsets.end()) return found->second;
    return GetTextureOffset(MAIN_TEX_PROPERTY);
}

// With _BaseMap absent and _MainTex at (2, 3) this gives (2, 3); with neither, (1, 1).
Vector2 Material::MainTextureScale() const {
    if (const auto found = textureScales.find(BASE_MAP_PROPERTY); found != textureScales.end()) return found->second;
    return GetTextureScale(MAIN_TEX_PROPERTY);
}

}  // namespace engine
