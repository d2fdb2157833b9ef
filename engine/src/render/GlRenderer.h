#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderSystem.h"
#include "src/render/GlProgram.h"
#include "src/render/GlResources.h"
#include "src/ui/UiDrawList.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class Texture;
class World;
struct UiDrawList;

// The OpenGL drawing behind RenderSystem. The scene is drawn straight into the window's back
// buffer: full-frame copies and multisampled targets are what a software rasteriser pays most
// for, so there are none. The interface keeps a picture of what it drew and copies over the scene
// only the tiles that show anything (see GlInterfacePass.cpp). Edges are smoothed, at the quality
// levels that ask for it, by antialiased lines over the outlines (see DrawCamera). Needs the
// window's context to be current.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when a built-in shader failed to build (logged); nothing is drawn then.
    [[nodiscard]] bool Valid() const { return valid_; }

    // Draws one frame of `world` (and `interface`, when given) at the drawable size into the
    // window's back buffer; the caller swaps.
    void DrawFrame(World& world, const UiDrawList* interface, int width, int height, RenderStats& stats);

    // The window's back buffer, rows from the top: the frame just drawn before the swap, and
    // after it wherever the swap leaves the back buffer as it was (Mesa's software rasteriser,
    // which the tests use, does). nullptr before the first frame.
    [[nodiscard]] std::shared_ptr<Texture> ReadPixels() const;
    // Bottom-left origin; transparent black outside.
    [[nodiscard]] Color32 ReadPixel(int x, int y) const;

private:
    // One sub-mesh of one renderer, drawn with one material.
    struct DrawItem {
        const GlMesh* mesh;
        int subMesh;
        const Material* material;
        int variant;     // lit, unlit or foliage
        GLuint texture;  // the white one for an untextured material
        bool transparent;
        bool receiveShadows;
        bool castShadows;
        bool mirrored;  // negative scale: the winding flips
        std::uint32_t object;
        // Its bounds overlap some camera's view (see CullItems); an item no camera sees is not drawn,
        // though as a shadow caster it may still throw a shadow into the view.
        bool visible = true;
    };
    // Consecutive instances drawn by one call.
    struct Batch {
        const DrawItem* item;  // the first; the others share its key
        std::uint32_t firstInstance;
        std::uint32_t instanceCount;
    };
    struct ObjectData {
        std::array<float, INSTANCE_FLOATS> instance;
        Matrix4x4 model;
        Vector3 position;
        float depth;  // along the main camera's view, for drawing near to far
        // The world box around the mesh's vertices: its centre and half its size on each axis.
        Vector3 boundsCentre, boundsExtent;
    };
    struct ParticleBatch {
        GLuint texture;
        bool textured;
        std::uint32_t first;
        std::uint32_t count;
    };
    // Uniform locations of one surface program.
    struct Surface {
        std::unique_ptr<GlProgram> program;
        GLint viewProjection, lightViewProjection, uvTransform, color, mainTex, lightDirection, lightColor, ambient,
            shadowMap, shadowStrength, shadowBias, cameraPosition, fogColor, fogDensity, eye;
    };
    struct LightSetup {
        const Light* light = nullptr;
        Vector3 towardsLight{0.0f, 1.0f, 0.0f};
        Vector3 color;
        bool shadows = false;
        Matrix4x4 viewProjection = Matrix4x4::Identity();
        float bias = 0.0f;      // depth of one shadow map texel
        float strength = 0.0f;  // of the shadow
        // Scene-wide (RenderSettings), read once per frame.
        Color ambient;
        Color fogColor;
        float fogDensity = 0.0f;
    };

    // What a frame draws, found in one pass over the world's components: every search of the
    // world walks all its objects, so a frame makes only this one.
    struct SceneContents {
        struct Drawn {
            const MeshRenderer* renderer;
            const MeshFilter* filter;  // the first on the renderer's object; nullptr when none
        };
        std::vector<Drawn> renderers;                  // enabled ones, in creation order
        std::vector<const Camera*> cameras;            // enabled ones, by rising depth
        const Camera* main = nullptr;                  // as Camera::Main(); nullptr without a camera
        const Light* light = nullptr;                  // the first enabled directional light
        std::vector<const ParticleSystem*> particles;  // enabled ones with live particles
    };

    bool BuildPrograms();
    // Draws with every program in the states the frames use, so that the driver has finished
    // them all before the first frame (GlWarmUp.cpp).
    void WarmUp();
    void GatherScene(World& world);
    // The main texture a material names, looked up once per material and file name.
    GLuint TextureOf(const Material& material, int frame);
    void EnsureShadowMap(int width, int height);

    // --- the scene (GlScenePass.cpp)
    void CollectScene(int frame);
    // Marks the items whose bounds lie outside the view of every camera as not visible.
    void CullItems(float aspect, RenderStats& stats);
    void CollectParticles(int frame);
    // With shadows, the casters whose bounds miss the shadow map's volume are left out.
    void UploadInstances(const Camera* nearestFirstFor, const LightSetup& light, RenderStats& stats);
    LightSetup SetUpLight(float aspect);
    void DrawShadowMap(const LightSetup& light, RenderStats& stats);
    void DrawCamera(const Camera& camera, int width, int height, const LightSetup& light, RenderStats& stats);
    // The camera's gradient background, over the whole viewport, opaque.
    void DrawGradientBackground(const Camera& camera, int width, int height);
    // The surface program for a variant, built on first use; nullptr when it does not build.
    Surface* SurfaceFor(int variant, bool textured, bool shadowed, bool edges);
    void UseSurface(Surface& surface, const Camera& camera, const Matrix4x4& viewProjection, const LightSetup& light);
    void DrawItemBatch(const Batch& batch, RenderStats& stats);
    void DrawEdgeBatch(const Batch& batch, RenderStats& stats);
    void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats);

    // --- the interface (GlInterfacePass.cpp)
    // The interface (see GlInterfacePass.cpp): PrepareInterface, before the scene, draws again into
    // the interface's picture what changed; DrawInterface, after it, puts the picture over the scene.
    // With `direct`, nothing is drawn into the picture and DrawInterface draws the commands
    // straight over the scene.
    void PrepareInterface(const UiDrawList* list, int width, int height, bool direct, RenderStats& stats);
    void DrawInterface(int width, int height, RenderStats& stats);

public:
    // Pixels [x0, x1) x [y0, y1), from the bottom-left.
    struct PixelBox {
        int x0, y0, x1, y1;
        [[nodiscard]] bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };

private:
    void EnsureInterfaceCache(int width, int height);
    void PlanInterfaceTiles(const UiDrawList& list, int width, int height);
    void UpdateInterfaceCache(const UiDrawList& list, int width, int height, RenderStats& stats);
    void DrawInterfaceCommands(const UiDrawList& list, const PixelBox& within, RenderStats& stats);
    void CompositeInterface(int width, int height);
    void DrawInterfaceDirect(const UiDrawList& list, int width, int height, RenderStats& stats);

    bool valid_ = false;
    int frame_ = 0;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    struct MaterialImage {
        std::string file;
        std::shared_ptr<const Texture> image;
    };
    std::map<std::int64_t, MaterialImage> materialImages_;  // by material identity
    std::map<int, Surface> surfaces_;                       // by variant, textured, shadowed, edges (see SurfaceFor)
    GlProgram shadowProgram_;
    GLint shadowViewProjection_ = -1;
    GlProgram particleProgram_;
    GlProgram interfaceProgram_;       // textured commands
    GlProgram plainInterfaceProgram_;  // untextured ones

    // Frame buffers.
    int width_ = 0, height_ = 0;  // of the last frame drawn
    int shadowWidth_ = 0, shadowHeight_ = 0;
    GLuint shadowFramebuffer_ = 0, shadowDepth_ = 0;
    GLuint noShadow_ = 0;  // a 1x1 depth texture bound when there is no shadow map

    // This frame's scene; the lists keep their storage from frame to frame.
    SceneContents scene_;
    std::vector<ObjectData> objects_;
    std::vector<DrawItem> items_;
    std::vector<Batch> opaqueBatches_;
    std::vector<Batch> shadowBatches_;
    std::vector<const DrawItem*> opaqueItems_;
    std::vector<const DrawItem*> casterItems_;
    std::vector<const DrawItem*> transparentItems_;
    std::vector<std::uint32_t> transparentInstances_;  // by index into transparentItems_
    std::vector<float> instanceData_;
    // Filled once a frame each (see GlStreamBuffer): three in turn cover the frame in flight.
    GlStreamBuffer instanceBuffers_{3};
    GlStreamBuffer particleBuffers_{3};
    GLuint particleArray_ = 0;
    std::vector<float> particleData_;
    std::vector<ParticleBatch> particleBatches_;

    // The interface. Its vertices are filled up to three times a frame (the interface's changes,
    // a gradient background, the copy over the scene), its indices once.
    GLuint interfaceArray_ = 0;
    GlStreamBuffer interfaceVertices_{8};
    GlStreamBuffer interfaceIndices_{3};
    // Fills the next interface vertex buffer and points the interface's vertex array at it (left bound).
    void FillInterfaceVertices(const UiVertex* vertices, std::size_t count);
    // Smooth interface pictures: bilinear within the nearest mipmap level. The interface shows its
    // pictures near their own size, where blending two levels changes little, and a software
    // rasteriser pays for every texel it reads: half of them, on the menus' frames, is a
    // millisecond or two.
    GLuint interfaceSampler_ = 0;
    GLuint copySampler_ = 0;  // nearest, for the interface's picture: copied pixel for pixel
    // The interface's picture, in square tiles: what each tile holds, as a hash of the drawing that
    // touches it (0: nothing), and the tiles this frame's drawing wants.
    static constexpr int INTERFACE_TILE = 32;
    struct InterfaceCache {
        GLuint framebuffer = 0, texture = 0;
        int width = 0, height = 0;
        int columns = 0, rows = 0;
        std::vector<std::uint64_t> drawn;
        std::vector<std::uint64_t> wanted;
        std::vector<PixelBox> commandBoxes;  // this frame's, by command: the pixels it may touch
        std::vector<UiVertex> quads;         // the copy's geometry
        [[nodiscard]] std::size_t Tile(int row, int column) const {
            return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
        }
    } interfaceCache_;
    bool interfaceShown_ = false;  // this frame has an interface to put over the scene
    // This frame's interface, drawn straight over the scene rather than through its picture
    // (see PrepareInterface); nullptr otherwise.
    const UiDrawList* directInterface_ = nullptr;
    GLuint directVertices_ = 0;  // the vertex buffer PrepareInterface filled with its vertices
};

}  // namespace engine
