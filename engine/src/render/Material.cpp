#include "engine/render/Material.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

namespace {
constexpr std::string_view COLOR_PROPERTY = "_Color";
constexpr std::string_view BASE_COLOR_PROPERTY = "_BaseColor";
}  // namespace

VEX_REGISTER(Material) {
    type.Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("colors", &Material::colors)
        .Field("textureOffsets", &Material::textureOffsets);
}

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

void Material::CopyPropertiesFrom(const Material& other) {
    color = other.color;
    mainTexture = other.mainTexture;
    colors = other.colors;
    textureOffsets = other.textureOffsets;
}

}  // namespace engine
