#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
class Texture;

// A mesh in GPU buffers: interleaved position, normal, uv; all sub-meshes' indices in one buffer.
struct GlMesh {
    struct SubMesh {
        GLsizei indexCount = 0;
        std::size_t firstByte = 0;  // into the index buffer
    };
    // The edges that can show as an outline, per sub-mesh: line pairs in `edgeBuffer` (see
    // BuildEdges), drawn by the edge-smoothing pass.
    struct EdgeRange {
        GLint first = 0;  // vertex
        GLsizei count = 0;
    };
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint edgeArray = 0;
    GLuint edgeBuffer = 0;
    std::uint64_t version = 0;  // of the Mesh last uploaded
    std::vector<SubMesh> subMeshes;
    std::vector<EdgeRange> edges;  // one per sub-mesh
    Vector3 boundsMin, boundsMax;  // of the vertices, in the mesh's own space
    bool drawable = false;         // false for an empty mesh or one with indices out of range
    int lastUsedFrame = 0;
};

// Meshes by identity (never reused, so a new mesh at a freed address is a new entry), uploaded
// on first use and again whenever their version changes. Entries unused for a while are freed.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's buffers, up to date; nullptr when there is nothing to draw.
    const GlMesh* Get(const Mesh& mesh, int frame);
    void Evict(int frame);

private:
    void Upload(const Mesh& mesh, GlMesh& entry);
    static void Free(GlMesh& entry);

    std::map<std::int64_t, GlMesh> entries_;
};

// Points the per-instance attributes (model and normal matrices, see ShaderSources) of the bound
// vertex array at `buffer` from `firstByte` on.
void PointInstanceAttributes(GLuint buffer, std::size_t firstByte);
// Floats per instance: a 4x4 model matrix and a 3x3 normal matrix.
constexpr std::size_t INSTANCE_FLOATS = 16 + 9;

// Buffers refilled every frame, written in turn. The frame before is still being drawn while the
// next one is prepared (RenderSystem hands a frame over at its end and shows it as the next one
// starts), and a driver waits for every draw that reads a buffer before that buffer is written
// again: with enough buffers in turn for two frames' uploads, the one written is never read by
// a draw still in flight.
class GlStreamBuffer {
public:
    // `count` > 0 buffers, taken in turn.
    explicit GlStreamBuffer(int count);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Moves on to the next buffer, binds it to `target` (GL_ELEMENT_ARRAY_BUFFER binds to the
    // bound vertex array) and fills it with `bytes` of `data`. Returns the buffer.
    GLuint Fill(GLenum target, const void* data, std::size_t bytes);
    // The buffer filled last (the first one before any fill).
    [[nodiscard]] GLuint Current() const { return ids_[current_]; }

private:
    std::vector<GLuint> ids_;
    std::size_t current_ = 0;
};

// Textures by the image they show, uploaded on first use and again when their version changes.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture object for `texture`; the plain white one for nullptr.
    GLuint Get(const std::shared_ptr<const Texture>& texture, int frame);
    [[nodiscard]] GLuint White() const { return white_; }
    void Evict(int frame);

private:
    struct Entry {
        std::weak_ptr<const Texture> image;
        GLuint id = 0;
        std::uint64_t version = 0;
        int lastUsedFrame = 0;
    };
    static void Upload(const Texture& texture, GLuint id);
    // Levels 1 and on of the bound texture, from the image; the number of levels added.
    static int UploadMipmaps(const Texture& texture);

    std::map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace engine
