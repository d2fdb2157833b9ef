// Every program drawn once, in the states a frame draws it in, before the first frame.
//
// A driver may finish a program only when it is first drawn with, and again for each new
// combination of the state around it (blending, depth test, the kind of texture sampled, lines
// instead of triangles): Mesa's software rasteriser compiles machine code for each, for tens of
// milliseconds. Left to the frames, that lands on the first frame of a level, on the first
// frame with a shadow, on the level-complete panel's first frame: frames of a tenth of a second
// and more. Here it happens while the window opens instead, with the results cleared away.
#include <array>
#include <vector>

#include "engine/render/Mesh.h"
#include "src/render/GlRenderer.h"
#include "src/render/ShaderSources.h"
#include "src/ui/UiDrawList.h"

namespace engine {

namespace {
constexpr int VARIANTS = 3;  // lit, unlit, foliage (see GlRenderer.cpp)
constexpr int UNLIT = 1;

// A texture sampled as GlTextureCache sets them up: smooth and mipmapped (materials, sprites),
// smooth without mipmaps (the font atlas) or unfiltered; clamped or repeated.
struct Sampling {
    bool mipmaps;
    GLint filter;
    GLint wrap;
};
constexpr Sampling SAMPLINGS[] = {{true, GL_LINEAR, GL_CLAMP_TO_EDGE},
                                  {true, GL_LINEAR, GL_REPEAT},
                                  {false, GL_LINEAR, GL_CLAMP_TO_EDGE},
                                  {false, GL_NEAREST, GL_CLAMP_TO_EDGE},
                                  {false, GL_NEAREST, GL_REPEAT}};

GLuint MakeTexture(const Sampling& sampling) {
    const bool mipmaps = sampling.mipmaps;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const std::array<std::uint32_t, 4> pixels{0xFFFFFFFFu, 0xFF808080u, 0xFF808080u, 0xFFFFFFFFu};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, sampling.wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, sampling.wrap);
    if (mipmaps) glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1 : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : sampling.filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling.filter);
    return id;
}
}  // namespace

void GlRenderer::WarmUp() {
    const Mesh* cube = Mesh::Primitive("Cube");
    const GlMesh* mesh = cube != nullptr ? meshes_.Get(*cube, 0) : nullptr;
    if (mesh == nullptr) return;
    std::vector<GLuint> pictures;
    for (const Sampling& sampling : SAMPLINGS) pictures.push_back(MakeTexture(sampling));

    // One instance, a small cube in the middle of the view (the identity for all matrices), so
    // that its triangles and lines reach the rasteriser; the first frame clears it away.
    std::array<float, INSTANCE_FLOATS> instance{};
    for (std::size_t i = 0; i < 3; ++i) instance[i * 5] = 0.2f;  // the model's scale
    instance[14] = 0.5f;                                         // in depth
    instance[15] = 1.0f;
    for (std::size_t i = 0; i < 3; ++i) instance[16 + i * 4] = 1.0f;  // the normal matrix
    instanceBuffers_.Fill(GL_ARRAY_BUFFER, instance.data(), sizeof(instance));
    RenderStats ignored;
    DrawItem item{mesh, 0, nullptr, 0, 0, false, true, true, false, 0};
    const Batch batch{&item, 0, 1};

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 64, 64);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);

    // The shadow pass, into a map of its own format.
    EnsureShadowMap(64, 64);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    shadowProgram_.Use();
    DrawItemBatch(batch, ignored);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Surfaces: opaque, transparent and as edge lines, in every variant.
    for (int variant = 0; variant < VARIANTS; ++variant) {
        for (const bool textured : {false, true}) {
            for (const bool shadowed : {false, true}) {
                if (shadowed && variant == UNLIT) continue;
                for (const bool edges : {false, true}) {
                    Surface* surface = SurfaceFor(variant, textured, shadowed, edges);
                    if (surface == nullptr) continue;
                    surface->program->Use();
                    glUniformMatrix4fv(surface->viewProjection, 1, GL_FALSE, Matrix4x4::Identity().Data());
                    glUniformMatrix4fv(surface->lightViewProjection, 1, GL_FALSE, Matrix4x4::Identity().Data());
                    glUniform4f(surface->color, 1.0f, 1.0f, 1.0f, 1.0f);
                    glUniform4f(surface->uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
                    glUniform4f(surface->eye, 0.0f, 0.0f, -1.0f, 0.0f);  // towards an orthographic camera
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowDepth_ : noShadow_);
                    glActiveTexture(GL_TEXTURE0);
                    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
                    glEnable(GL_DEPTH_TEST);
                    glEnable(GL_CULL_FACE);
                    for (const GLuint texture : textured ? pictures : std::vector<GLuint>{textures_.White()}) {
                        glBindTexture(GL_TEXTURE_2D, texture);
                        if (edges) {
                            glEnable(GL_LINE_SMOOTH);
                            glEnable(GL_BLEND);
                            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                            glDepthMask(GL_FALSE);
                            glDepthFunc(GL_LEQUAL);
                            DrawEdgeBatch(batch, ignored);
                            glDisable(GL_LINE_SMOOTH);
                        } else {
                            glDisable(GL_BLEND);
                            glDepthMask(GL_TRUE);
                            glDepthFunc(GL_LESS);
                            DrawItemBatch(batch, ignored);
                            glEnable(GL_BLEND);
                            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                            glDepthMask(GL_FALSE);
                            DrawItemBatch(batch, ignored);
                        }
                    }
                    glDepthFunc(GL_LESS);
                    glDepthMask(GL_TRUE);
                    glDisable(GL_BLEND);
                }
            }
        }
    }
    EnsureShadowMap(0, 0);

    // Particles, with and without a texture.
    const std::array<float, 8> particle{0.0f, 0.0f, 1.0f, 0.1f, 1.0f, 1.0f, 1.0f, 1.0f};
    glBindVertexArray(particleArray_);
    particleBuffers_.Fill(GL_ARRAY_BUFFER, particle.data(), sizeof(particle));
    for (unsigned i = 0; i < 2; ++i)
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(i * 4 * sizeof(float)));
    particleProgram_.Use();
    glUniformMatrix4fv(particleProgram_.Uniform("uViewProjection"), 1, GL_FALSE, Matrix4x4::Identity().Data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleArray_);
    glBindTexture(GL_TEXTURE_2D, textures_.White());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
    for (const GLuint texture : pictures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
    }

    // The interface: plain and textured commands (sprites, glyphs) into a picture like the
    // interface's own (always within a scissor there), then that picture copied over the window.
    GLuint picture = 0;
    GLuint pictureBuffer = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &pictureBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, pictureBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
    glViewport(0, 0, 64, 64);
    const std::array<UiVertex, 3> corner{UiVertex{{0.0f, 0.0f}, {0.0f, 0.0f}, {255, 255, 255, 255}},
                                         UiVertex{{8.0f, 0.0f}, {1.0f, 0.0f}, {255, 255, 255, 255}},
                                         UiVertex{{0.0f, 8.0f}, {0.0f, 1.0f}, {255, 255, 255, 255}}};
    const std::array<std::uint32_t, 3> indices{0, 1, 2};
    FillInterfaceVertices(corner.data(), corner.size());
    interfaceIndices_.Fill(GL_ELEMENT_ARRAY_BUFFER, indices.data(), sizeof(indices));
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    plainInterfaceProgram_.Use();
    glUniform2f(plainInterfaceProgram_.Uniform("uScreenSize"), 64.0f, 64.0f);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    interfaceProgram_.Use();
    glUniform2f(interfaceProgram_.Uniform("uScreenSize"), 64.0f, 64.0f);
    for (const GLuint sampler : {GLuint{0}, interfaceSampler_}) {
        glBindSampler(0, sampler);
        for (const GLuint texture : pictures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        }
    }
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 64, 64);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindSampler(0, copySampler_);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    glBindSampler(0, 0);
    glDeleteFramebuffers(1, &pictureBuffer);
    glDeleteTextures(1, &picture);
    // The commands drawn straight over the scene (frames with a shadow map), within a scissor,
    // the window's alpha left alone.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    plainInterfaceProgram_.Use();
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    interfaceProgram_.Use();
    for (const GLuint sampler : {GLuint{0}, interfaceSampler_}) {
        glBindSampler(0, sampler);
        for (const GLuint texture : pictures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        }
    }
    glBindSampler(0, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // A camera's gradient background: the plain program, unblended.
    plainInterfaceProgram_.Use();
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
    glFinish();

    glDeleteTextures(static_cast<GLsizei>(pictures.size()), pictures.data());
}

}  // namespace engine
