#include "src/render/GlResources.h"

#include <optional>
#include <string>

#include "engine/debug/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "src/render/ShaderSources.h"

namespace engine {

namespace {
// Frames an entry may go unused before its GPU memory is given back.
constexpr int UNUSED_FRAMES_BEFORE_FREE = 300;

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};
}  // namespace

// --- meshes

GlMeshCache::~GlMeshCache() {
    for (auto& [id, entry] : entries_) {
        glDeleteVertexArrays(1, &entry.vertexArray);
        glDeleteBuffers(1, &entry.vertexBuffer);
        glDeleteBuffers(1, &entry.indexBuffer);
    }
}

const GlMesh* GlMeshCache::Get(const Mesh& mesh, int frame) {
    GlMesh& entry = entries_[mesh.InstanceId()];
    if (entry.vertexArray == 0) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        using shaders::ATTRIBUTE_NORMAL, shaders::ATTRIBUTE_POSITION, shaders::ATTRIBUTE_UV;
        glEnableVertexAttribArray(ATTRIBUTE_POSITION);
        glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(ATTRIBUTE_NORMAL);
        glVertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(ATTRIBUTE_UV);
        glVertexAttribPointer(ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        for (unsigned i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(shaders::ATTRIBUTE_MODEL + i);
            glVertexAttribDivisor(shaders::ATTRIBUTE_MODEL + i, 1);
        }
        glBindVertexArray(0);
    }
    if (entry.version != mesh.Version()) Upload(mesh, entry);
    entry.lastUsedFrame = frame;
    return entry.drawable ? &entry : nullptr;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& entry) {
    entry.version = mesh.Version();
    entry.subMeshes.clear();
    entry.drawable = false;
    const std::size_t count = mesh.vertices.size();

    std::vector<std::uint32_t> indices;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::span<const int> part = mesh.SubMeshIndices(s);
        const std::size_t whole = part.size() - part.size() % 3;
        entry.subMeshes.push_back({static_cast<GLsizei>(whole), indices.size() * sizeof(std::uint32_t)});
        for (std::size_t i = 0; i < whole; ++i) {
            if (part[i] < 0 || static_cast<std::size_t>(part[i]) >= count) {
                Log::WarningOnce("mesh-index:" + std::to_string(mesh.InstanceId()), "RENDER",
                                 "mesh \"" + mesh.Name() + "\" has index " + std::to_string(part[i]) + " outside its " +
                                     std::to_string(count) + " vertices; not drawn");
                entry.subMeshes.clear();
                return;
            }
            indices.push_back(static_cast<std::uint32_t>(part[i]));
        }
    }
    if (indices.empty()) return;

    // A mesh built in code without normals still draws, with smooth ones worked out here.
    const std::vector<Vector3>* normals = &mesh.normals;
    std::optional<Mesh> computed;
    if (mesh.normals.size() != count) {
        computed.emplace();
        computed->vertices = mesh.vertices;
        computed->triangles = mesh.triangles;
        computed->subMeshes = mesh.subMeshes;
        computed->RecalculateNormals();
        normals = &computed->normals;
    }
    std::vector<Vertex> vertices(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = mesh.vertices[i];
        const Vector3& n = (*normals)[i];
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    // Elements bind to the vertex array, so it is bound for the index upload.
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    entry.drawable = true;
}

void GlMeshCache::Evict(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsedFrame > UNUSED_FRAMES_BEFORE_FREE) {
            glDeleteVertexArrays(1, &it->second.vertexArray);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void PointInstanceAttributes(GLuint buffer, std::size_t firstByte) {
    constexpr GLsizei STRIDE = INSTANCE_FLOATS * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttribPointer(shaders::ATTRIBUTE_MODEL + column, 4, GL_FLOAT, GL_FALSE, STRIDE,
                              reinterpret_cast<const void*>(firstByte + column * 4 * sizeof(float)));
    for (unsigned column = 0; column < 3; ++column)
        glVertexAttribPointer(shaders::ATTRIBUTE_NORMAL_MATRIX + column, 3, GL_FLOAT, GL_FALSE, STRIDE,
                              reinterpret_cast<const void*>(firstByte + (16 + column * 3) * sizeof(float)));
}

// --- textures

GlTextureCache::GlTextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint32_t pixel = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture, int frame) {
    if (texture == nullptr || texture->Width() == 0 || texture->Height() == 0) return white_;
    Entry& entry = entries_[texture.get()];
    // Another image at the address of one that is gone: start over.
    if (entry.id != 0 && entry.image.lock() != texture) {
        glDeleteTextures(1, &entry.id);
        entry = {};
    }
    if (entry.id == 0) {
        glGenTextures(1, &entry.id);
        entry.image = texture;
    }
    if (entry.version != texture->Version()) {
        Upload(*texture, entry.id);
        entry.version = texture->Version();
    }
    entry.lastUsedFrame = frame;
    return entry.id;
}

void GlTextureCache::Upload(const Texture& texture, GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Mipmaps keep surfaces seen at a distance from shimmering; coverage textures (the font
    // atlas) are drawn near their own size and stay sharp without them.
    const bool mipmaps = texture.smooth && !texture.alphaOnly;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : (texture.smooth ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
}

void GlTextureCache::Evict(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.image.expired() || frame - it->second.lastUsedFrame > UNUSED_FRAMES_BEFORE_FREE) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
