#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

// The built-in shaders by name (Material::shader) and the global shader values every one of them
// can read.
//
//   "Lit"          directional light, ambient light, shadows, fog; opaque (the default)
//   "Unlit"        colour times texture, no lighting
//   "Transparent"  as Lit, blended by alpha, drawn after the opaque surfaces, far to near
//   "Foliage"      as Lit, bent away from "_ActorPosition" within "_InteractionRadius" by
//                  "_InteractionStrength", more the higher a vertex sits above its origin
//
// Global values are process-wide and keep their value until set again or cleared. A built-in
// shader that declares a uniform of the same name (float or vec4) reads them every frame.
class Shader {
public:
    Shader() = delete;

    static constexpr std::string_view LIT = "Lit";
    static constexpr std::string_view UNLIT = "Unlit";
    static constexpr std::string_view TRANSPARENT = "Transparent";
    static constexpr std::string_view FOLIAGE = "Foliage";

    [[nodiscard]] static bool IsBuiltIn(std::string_view name);

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalColor(std::string_view name, Color value);  // as the vector (r, g, b, a)
    // 0 (or the zero vector) for a name never set.
    [[nodiscard]] static float GetGlobalFloat(std::string_view name);
    [[nodiscard]] static Vector4 GetGlobalVector(std::string_view name);
    [[nodiscard]] static Color GetGlobalColor(std::string_view name);
    static void ClearGlobals();

    [[nodiscard]] static const std::map<std::string, float, std::less<>>& GlobalFloats();
    [[nodiscard]] static const std::map<std::string, Vector4, std::less<>>& GlobalVectors();
};

}  // namespace engine
