#include "src/render/ShaderSources.h"

namespace engine::shaders {

// Per instance: the model matrix and the matrix for normals (the inverse transpose of the
// model's rotation and scale). Foliage bends away from the actor, more the higher a vertex is
// above the object's origin, and not at all outside the interaction radius.
//
// Light and fog are worked out per vertex and folded with the material's colour into as few
// interpolated values as each variant needs: the course is built from flat-faced pieces, where
// that is exact, and a software rasteriser pays per pixel for every value it interpolates.
// Variants: TEXTURED samples the main texture, SHADOWS the shadow map, EDGES draws the edge lines
// of the edge-smoothing pass (see GlMeshCache): a line stays only where one of the edge's two
// sides faces the camera and the other does not (or the edge is open). Its inner half lies over
// its own surface and may lose the depth test there; the outer half, over what lies behind,
// is the one that smooths.
const std::string_view SURFACE_VERTEX = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
#ifdef EDGES
layout(location = 10) in vec3 aOtherNormal;  // the vertex of the edge's second side
layout(location = 11) in vec2 aOtherUv;
layout(location = 12) in vec3 aFaceNormal;
layout(location = 13) in vec3 aOtherFaceNormal;  // zero: an open edge, shown whenever its side is
layout(location = 14) in vec4 aEdgeCentre;  // w 1: shown only where its own side (A) is the one seen
uniform vec4 uEye;  // w 1: the camera's position in xyz; w 0: the direction towards an orthographic camera
#endif

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;  // unit, from the surface towards the light
uniform vec3 uLightColor;      // colour times intensity; black without a light
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uShadowBias;  // one shadow map texel's width, in the map's depth units
#ifdef FOLIAGE
uniform vec4 _ActorPosition;
uniform float _InteractionRadius;
uniform float _InteractionStrength;
#endif

#ifdef TEXTURED
out vec2 vUv;
#endif
#if defined(SHADOWS)
out vec3 vBase;    // what a shadowed surface shows: colour in ambient light (and fog, untextured)
out vec3 vDirect;  // what the direct light adds where it is not in shadow
out vec3 vShadow;  // shadow map coordinates and biased depth
#else
out vec3 vLight;   // colour in all the light (and fog, untextured)
#endif
#ifdef TEXTURED
out vec3 vFogAdd;  // the fog's own colour, added after the texture
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 vertexNormal = aNormal;
    vec2 vertexUv = aUv;
#ifdef EDGES
    // An outline where exactly one side faces the camera, shaded as that side. Both ends decide
    // alike (by the edge's centre), so a dropped line is clipped away whole.
    mat3 normals = mat3(iNormal0, iNormal1, iNormal2);
    vec3 centre = (model * vec4(aEdgeCentre.xyz, 1.0)).xyz;
    vec3 toEye = uEye.w > 0.5 ? uEye.xyz - centre : uEye.xyz;
    bool sideA = dot(normals * aFaceNormal, toEye) > 0.0;
    bool sideB = dot(normals * aOtherFaceNormal, toEye) > 0.0;
    bool ownSideOnly = aEdgeCentre.w > 0.5;
    bool shown = ownSideOnly ? sideA && !sideB : sideA != sideB;
    if (sideB && !ownSideOnly) {
        vertexNormal = aOtherNormal;
        vertexUv = aOtherUv;
    }
#endif
#ifdef FOLIAGE
    vec3 away = world.xyz - _ActorPosition.xyz;
    away.y = 0.0;
    float distanceToActor = length(away);
    if (_InteractionRadius > 0.0 && distanceToActor < _InteractionRadius && distanceToActor > 1e-4) {
        float height = max(world.y - iModel3.y, 0.0);
        float push = (1.0 - distanceToActor / _InteractionRadius) * _InteractionStrength * height;
        world.xyz += (away / distanceToActor) * push;
    }
#endif
    float fogAmount = uFogDensity * distance(world.xyz, uCameraPosition);
    float clear = exp(-fogAmount * fogAmount);  // 1: no fog, 0: all fog
    vec3 fogAdd = uFogColor * (1.0 - clear);
#ifdef UNLIT
    vec3 ambient = vec3(1.0);
    vec3 direct = vec3(0.0);
#else
    vec3 normal = normalize(mat3(iNormal0, iNormal1, iNormal2) * vertexNormal);
    float facing = max(dot(normal, uLightDirection), 0.0);
    vec3 ambient = uAmbient;
    vec3 direct = uLightColor * facing;
#endif
#ifdef TEXTURED
    vUv = vertexUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef TEXTURED
    vFogAdd = fogAdd;
    fogAdd = vec3(0.0);
#endif
#ifdef SHADOWS
    vBase = uColor.rgb * ambient * clear + fogAdd;
    vDirect = uColor.rgb * direct * clear;
    vec4 light = uLightViewProjection * world;
    // Surfaces at a grazing angle to the light need more bias against self-shadowing.
    float slope = min(sqrt(1.0 - facing * facing) / max(facing, 0.05), 4.0);
#ifdef EDGES
    // An outline runs along the rim of a solid, where its faces turned from the light (what
    // the map holds) meet the lit ones at the same depth: a few texels more keep it lit.
    slope += 3.0;
#endif
    vShadow = vec3(light.xy / light.w * 0.5 + 0.5, (light.z / light.w * 0.5 + 0.5) - uShadowBias * (1.0 + slope));
#else
    vLight = uColor.rgb * (ambient + direct) * clear + fogAdd;
#endif
    gl_Position = uViewProjection * world;
#ifdef EDGES
    if (!shown) gl_Position = vec4(0.0, 0.0, 0.0, -1.0);
#endif
}
)glsl";

// Texture rows are uploaded top row first, so a mesh's v (0 at the image's bottom) is flipped.
// The shadow map takes one lookup, which the hardware filters over the four nearest texels.
const std::string_view SURFACE_FRAGMENT = R"glsl(#version 330 core
#ifdef TEXTURED
in vec2 vUv;
in vec3 vFogAdd;
#endif
#ifdef SHADOWS
in vec3 vBase;
in vec3 vDirect;
in vec3 vShadow;
#else
in vec3 vLight;
#endif

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;

out vec4 fragColor;

void main() {
#ifdef SHADOWS
    bool inside = all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0)));
    float lit = inside ? mix(1.0, texture(uShadowMap, vShadow), uShadowStrength) : 1.0;
    vec3 light = vBase + vDirect * lit;
#else
    vec3 light = vLight;
#endif
#ifdef TEXTURED
    vec4 texel = texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
    fragColor = vec4(texel.rgb * light + vFogAdd, uColor.a * texel.a);
#else
    fragColor = vec4(light, uColor.a);
#endif
}
)glsl";

const std::string_view SHADOW_VERTEX = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;

uniform mat4 uLightViewProjection;

void main() {
    gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)glsl";

const std::string_view SHADOW_FRAGMENT = R"glsl(#version 330 core
void main() {}
)glsl";

// One camera-facing square per instance, drawn as a four-vertex strip.
const std::string_view PARTICLE_VERTEX = R"glsl(#version 330 core
layout(location = 0) in vec4 iCentreSize;  // world centre, size in metres
layout(location = 1) in vec4 iColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColor;

void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -0.5 : 0.5, (gl_VertexID & 2) == 0 ? -0.5 : 0.5);
    vec3 world = iCentreSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * iCentreSize.w;
    vCorner = corner + 0.5;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)glsl";

// Without a texture a particle is a soft round spot.
const std::string_view PARTICLE_FRAGMENT = R"glsl(#version 330 core
in vec2 vCorner;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform float uTextured;

out vec4 fragColor;

void main() {
    float spot = 1.0 - smoothstep(0.6, 1.0, length(vCorner * 2.0 - 1.0));
    vec4 shape = uTextured > 0.5 ? texture(uMainTex, vec2(vCorner.x, 1.0 - vCorner.y)) : vec4(1.0, 1.0, 1.0, spot);
    fragColor = vColor * shape;
    if (fragColor.a <= 0.002) discard;
}
)glsl";

// Screen pixels from the bottom-left corner; texture (0, 0) is the image's top-left.
const std::string_view INTERFACE_VERTEX = R"glsl(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

// Variant TEXTURED samples the command's texture; untextured commands (panels, fills) skip the
// lookup, the dearest part of a large rectangle for a software rasteriser.
const std::string_view INTERFACE_FRAGMENT = R"glsl(#version 330 core
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform float uAlphaOnly;  // 1: the texture is coverage, tinted by the vertex colour

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    fragColor = uAlphaOnly > 0.5 ? vec4(vColor.rgb, vColor.a * texel.a) : vColor * texel;
#else
    fragColor = vColor;
#endif
}
)glsl";

}  // namespace engine::shaders
