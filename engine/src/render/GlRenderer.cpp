#include "src/render/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/debug/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "src/render/ShaderSources.h"
#include "src/ui/UiDrawList.h"

namespace engine {

namespace {
// Indexed by variant, in step with VARIANT_NAMES: a new variant needs an entry in both. Foliage is
// the lit shader with one more define.
constexpr const char* VARIANT_DEFINES[] = {"#define LIT\n", "#define UNLIT\n", "#define LIT\n#define FOLIAGE\n"};
constexpr const char* VARIANT_NAMES[] = {"Lit", "Unlit", "Foliage"};

GLuint MakeDepthTexture(int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return id;
}

// Checks whatever is bound to GL_FRAMEBUFFER, so it has to run before the caller unbinds. The
// warning appears once per name, not once per frame.
bool FramebufferComplete(const char* which) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::WarningOnce(
        std::string("framebuffer:") + which, "RENDER",
        std::string("the ") + which + " frame buffer is incomplete (status " + std::to_string(status) + ")");
    return false;
}
}  // namespace

GlRenderer::GlRenderer() {
    valid_ = BuildPrograms();
    // The particles' and the interface's attributes point into their buffers as they are filled.
    glGenVertexArrays(1, &particleArray_);
    glBindVertexArray(particleArray_);
    for (unsigned i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glGenVertexArrays(1, &interfaceArray_);
    glBindVertexArray(interfaceArray_);
    for (unsigned i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glBindVertexArray(0);
    glGenSamplers(1, &interfaceSampler_);
    glSamplerParameteri(interfaceSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(interfaceSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(interfaceSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(interfaceSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &copySampler_);
    glSamplerParameteri(copySampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(copySampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(copySampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(copySampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    noShadow_ = MakeDepthTexture(1, 1);
    if (valid_) WarmUp();
}

GlRenderer::~GlRenderer() {
    EnsureShadowMap(0, 0);
    glDeleteTextures(1, &noShadow_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteVertexArrays(1, &interfaceArray_);
    glDeleteSamplers(1, &interfaceSampler_);
    glDeleteSamplers(1, &copySampler_);
    glDeleteFramebuffers(1, &interfaceCache_.framebuffer);
    glDeleteTextures(1, &interfaceCache_.texture);
}

void GlRenderer::FillInterfaceVertices(const UiVertex* vertices, std::size_t count) {
    glBindVertexArray(interfaceArray_);
    interfaceVertices_.Fill(GL_ARRAY_BUFFER, vertices, count * sizeof(UiVertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
}

GlRenderer::Surface* GlRenderer::SurfaceFor(int variant, bool textured, bool shadowed, bool edges) {
    const int key = variant * 8 + (edges ? 4 : 0) + (textured ? 2 : 0) + (shadowed ? 1 : 0);
    if (const auto found = surfaces_.find(key); found != surfaces_.end())
        return found->second.program->Valid() ? &found->second : nullptr;
    Surface& surface = surfaces_[key];
    surface.program = std::make_unique<GlProgram>();
    std::string defines = VARIANT_DEFINES[variant];
    if (textured) defines += "#define TEXTURED\n";
    if (shadowed) defines += "#define SHADOWS\n";
    if (edges) defines += "#define EDGES\n";
    GlProgram& p = *surface.program;
    if (!p.Build(VARIANT_NAMES[variant], shaders::SURFACE_VERTEX, shaders::SURFACE_FRAGMENT, defines)) return nullptr;
    surface.viewProjection = p.Uniform("uViewProjection");
    surface.lightViewProjection = p.Uniform("uLightViewProjection");
    surface.uvTransform = p.Uniform("uUvTransform");
    surface.color = p.Uniform("uColor");
    surface.mainTex = p.Uniform("uMainTex");
    surface.lightDirection = p.Uniform("uLightDirection");
    surface.lightColor = p.Uniform("uLightColor");
    surface.ambient = p.Uniform("uAmbient");
    surface.shadowMap = p.Uniform("uShadowMap");
    surface.shadowStrength = p.Uniform("uShadowStrength");
    surface.shadowBias = p.Uniform("uShadowBias");
    surface.cameraPosition = p.Uniform("uCameraPosition");
    surface.fogColor = p.Uniform("uFogColor");
    surface.fogDensity = p.Uniform("uFogDensity");
    surface.eye = p.Uniform("uEye");
    p.Use();
    glUniform1i(surface.mainTex, 0);
    glUniform1i(surface.shadowMap, 1);
    return &surface;
}

// The surface programs are built as they are first needed; a broken one shows here already.
bool GlRenderer::BuildPrograms() {
    bool ok = SurfaceFor(0, false, false, false) != nullptr;
    ok = shadowProgram_.Build("Shadow", shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT) && ok;
    if (shadowProgram_.Valid()) shadowViewProjection_ = shadowProgram_.Uniform("uLightViewProjection");
    ok = particleProgram_.Build("Particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT) && ok;
    if (particleProgram_.Valid()) {
        particleProgram_.Use();
        glUniform1i(particleProgram_.Uniform("uMainTex"), 0);
    }
    ok = interfaceProgram_.Build("Interface", shaders::INTERFACE_VERTEX, shaders::INTERFACE_FRAGMENT,
                                 "#define TEXTURED\n") &&
         ok;
    if (interfaceProgram_.Valid()) {
        interfaceProgram_.Use();
        glUniform1i(interfaceProgram_.Uniform("uTexture"), 0);
    }
    ok = plainInterfaceProgram_.Build("Interface", shaders::INTERFACE_VERTEX, shaders::INTERFACE_FRAGMENT) && ok;
    glUseProgram(0);
    return ok;
}

// --- frame buffers

void GlRenderer::EnsureShadowMap(int width, int height) {
    if (width == shadowWidth_ && height == shadowHeight_) return;
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowDepth_);
    shadowFramebuffer_ = shadowDepth_ = 0;
    shadowWidth_ = width;
    shadowHeight_ = height;
    if (width == 0 || height == 0) return;
    shadowDepth_ = MakeDepthTexture(width, height);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    FramebufferComplete("shadow");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// --- one frame

void GlRenderer::DrawFrame(World& world, const UiDrawList* interface, int width, int height, RenderStats& stats) {
    stats = {};
    if (!valid_ || width <= 0 || height <= 0) return;
    ++frame_;
    stats.edgeSmoothing = QualitySettings::EdgeSmoothing();

    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    GatherScene(world);
    const std::vector<const Camera*>& cameras = scene_.cameras;
    CollectScene(frame_);
    CullItems(aspect, stats);
    CollectParticles(frame_);
    const LightSetup light = SetUpLight(aspect);
    UploadInstances(scene_.main, light, stats);
    // The pictures the scene reads come first, the shadow map and the interface's changes, and
    // are drawn to the end before the scene starts: a software rasteriser that meets a picture
    // still being drawn by a pass in flight finishes all drawing asked for so far, the scene
    // included, before it goes on. Waiting for these small passes here leaves the scene, handed
    // over whole at the frame's end, to be drawn beside the next frame's update (see
    // RenderSystem::Render). The interface's tiles are planned while the shadow map is drawn.
    //
    // With a shadow map, though, the copy of the interface's picture still waits for the whole
    // scene (why is not known: without the shadow pass it does not); drawing the interface's
    // commands straight over the scene then costs the rasteriser more and the game's thread
    // nothing, and shows the same.
    if (light.shadows) DrawShadowMap(light, stats);
    PrepareInterface(interface, width, height, light.shadows, stats);
    if (light.shadows || stats.interfaceTilesDrawn > 0) glFinish();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    if (cameras.empty() || (cameras.front()->clearFlags != CameraClearFlags::SolidColor &&
                            cameras.front()->clearFlags != CameraClearFlags::Gradient)) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) DrawCamera(*camera, width, height, light, stats);
    stats.cameras = static_cast<int>(cameras.size());

    DrawInterface(width, height, stats);
    width_ = width;
    height_ = height;

    if (frame_ % 60 == 0) {
        meshes_.Evict(frame_);
        textures_.Evict(frame_);
    }
    if (frame_ % 600 == 0) materialImages_.clear();  // forgets materials that are gone
}

// --- reading the window's back buffer

std::shared_ptr<Texture> GlRenderer::ReadPixels() const {
    if (width_ == 0) return nullptr;
    auto image = std::make_shared<Texture>(width_, height_);
    // Read into a buffer first because the rows have to be turned over: with a height of 3, image
    // row 0 comes from buffer row 2.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width_) * height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's first row is the bottom one.
    for (int y = 0; y < height_; ++y)
        std::memcpy(image->Row(y), rows.data() + static_cast<std::size_t>(height_ - 1 - y) * width_,
                    static_cast<std::size_t>(width_) * sizeof(std::uint32_t));
    image->MarkChanged();
    return image;
}

Color32 GlRenderer::ReadPixel(int x, int y) const {
    // Before the first drawn frame width_ and height_ are 0, so every position falls outside and
    // no GL call is made.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    std::uint8_t pixel[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

}  // namespace engine
