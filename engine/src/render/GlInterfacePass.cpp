// The interface, drawn over the resolved scene in screen pixels.
#include <algorithm>

#include "engine/render/Texture.h"
#include "src/render/GlRenderer.h"
#include "src/ui/UiDrawList.h"

namespace engine {

void GlRenderer::DrawInterface(const UiDrawList& list, int width, int height, RenderStats& stats) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over the scene; alpha stays opaque where the scene is.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    for (GlProgram* program : {&plainInterfaceProgram_, &interfaceProgram_}) {
        program->Use();
        glUniform2f(program->Uniform("uScreenSize"), static_cast<float>(width), static_cast<float>(height));
    }
    const GLint alphaOnly = interfaceProgram_.Uniform("uAlphaOnly");
    const GlProgram* current = &interfaceProgram_;
    GLuint sampler = 0;
    glBindVertexArray(interfaceArray_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);

    const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
    for (const UiDrawCommand& command : list.commands) {
        if (command.indexCount == 0 || command.firstIndex >= indexCount) continue;
        const std::uint32_t count = std::min(command.indexCount, indexCount - command.firstIndex);
        if (command.clip) {
            if (command.clipWidth <= 0 || command.clipHeight <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(command.clipX, command.clipY, command.clipWidth, command.clipHeight);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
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
        ++stats.interfaceCommands;
    }
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
