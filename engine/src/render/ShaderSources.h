#pragma once

#include <string_view>

namespace engine::shaders {

// GLSL 3.30 core sources of the built-in shaders (see Shader for what each draws). The surface
// shader is compiled once per variant with one of the defines UNLIT, LIT, FOLIAGE.
extern const std::string_view SURFACE_VERTEX;
extern const std::string_view SURFACE_FRAGMENT;
extern const std::string_view SHADOW_VERTEX;
extern const std::string_view SHADOW_FRAGMENT;
extern const std::string_view PARTICLE_VERTEX;
extern const std::string_view PARTICLE_FRAGMENT;
extern const std::string_view INTERFACE_VERTEX;
extern const std::string_view INTERFACE_FRAGMENT;

// Vertex attribute locations shared by the surface and shadow programs and the mesh buffers.
constexpr unsigned ATTRIBUTE_POSITION = 0;
constexpr unsigned ATTRIBUTE_NORMAL = 1;
constexpr unsigned ATTRIBUTE_UV = 2;
constexpr unsigned ATTRIBUTE_MODEL = 3;          // 4 columns: 3 to 6
constexpr unsigned ATTRIBUTE_NORMAL_MATRIX = 7;  // 3 columns: 7 to 9

}  // namespace engine::shaders
