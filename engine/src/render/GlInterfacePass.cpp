// The interface, drawn over the resolved scene in screen pixels.
//
// It is kept drawn in a picture of its own (premultiplied colour and coverage), tile by tile: each
// frame only the tiles whose drawing changed are drawn again, and the tiles that show anything are
// copied over the scene in one unfiltered draw. Menus and the HUD stand still nearly every frame
// yet stack several layers (cards, buttons, pictures, text) over the same pixels; a software
// rasteriser pays for every layer of every pixel and for filtering every texel, so copying the
// picture costs a fraction of drawing the layers again. What the screen shows is the same: the
// layers blend into the picture as they would over the scene, and the picture over the scene
// composes to the same colours.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/Texture.h"
#include "src/render/GlRenderer.h"
#include "src/ui/UiDrawList.h"

namespace engine {

namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    // A 64-bit avalanche of the value (from splitmix64) folded into the running hash.
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    value ^= value >> 31;
    return (hash ^ value) * 0x100000001b3ULL + 0x9e3779b9ULL;
}

std::uint64_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t HashVertex(std::uint64_t hash, const UiVertex& v) {
    hash = Mix(hash, Bits(v.position.x) << 32 | Bits(v.position.y));
    hash = Mix(hash, Bits(v.uv.x) << 32 | Bits(v.uv.y));
    return Mix(hash, static_cast<std::uint64_t>(v.color.r) << 24 | static_cast<std::uint64_t>(v.color.g) << 16 |
                         static_cast<std::uint64_t>(v.color.b) << 8 | v.color.a);
}

using PixelBox = GlRenderer::PixelBox;

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelBox ClipOf(const UiDrawCommand& command, int width, int height) {
    const PixelBox screen{0, 0, width, height};
    if (!command.clip) return screen;
    return Intersect(
        screen, {command.clipX, command.clipY, command.clipX + command.clipWidth, command.clipY + command.clipHeight});
}

}  // namespace

void GlRenderer::EnsureInterfaceCache(int width, int height) {
    InterfaceCache& cache = interfaceCache_;
    if (cache.width == width && cache.height == height && cache.framebuffer != 0) return;
    glDeleteFramebuffers(1, &cache.framebuffer);
    glDeleteTextures(1, &cache.texture);
    cache = {};
    cache.width = width;
    cache.height = height;
    cache.columns = (width + INTERFACE_TILE - 1) / INTERFACE_TILE;
    cache.rows = (height + INTERFACE_TILE - 1) / INTERFACE_TILE;
    const auto tiles = static_cast<std::size_t>(cache.columns) * static_cast<std::size_t>(cache.rows);
    cache.drawn.assign(tiles, 0);
    cache.wanted.assign(tiles, 0);

    glGenTextures(1, &cache.texture);
    glBindTexture(GL_TEXTURE_2D, cache.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &cache.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, cache.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cache.texture, 0);
    // Every tile is drawn afresh before it is first shown (drawn hashes differ from any wanted
    // one but the empty tile's), and an empty tile is never shown: no clear needed here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::PlanInterfaceTiles(const UiDrawList& list, int width, int height) {
    InterfaceCache& cache = interfaceCache_;
    std::fill(cache.wanted.begin(), cache.wanted.end(), 0);
    cache.commandBoxes.assign(list.commands.size(), {0, 0, 0, 0});
    const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
    const auto vertexCount = static_cast<std::uint32_t>(list.vertices.size());
    for (std::size_t c = 0; c < list.commands.size(); ++c) {
        const UiDrawCommand& command = list.commands[c];
        if (command.indexCount == 0 || command.firstIndex >= indexCount) continue;
        if (command.clip && (command.clipWidth <= 0 || command.clipHeight <= 0)) continue;
        const PixelBox clip = ClipOf(command, width, height);
        if (clip.Empty()) continue;
        std::uint64_t commandHash = Mix(0, command.texture != nullptr ? command.texture->Version() : 0);
        if (command.texture != nullptr)
            commandHash = Mix(commandHash, (command.texture->smooth ? 1U : 0U) | (command.texture->repeat ? 2U : 0U) |
                                               (command.texture->alphaOnly ? 4U : 0U));
        if (command.clip) {
            commandHash = Mix(commandHash, static_cast<std::uint64_t>(static_cast<std::uint32_t>(clip.x0)) << 32 |
                                               static_cast<std::uint32_t>(clip.y0));
            commandHash = Mix(commandHash, static_cast<std::uint64_t>(static_cast<std::uint32_t>(clip.x1)) << 32 |
                                               static_cast<std::uint32_t>(clip.y1));
        }
        PixelBox& box = cache.commandBoxes[c];
        box = {width, height, 0, 0};
        const std::uint32_t end = std::min(command.firstIndex + command.indexCount, indexCount);
        for (std::uint32_t i = command.firstIndex; i + 3 <= end; i += 3) {
            const std::uint32_t a = list.indices[i];
            const std::uint32_t b = list.indices[i + 1];
            const std::uint32_t d = list.indices[i + 2];
            if (a >= vertexCount || b >= vertexCount || d >= vertexCount) continue;
            const UiVertex& va = list.vertices[a];
            const UiVertex& vb = list.vertices[b];
            const UiVertex& vd = list.vertices[d];
            const float minX = std::min({va.position.x, vb.position.x, vd.position.x});
            const float maxX = std::max({va.position.x, vb.position.x, vd.position.x});
            const float minY = std::min({va.position.y, vb.position.y, vd.position.y});
            const float maxY = std::max({va.position.y, vb.position.y, vd.position.y});
            if (!(minX <= maxX) || !(minY <= maxY)) continue;  // NaN: not drawn
            // Generous by a pixel: a tile the triangle might touch is counted as touched.
            const PixelBox touched = Intersect(
                clip, {static_cast<int>(std::max(-1.0f, std::min(std::floor(minX), static_cast<float>(width)))) - 1,
                       static_cast<int>(std::max(-1.0f, std::min(std::floor(minY), static_cast<float>(height)))) - 1,
                       static_cast<int>(std::max(0.0f, std::min(std::ceil(maxX), static_cast<float>(width)))) + 1,
                       static_cast<int>(std::max(0.0f, std::min(std::ceil(maxY), static_cast<float>(height)))) + 1});
            if (touched.Empty()) continue;
            box = {std::min(box.x0, touched.x0), std::min(box.y0, touched.y0), std::max(box.x1, touched.x1),
                   std::max(box.y1, touched.y1)};
            std::uint64_t triangle = HashVertex(HashVertex(HashVertex(commandHash, va), vb), vd);
            triangle = triangle == 0 ? 1 : triangle;
            for (int row = touched.y0 / INTERFACE_TILE; row <= (touched.y1 - 1) / INTERFACE_TILE; ++row) {
                for (int column = touched.x0 / INTERFACE_TILE; column <= (touched.x1 - 1) / INTERFACE_TILE; ++column) {
                    std::uint64_t& tile = cache.wanted[cache.Tile(row, column)];
                    tile = Mix(tile, triangle);
                    if (tile == 0) tile = 1;  // 0 means empty
                }
            }
        }
    }
}

void GlRenderer::DrawInterfaceCommands(const UiDrawList& list, const PixelBox& within, RenderStats& stats) {
    for (GlProgram* program : {&plainInterfaceProgram_, &interfaceProgram_}) {
        program->Use();
        glUniform2f(program->Uniform("uScreenSize"), static_cast<float>(interfaceCache_.width),
                    static_cast<float>(interfaceCache_.height));
    }
    const GLint alphaOnly = interfaceProgram_.Uniform("uAlphaOnly");
    const GlProgram* current = &interfaceProgram_;
    GLuint sampler = 0;
    const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
    for (std::size_t c = 0; c < list.commands.size(); ++c) {
        const UiDrawCommand& command = list.commands[c];
        if (command.indexCount == 0 || command.firstIndex >= indexCount) continue;
        const PixelBox clip = Intersect(interfaceCache_.commandBoxes[c], within);
        if (clip.Empty()) continue;
        const std::uint32_t count = std::min(command.indexCount, indexCount - command.firstIndex);
        glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        const GlProgram* wanted = command.texture != nullptr ? &interfaceProgram_ : &plainInterfaceProgram_;
        if (wanted != current) {
            wanted->Use();
            current = wanted;
        }
        if (command.texture != nullptr) {
            glBindTexture(GL_TEXTURE_2D, textures_.Get(command.texture, frame_));
            // Pixel-art (not smooth) and tiled pictures keep their own sampling.
            const GLuint wantedSampler = command.texture->smooth && !command.texture->repeat ? interfaceSampler_ : 0;
            if (wantedSampler != sampler) {
                glBindSampler(0, wantedSampler);
                sampler = wantedSampler;
            }
            glUniform1f(alphaOnly, command.texture->alphaOnly ? 1.0f : 0.0f);
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstIndex) * sizeof(std::uint32_t)));
        ++stats.interfaceDrawCalls;
    }
    glBindSampler(0, 0);
}

void GlRenderer::UpdateInterfaceCache(const UiDrawList& list, int width, int height, RenderStats& stats) {
    EnsureInterfaceCache(width, height);
    PlanInterfaceTiles(list, width, height);
    InterfaceCache& cache = interfaceCache_;

    // Everything that changed is drawn again within one rectangle: the bounds of the changed tiles
    // (the tiles inside it that did not change come out as they were).
    PixelBox dirty{cache.columns, cache.rows, 0, 0};
    for (int row = 0; row < cache.rows; ++row) {
        for (int column = 0; column < cache.columns; ++column) {
            const auto tile = cache.Tile(row, column);
            if (cache.wanted[tile] == cache.drawn[tile]) continue;
            dirty = {std::min(dirty.x0, column), std::min(dirty.y0, row), std::max(dirty.x1, column + 1),
                     std::max(dirty.y1, row + 1)};
        }
    }
    if (dirty.Empty()) return;
    for (int row = dirty.y0; row < dirty.y1; ++row) {
        for (int column = dirty.x0; column < dirty.x1; ++column) {
            const auto tile = cache.Tile(row, column);
            cache.drawn[tile] = cache.wanted[tile];
            ++stats.interfaceTilesDrawn;
        }
    }
    const PixelBox pixels{dirty.x0 * INTERFACE_TILE, dirty.y0 * INTERFACE_TILE,
                          std::min(width, dirty.x1 * INTERFACE_TILE), std::min(height, dirty.y1 * INTERFACE_TILE)};

    glBindFramebuffer(GL_FRAMEBUFFER, cache.framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x0, pixels.y0, pixels.x1 - pixels.x0, pixels.y1 - pixels.y0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Over transparent black this leaves colour premultiplied by the coverage, and the coverage
    // as the layers build it up over the scene.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(interfaceArray_);
    glActiveTexture(GL_TEXTURE0);
    DrawInterfaceCommands(list, pixels, stats);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::CompositeInterface(int width, int height) {
    InterfaceCache& cache = interfaceCache_;
    // One quad per run of tiles that show anything, row by row.
    std::vector<UiVertex>& quads = cache.quads;
    quads.clear();
    const Color32 white{255, 255, 255, 255};
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    for (int row = 0; row < cache.rows; ++row) {
        int column = 0;
        while (column < cache.columns) {
            if (cache.drawn[cache.Tile(row, column)] == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < cache.columns && cache.drawn[cache.Tile(row, column)] != 0) ++column;
            const auto x0 = static_cast<float>(first * INTERFACE_TILE);
            const float x1 = std::min(w, static_cast<float>(column * INTERFACE_TILE));
            const auto y0 = static_cast<float>(row * INTERFACE_TILE);
            const float y1 = std::min(h, static_cast<float>((row + 1) * INTERFACE_TILE));
            // The picture's rows count from the bottom, as the screen's do.
            const UiVertex a{{x0, y0}, {x0 / w, y0 / h}, white};
            const UiVertex b{{x1, y0}, {x1 / w, y0 / h}, white};
            const UiVertex c{{x1, y1}, {x1 / w, y1 / h}, white};
            const UiVertex d{{x0, y1}, {x0 / w, y1 / h}, white};
            quads.insert(quads.end(), {a, b, c, a, c, d});
        }
    }
    if (quads.empty()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the picture is premultiplied
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    interfaceProgram_.Use();
    glUniform2f(interfaceProgram_.Uniform("uScreenSize"), w, h);
    glUniform1f(interfaceProgram_.Uniform("uAlphaOnly"), 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.texture);
    glBindSampler(0, copySampler_);
    FillInterfaceVertices(quads.data(), quads.size());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::PrepareInterface(const UiDrawList* list, int width, int height, bool direct, RenderStats& stats) {
    directInterface_ = nullptr;
    if (list == nullptr || list->commands.empty() || list->vertices.empty() || list->indices.empty()) {
        // Nothing to show: forget what the picture held, so that it is drawn afresh when there is.
        std::fill(interfaceCache_.drawn.begin(), interfaceCache_.drawn.end(), 0);
        interfaceShown_ = false;
        return;
    }
    stats.interfaceCommands = static_cast<int>(list->commands.size());
    FillInterfaceVertices(list->vertices.data(), list->vertices.size());
    interfaceIndices_.Fill(GL_ELEMENT_ARRAY_BUFFER, list->indices.data(), list->indices.size() * sizeof(std::uint32_t));
    glBindVertexArray(0);
    if (direct) {
        // The commands' pixel boxes are planned as for the picture, which is forgotten meanwhile
        // so that it is drawn afresh when it is used again.
        EnsureInterfaceCache(width, height);
        PlanInterfaceTiles(*list, width, height);
        std::fill(interfaceCache_.drawn.begin(), interfaceCache_.drawn.end(), 0);
        directInterface_ = list;
        directVertices_ = interfaceVertices_.Current();
        interfaceShown_ = false;
        return;
    }
    UpdateInterfaceCache(*list, width, height, stats);
    interfaceShown_ = true;
}

void GlRenderer::DrawInterface(int width, int height, RenderStats& stats) {
    if (directInterface_ != nullptr)
        DrawInterfaceDirect(*directInterface_, width, height, stats);
    else if (interfaceShown_)
        CompositeInterface(width, height);
    directInterface_ = nullptr;
}

// Every command blended over the scene as it would be over the picture, the window's alpha left
// as the scene left it (opaque).
void GlRenderer::DrawInterfaceDirect(const UiDrawList& list, int width, int height, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A gradient background drawn since PrepareInterface filled the next vertex buffer: point
    // the vertex array at the interface's again.
    glBindVertexArray(interfaceArray_);
    glBindBuffer(GL_ARRAY_BUFFER, directVertices_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glActiveTexture(GL_TEXTURE0);
    DrawInterfaceCommands(list, {0, 0, width, height}, stats);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
