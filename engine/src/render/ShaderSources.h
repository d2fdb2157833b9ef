#pragma once

#include <string_view>

namespace engine::shaders {

// GLSL 3.30 core sources of the built-in shaders (see Shader for what each draws). The surface
// shader is compiled once per variant with one of the defines UNLIT, LIT, FOLIAGE, and EDGES for
// the edge-smoothing lines.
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
// Of the edge lines only (variant EDGES): the second side's vertex, both sides' face normals and
// the edge's centre.
constexpr unsigned ATTRIBUTE_OTHER_NORMAL = 10;
constexpr unsigned ATTRIBUTE_OTHER_UV = 11;
constexpr unsigned ATTRIBUTE_FACE_NORMAL = 12;
constexpr unsigned ATTRIBUTE_OTHER_FACE_NORMAL = 13;
constexpr unsigned ATTRIBUTE_EDGE_CENTRE = 14;

}  // namespace engine::shaders
