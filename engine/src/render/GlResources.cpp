#include "src/render/GlResources.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>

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

// One end of an edge line: the edge's two sides (the triangles that share it), each with its
// surface vertex there, and what decides in the vertex shader whether the edge is an outline.
struct EdgeVertex {
    Vertex side;           // as the triangle on side A has it
    float otherNormal[3];  // the vertex normal of side B's triangle here
    float otherUv[2];
    float faceNormal[3];       // side A's triangle, unit
    float otherFaceNormal[3];  // side B's; zero for an open edge
    // Of the edge, so that both ends decide alike; w 1: the line shows only where side A is the
    // one that faces the camera (its copy in side B's sub-mesh shows the other way round).
    float centre[4];
};

// Faces this close (the cosine of the angle between their normals) lie in one plane: the edge
// between them is never an outline.
constexpr float FLAT_COSINE = 0.9999f;

// Positions are compared to the micrometre, so that the copies of a corner that flat-faced
// meshes keep per face count as one.
using PointKey = std::tuple<long long, long long, long long>;
PointKey KeyOf(const Vector3& p) {
    constexpr float SCALE = 1e6f;
    return {std::llround(p.x * SCALE), std::llround(p.y * SCALE), std::llround(p.z * SCALE)};
}

// The lines the edge-smoothing pass may draw, per sub-mesh, two vertices each, in `out`: one per
// edge of the whole mesh, except edges between two triangles in one plane (a quad's diagonal),
// which are never an outline. The vertex shader keeps a line only where exactly one of its
// sides faces the camera (an open edge: where its one side does), and shades it as that side:
// the outline against what lies behind. Creases between two faces that both face the camera
// are left alone: where two pieces of a course meet, one piece's crease lies in the other's
// face, and a line there would show through it.
//
// Edges are paired across sub-meshes: a slab's top and sides are two sub-meshes with a material
// each, and taken apart every rim of the top and of the sides would be an open edge, drawn
// whenever its face is seen, in the middle of the course where two slabs meet. An edge whose
// sides lie in two sub-meshes is drawn from each, each copy only when its own side is the one
// seen, so that a line has the material of the face it outlines.
void BuildEdges(const Mesh& mesh, const std::vector<std::uint32_t>& indices,
                const std::vector<GlMesh::SubMesh>& subMeshes, const std::vector<Vertex>& vertices,
                std::vector<std::vector<EdgeVertex>>& out) {
    const std::size_t count = indices.size() / 3;
    std::vector<Vector3> faceNormals(count);
    std::vector<std::size_t> faceSubMesh(count, 0);
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        const std::size_t first = subMeshes[s].firstByte / sizeof(std::uint32_t) / 3;
        const std::size_t last = first + static_cast<std::size_t>(subMeshes[s].indexCount) / 3;
        for (std::size_t t = first; t < last && t < count; ++t) faceSubMesh[t] = s;
    }
    // Per edge (its ends' positions, in order), the triangles on it and their vertices there.
    struct Side {
        std::size_t triangle;
        std::uint32_t from, to;  // vertex indices at the edge's first and second end
    };
    std::map<std::pair<PointKey, PointKey>, std::vector<Side>> byEdge;
    std::vector<std::pair<PointKey, PointKey>> order;  // edges as first met, for a stable layout
    for (std::size_t t = 0; t < count; ++t) {
        const Vector3& a = mesh.vertices[indices[t * 3]];
        const Vector3& b = mesh.vertices[indices[t * 3 + 1]];
        const Vector3& c = mesh.vertices[indices[t * 3 + 2]];
        faceNormals[t] = Vector3::Cross(b - a, c - a).Normalized();
        if (faceNormals[t].SqrMagnitude() == 0.0f) continue;  // a degenerate triangle has no outline
        for (int e = 0; e < 3; ++e) {
            std::uint32_t i0 = indices[t * 3 + e];
            std::uint32_t i1 = indices[t * 3 + (e + 1) % 3];
            PointKey from = KeyOf(mesh.vertices[i0]);
            PointKey to = KeyOf(mesh.vertices[i1]);
            if (to < from) {
                std::swap(from, to);
                std::swap(i0, i1);
            }
            auto [it, added] = byEdge.try_emplace({from, to});
            if (added) order.push_back(it->first);
            it->second.push_back({t, i0, i1});
        }
    }
    out.assign(subMeshes.size(), {});
    const auto emit = [&](const Side& own, const Side* other, bool ownOnly) {
        const Vector3& face = faceNormals[own.triangle];
        const Vector3 otherFace = other != nullptr ? faceNormals[other->triangle] : Vector3::Zero();
        const Vector3 centre = (mesh.vertices[own.from] + mesh.vertices[own.to]) * 0.5f;
        std::vector<EdgeVertex>& lines = out[faceSubMesh[own.triangle]];
        for (int end = 0; end < 2; ++end) {
            const Vertex& vertex = vertices[end == 0 ? own.from : own.to];
            const Vertex& across = other != nullptr ? vertices[end == 0 ? other->from : other->to] : vertex;
            lines.push_back({vertex,
                             {across.normal[0], across.normal[1], across.normal[2]},
                             {across.uv[0], across.uv[1]},
                             {face.x, face.y, face.z},
                             {otherFace.x, otherFace.y, otherFace.z},
                             {centre.x, centre.y, centre.z, ownOnly ? 1.0f : 0.0f}});
        }
    };
    for (const auto& key : order) {
        const std::vector<Side>& sides = byEdge[key];
        const Side& a = sides.front();
        // A third triangle on one edge (a mesh that is not a closed surface) pairs with the first.
        for (std::size_t other = 1; other < std::max<std::size_t>(sides.size(), 2); ++other) {
            const Side* b = other < sides.size() ? &sides[other] : nullptr;
            if (b != nullptr && Vector3::Dot(faceNormals[a.triangle], faceNormals[b->triangle]) > FLAT_COSINE) continue;
            if (b != nullptr && faceSubMesh[a.triangle] != faceSubMesh[b->triangle]) {
                emit(a, b, true);
                emit(*b, &a, true);
            } else {
                emit(a, b, false);
            }
        }
    }
}

void PointSurfaceAttributes(GLsizei stride) {
    using shaders::ATTRIBUTE_NORMAL, shaders::ATTRIBUTE_POSITION, shaders::ATTRIBUTE_UV;
    glEnableVertexAttribArray(ATTRIBUTE_POSITION);
    glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(ATTRIBUTE_NORMAL);
    glVertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(ATTRIBUTE_UV);
    glVertexAttribPointer(ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    for (unsigned i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(shaders::ATTRIBUTE_MODEL + i);
        glVertexAttribDivisor(shaders::ATTRIBUTE_MODEL + i, 1);
    }
}
}  // namespace

// --- meshes

GlMeshCache::~GlMeshCache() {
    for (auto& [id, entry] : entries_) Free(entry);
}

void GlMeshCache::Free(GlMesh& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    glDeleteVertexArrays(1, &entry.edgeArray);
    glDeleteBuffers(1, &entry.edgeBuffer);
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
        PointSurfaceAttributes(sizeof(Vertex));
        glGenVertexArrays(1, &entry.edgeArray);
        glGenBuffers(1, &entry.edgeBuffer);
        glBindVertexArray(entry.edgeArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.edgeBuffer);
        PointSurfaceAttributes(sizeof(EdgeVertex));
        const auto edgeAttribute = [](unsigned location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(EdgeVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        edgeAttribute(shaders::ATTRIBUTE_OTHER_NORMAL, 3, offsetof(EdgeVertex, otherNormal));
        edgeAttribute(shaders::ATTRIBUTE_OTHER_UV, 2, offsetof(EdgeVertex, otherUv));
        edgeAttribute(shaders::ATTRIBUTE_FACE_NORMAL, 3, offsetof(EdgeVertex, faceNormal));
        edgeAttribute(shaders::ATTRIBUTE_OTHER_FACE_NORMAL, 3, offsetof(EdgeVertex, otherFaceNormal));
        edgeAttribute(shaders::ATTRIBUTE_EDGE_CENTRE, 4, offsetof(EdgeVertex, centre));
        glBindVertexArray(0);
    }
    if (entry.version != mesh.Version()) Upload(mesh, entry);
    entry.lastUsedFrame = frame;
    return entry.drawable ? &entry : nullptr;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& entry) {
    entry.version = mesh.Version();
    entry.subMeshes.clear();
    entry.edges.clear();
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
    entry.boundsMin = entry.boundsMax = mesh.vertices.front();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = mesh.vertices[i];
        entry.boundsMin = Vector3::Min(entry.boundsMin, p);
        entry.boundsMax = Vector3::Max(entry.boundsMax, p);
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
    std::vector<std::vector<EdgeVertex>> perSubMesh;
    BuildEdges(mesh, indices, entry.subMeshes, vertices, perSubMesh);
    std::vector<EdgeVertex> edges;
    for (const std::vector<EdgeVertex>& lines : perSubMesh) {
        entry.edges.push_back({static_cast<GLint>(edges.size()), static_cast<GLsizei>(lines.size())});
        edges.insert(edges.end(), lines.begin(), lines.end());
    }
    glBindVertexArray(entry.edgeArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.edgeBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(edges.size() * sizeof(EdgeVertex)), edges.data(),
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    entry.drawable = true;
}

void GlMeshCache::Evict(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsedFrame > UNUSED_FRAMES_BEFORE_FREE) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Aims the bound vertex array's instance attributes at the data starting at firstByte, so a batch
// can begin anywhere in the buffer without a base instance in the draw call.
void PointInstanceAttributes(GLuint buffer, std::size_t firstByte) {
    // An instance begins with 16 floats of model matrix, then 9 of normal matrix, and a matrix
    // takes one attribute slot per column. Normal column 1 starts at float 16 + 3 = 19, byte 76.
    constexpr GLsizei STRIDE = INSTANCE_FLOATS * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttribPointer(shaders::ATTRIBUTE_MODEL + column, 4, GL_FLOAT, GL_FALSE, STRIDE,
                              reinterpret_cast<const void*>(firstByte + column * 4 * sizeof(float)));
    for (unsigned column = 0; column < 3; ++column)
        glVertexAttribPointer(shaders::ATTRIBUTE_NORMAL_MATRIX + column, 3, GL_FLOAT, GL_FALSE, STRIDE,
                              reinterpret_cast<const void*>(firstByte + (16 + column * 3) * sizeof(float)));
}

// --- buffers refilled every frame

GlStreamBuffer::GlStreamBuffer(int count) : ids_(static_cast<std::size_t>(std::max(count, 1)), 0) {
    glGenBuffers(static_cast<GLsizei>(ids_.size()), ids_.data());
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(static_cast<GLsizei>(ids_.size()), ids_.data());
}

GLuint GlStreamBuffer::Fill(GLenum target, const void* data, std::size_t bytes) {
    current_ = (current_ + 1) % ids_.size();
    const GLuint id = ids_[current_];
    glBindBuffer(target, id);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    return id;
}

// --- textures

GlTextureCache::GlTextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // All four bytes are equal, so byte order does not matter. Multiplying by white leaves a
    // colour unchanged.
    const std::uint32_t pixel = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    // The default minifying filter expects mipmaps; without this the single-level texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
}

// Entries are keyed by address and confirmed through the weak reference, since a new image can be
// allocated where an old one was. An absent or empty image gives the shared white texture, which
// is not an entry and is not evicted.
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
        // A weak reference, so the cache does not keep the image alive and Evict can tell when it
        // is gone.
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
    const int levels = mipmaps ? UploadMipmaps(texture) : 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : (texture.smooth ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
}

// Each level the average of 2 x 2 pixels of the one above (the last row or column of an odd
// size counted twice), down to 1 x 1, made here rather than by glGenerateMipmap: a software
// rasteriser makes mipmaps by drawing, and compiles that drawing's code on first use, which
// cost the frame that first showed a picture a tenth of a second.
int GlTextureCache::UploadMipmaps(const Texture& texture) {
    int width = texture.Width();
    int height = texture.Height();
    std::vector<std::uint32_t> above(texture.Pixels().begin(), texture.Pixels().end());
    std::vector<std::uint32_t> level;
    int count = 0;
    while (width > 1 || height > 1) {
        const int w = std::max(1, width / 2);
        const int h = std::max(1, height / 2);
        level.assign(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            const int y0 = std::min(y * 2, height - 1);
            const int y1 = std::min(y * 2 + 1, height - 1);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(x * 2, width - 1);
                const int x1 = std::min(x * 2 + 1, width - 1);
                const std::uint32_t corners[4] = {
                    above[static_cast<std::size_t>(y0) * width + x0], above[static_cast<std::size_t>(y0) * width + x1],
                    above[static_cast<std::size_t>(y1) * width + x0], above[static_cast<std::size_t>(y1) * width + x1]};
                std::uint32_t averaged = 0;
                for (int channel = 0; channel < 32; channel += 8) {
                    std::uint32_t sum = 2;  // rounds to nearest
                    for (const std::uint32_t c : corners) sum += (c >> channel) & 0xFFu;
                    averaged |= (sum / 4) << channel;
                }
                level[static_cast<std::size_t>(y) * w + x] = averaged;
            }
        }
        ++count;
        glTexImage2D(GL_TEXTURE_2D, count, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        above.swap(level);
        width = w;
        height = h;
    }
    return count;
}

void GlTextureCache::Evict(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An image that is gone frees its GPU copy at once, whatever its age; a living one has to
        // go unused for more than 300 frames. If it is asked for again, Get uploads it anew.
        if (it->second.image.expired() || frame - it->second.lastUsedFrame > UNUSED_FRAMES_BEFORE_FREE) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
