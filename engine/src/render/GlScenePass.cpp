// The 3D part of a frame: what the cameras see, the shadow map and the particles.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>

#include "engine/debug/Log.h"
#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "src/render/GlRenderer.h"
#include "src/render/TextureCache.h"
#include "src/ui/UiDrawList.h"

namespace engine {

namespace {
// Surface program variants, in the order GlRenderer builds them.
constexpr int VARIANT_LIT = 0;
// The unlit program never reads the shadow map: DrawCamera asks for its unshadowed form whatever
// the renderer's receiveShadows says.
constexpr int VARIANT_UNLIT = 1;
constexpr int VARIANT_FOLIAGE = 2;

// Shadows reach this far in front of the camera (metres); beyond it surfaces are lit.
constexpr float SHADOW_DISTANCE = 40.0f;
// Room behind the shadowed region towards the light for casters outside the view (metres).
constexpr float CASTER_MARGIN = 40.0f;
// With a lifetime of 3 s a particle keeps its full alpha until 2 s, has half of it at 2.5 s and
// none at 3 s.
constexpr float PARTICLE_FADE_SHARE = 1.0f / 3.0f;  // of the lifetime, at its end

// Built once and handed out by reference, so its address stays the same and items without a
// material can share a batch, whose key compares material pointers.
const Material& MissingMaterial() {
    static const Material missing = [] {
        Material m;
        m.color = Color::Magenta();
        return m;
    }();
    return missing;
}

// Transparent materials use the lit program too; the flag only sends them down the sorted, blended
// path. An unknown shader name is treated as opaque Lit and warned about once per name.
int VariantOf(const Material& material, bool& transparent) {
    transparent = material.shader == Shader::TRANSPARENT;
    if (material.shader == Shader::UNLIT) return VARIANT_UNLIT;
    if (material.shader == Shader::FOLIAGE) return VARIANT_FOLIAGE;
    if (!transparent && material.shader != Shader::LIT)
        Log::WarningOnce("shader:" + material.shader, "RENDER",
                         "no shader \"" + material.shader + "\" (material \"" + material.Name() + "\"); drawn as Lit");
    return VARIANT_LIT;
}

// A clip volume (-w <= x, y, z <= w) as six planes in world space: a point p is inside a plane
// when a * p.x + b * p.y + c * p.z + d >= 0. Each plane is the last row of the view-projection
// plus or minus one of the others.
using Plane = std::array<float, 4>;
using Frustum = std::array<Plane, 6>;

Frustum FrustumOf(const Matrix4x4& viewProjection) {
    Frustum frustum{};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            Plane& plane = frustum[static_cast<std::size_t>(axis) * 2 + static_cast<std::size_t>(side)];
            for (int column = 0; column < 4; ++column) {
                const float along = viewProjection(axis, column);
                plane[static_cast<std::size_t>(column)] = viewProjection(3, column) + (side == 0 ? along : -along);
            }
        }
    }
    return frustum;
}

// False only when the box lies wholly outside one of the planes: a box near a corner of the
// volume may pass without touching it, which costs a draw and never a missing piece.
bool Overlaps(const Frustum& frustum, const Vector3& centre, const Vector3& extent) {
    for (const Plane& p : frustum) {
        const float reach = std::abs(p[0]) * extent.x + std::abs(p[1]) * extent.y + std::abs(p[2]) * extent.z;
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] + reach < 0.0f) return false;
    }
    return true;
}

// The model matrix column by column, then the matrix that carries normals: the cofactors of the
// rotation-and-scale part, which is the inverse transpose up to a positive factor (normals are
// normalised in the shader anyway).
void FillInstance(const Matrix4x4& model, std::array<float, INSTANCE_FLOATS>& out, bool& mirrored) {
    std::copy(model.elements.begin(), model.elements.end(), out.begin());
    const auto m = [&model](int r, int c) { return model(r, c); };
    float cofactor[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Taking the next two rows and columns cyclically builds the alternating sign in. For
            // r = 0, c = 1 this gives m12 * m20 - m10 * m22, already the negated minor.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1);
        }
    }
    const float det = m(0, 0) * cofactor[0][0] + m(0, 1) * cofactor[0][1] + m(0, 2) * cofactor[0][2];
    // A negative determinant means the transform flips triangle winding; the draw code then swaps
    // which winding counts as front.
    mirrored = det < 0.0f;
    // Cofactors equal the inverse transpose times the determinant, so a mirror would turn normals
    // inside out. Scale (-1, 1, 1) gives the diagonal (1, -1, -1) with determinant -1; the sign
    // change makes it (-1, 1, 1), as it should be.
    const float sign = mirrored ? -1.0f : 1.0f;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[16 + static_cast<std::size_t>(c * 3 + r)] = cofactor[r][c] * sign;
}
}  // namespace

// --- gathering

GLuint GlRenderer::TextureOf(const Material& material, int frame) {
    // DrawCamera compares against this same white texture to pick the program that does not sample
    // one.
    if (material.mainTexture.empty()) return textures_.White();
    MaterialImage& entry = materialImages_[material.InstanceId()];
    // The image is looked up again only when the material's path changes; until then the entry's
    // own pointer is used, which saves a cache lookup for each material slot and frame.
    if (entry.file != material.mainTexture) {
        entry.file = material.mainTexture;
        entry.image = TextureCache::Get(material.mainTexture);
    }
    return textures_.Get(entry.image, frame);
}

// The same choices as searching the world type by type: components of active objects in
// creation order, a renderer's mesh from the first MeshFilter on its object, and the main camera
// as Camera::Main() picks it.
void GlRenderer::GatherScene(World& world) {
    scene_.renderers.clear();
    scene_.cameras.clear();
    scene_.particles.clear();
    scene_.main = nullptr;
    scene_.light = nullptr;
    const Camera* firstCamera = nullptr;
    const GameObject* owner = nullptr;
    const MeshFilter* filter = nullptr;
    // Index of the current object's first entry in scene_.renderers; everything from here on still
    // waits for its filter.
    std::size_t ownersFirstRenderer = 0;
    // A MeshFilter may come after the MeshRenderer on the same object, so renderers are stored
    // without one and filled in once the object's components are through. This needs the
    // components of one object to arrive next to each other.
    const auto finishObject = [&] {
        for (std::size_t i = ownersFirstRenderer; i < scene_.renderers.size(); ++i) scene_.renderers[i].filter = filter;
    };
    for (Component* component : world.FindObjectsOfType<Component>()) {
        if (&component->Owner() != owner) {
            finishObject();
            owner = &component->Owner();
            filter = nullptr;
            ownersFirstRenderer = scene_.renderers.size();
        }
        // The commonest kinds first: most components of a scene are meshes.
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component)) {
            if (renderer->Enabled()) scene_.renderers.push_back({renderer, nullptr});
        } else if (const auto* meshFilter = dynamic_cast<const MeshFilter*>(component)) {
            // The first filter wins, and unlike the other kinds it is taken without asking whether
            // it is enabled.
            if (filter == nullptr) filter = meshFilter;
        } else if (const auto* camera = dynamic_cast<const Camera*>(component)) {
            if (!camera->Enabled()) continue;
            scene_.cameras.push_back(camera);
            if (firstCamera == nullptr) firstCamera = camera;
            if (scene_.main == nullptr && camera->Owner().CompareTag("MainCamera")) scene_.main = camera;
        } else if (const auto* light = dynamic_cast<const Light*>(component)) {
            if (scene_.light == nullptr && light->Enabled() && light->type == Light::DIRECTIONAL) scene_.light = light;
        } else if (const auto* system = dynamic_cast<const ParticleSystem*>(component)) {
            if (system->Enabled() && system->ParticleCount() > 0) scene_.particles.push_back(system);
        }
    }
    // The last object has no successor to trigger this in the loop; without the call its renderers
    // would keep a null filter and not be drawn.
    finishObject();
    // Without a tagged camera the first enabled one in creation order is the main one. It was
    // noted before the sort below, so its depth value plays no part.
    if (scene_.main == nullptr) scene_.main = firstCamera;
    // Lower depth draws first; the stable sort keeps creation order among equal depths.
    std::stable_sort(scene_.cameras.begin(), scene_.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void GlRenderer::CollectScene(int frame) {
    objects_.clear();
    items_.clear();
    for (const auto& [renderer, filter] : scene_.renderers) {
        if (renderer->materials.empty()) continue;
        const Mesh* mesh = filter != nullptr ? filter->SharedMesh() : nullptr;
        const GlMesh* uploaded = mesh != nullptr ? meshes_.Get(*mesh, frame) : nullptr;
        if (uploaded == nullptr) continue;

        ObjectData object{};
        bool mirrored = false;
        const Matrix4x4 model = renderer->GetTransform().LocalToWorldMatrix();
        FillInstance(model, object.instance, mirrored);
        object.model = model;
        object.position = {model(0, 3), model(1, 3), model(2, 3)};
        // The mesh's box carried into the world: its centre moved, its half sizes the sum of the
        // axes' absolute reach (the tightest upright box around the turned box).
        const Vector3 localCentre = (uploaded->boundsMin + uploaded->boundsMax) * 0.5f;
        const Vector3 localExtent = (uploaded->boundsMax - uploaded->boundsMin) * 0.5f;
        object.boundsCentre = model.MultiplyPoint3x4(localCentre);
        for (int row = 0; row < 3; ++row) {
            const float reach = std::abs(model(row, 0)) * localExtent.x + std::abs(model(row, 1)) * localExtent.y +
                                std::abs(model(row, 2)) * localExtent.z;
            (row == 0 ? object.boundsExtent.x : row == 1 ? object.boundsExtent.y : object.boundsExtent.z) = reach;
        }
        const auto objectIndex = static_cast<std::uint32_t>(objects_.size());
        objects_.push_back(object);

        const int lastSubMesh = static_cast<int>(uploaded->subMeshes.size()) - 1;
        for (std::size_t slot = 0; slot < renderer->materials.size(); ++slot) {
            const int subMesh = std::min(static_cast<int>(slot), lastSubMesh);
            if (uploaded->subMeshes[static_cast<std::size_t>(subMesh)].indexCount == 0) continue;
            const Material* material = renderer->materials[slot].Get();
            if (material == nullptr) material = &MissingMaterial();
            bool transparent = false;
            const int variant = VariantOf(*material, transparent);
            const GLuint texture = TextureOf(*material, frame);
            items_.push_back({uploaded, subMesh, material, variant, texture, transparent, renderer->receiveShadows,
                              renderer->castShadows, mirrored, objectIndex});
        }
    }
}

// A side view sees a few tens of metres of a course that runs for hundreds, so most pieces are
// outside it; each drawn instance costs its vertex work and its triangles' setup even where it
// covers no pixel, on the calling thread with a software rasteriser.
void GlRenderer::CullItems(float aspect, RenderStats& stats) {
    std::vector<Frustum> views;
    views.reserve(scene_.cameras.size());
    for (const Camera* camera : scene_.cameras)
        views.push_back(FrustumOf(camera->ProjectionMatrix(aspect) * camera->ViewMatrix()));
    // Foliage bends away from the actor by up to the interaction strength times a vertex's
    // height above the object's origin, sideways: its box grows by that much.
    const float bend = std::max(0.0f, Shader::GetGlobalFloat("_InteractionStrength"));
    std::uint32_t lastObject = std::numeric_limits<std::uint32_t>::max();
    bool objectSeen = false;
    const auto countObject = [&] {
        if (lastObject != std::numeric_limits<std::uint32_t>::max() && !objectSeen) ++stats.renderersCulled;
    };
    for (DrawItem& item : items_) {
        if (item.object != lastObject) {
            countObject();
            lastObject = item.object;
            objectSeen = false;
        }
        const ObjectData& object = objects_[item.object];
        Vector3 extent = object.boundsExtent;
        if (item.variant == VARIANT_FOLIAGE) {
            const float sway = bend * std::max(0.0f, object.boundsCentre.y + object.boundsExtent.y - object.position.y);
            extent.x += sway;
            extent.z += sway;
        }
        item.visible = std::any_of(views.begin(), views.end(),
                                   [&](const Frustum& view) { return Overlaps(view, object.boundsCentre, extent); });
        objectSeen = objectSeen || item.visible;
    }
    countObject();
}

void GlRenderer::CollectParticles(int frame) {
    particleData_.clear();
    particleBatches_.clear();
    for (const ParticleSystem* system : scene_.particles) {
        const Material* material = system->material.Get();
        Color tint = system->startColor;
        std::shared_ptr<Texture> image;
        if (material != nullptr) {
            tint *= material->color;
            image = TextureCache::Get(material->mainTexture);
        }
        const float lifetime = std::max(system->startLifetime, 1e-4f);
        const auto first = static_cast<std::uint32_t>(particleData_.size() / 8);
        for (const ParticleSystem::Particle& p : system->Particles()) {
            const float fade = std::clamp((1.0f - p.age / lifetime) / PARTICLE_FADE_SHARE, 0.0f, 1.0f);
            particleData_.insert(particleData_.end(), {p.position.x, p.position.y, p.position.z, system->startSize,
                                                       tint.r, tint.g, tint.b, tint.a * fade});
        }
        particleBatches_.push_back({textures_.Get(image, frame), image != nullptr, first,
                                    static_cast<std::uint32_t>(particleData_.size() / 8) - first});
    }
    if (!particleData_.empty())
        particleBuffers_.Fill(GL_ARRAY_BUFFER, particleData_.data(), particleData_.size() * sizeof(float));
}

// Instances in drawing order: opaque batches, then (with shadows) the casters grouped by mesh
// alone, then one per transparent item. Within a batch instances run near to far from the main
// camera, and opaque batches by their nearest instance, so that hidden surfaces fail the depth
// test before they are shaded.
void GlRenderer::UploadInstances(const Camera* nearestFirstFor, const LightSetup& light, RenderStats& stats) {
    instanceData_.clear();
    opaqueBatches_.clear();
    shadowBatches_.clear();
    transparentItems_.clear();
    transparentInstances_.clear();

    if (nearestFirstFor != nullptr) {
        const Transform& eye = nearestFirstFor->GetTransform();
        const Vector3 from = eye.Position();
        const Vector3 along = eye.Forward();
        for (ObjectData& object : objects_) object.depth = Vector3::Dot(object.position - from, along);
    }

    std::vector<const DrawItem*>& opaque = opaqueItems_;
    std::vector<const DrawItem*>& casters = casterItems_;
    opaque.clear();
    casters.clear();
    // A caster outside the view still shadows what is in it; one outside the map's volume cannot.
    const Frustum shadowVolume = FrustumOf(light.viewProjection);
    for (const DrawItem& item : items_) {
        if (item.transparent) {
            if (item.visible) transparentItems_.push_back(&item);
            continue;
        }
        if (item.visible) opaque.push_back(&item);
        if (!light.shadows || !item.castShadows) continue;
        const ObjectData& object = objects_[item.object];
        if (Overlaps(shadowVolume, object.boundsCentre, object.boundsExtent))
            casters.push_back(&item);
        else
            ++stats.shadowCastersCulled;
    }
    const auto append = [this](const DrawItem& item) {
        const auto& instance = objects_[item.object].instance;
        instanceData_.insert(instanceData_.end(), instance.begin(), instance.end());
        return static_cast<std::uint32_t>(instanceData_.size() / INSTANCE_FLOATS) - 1;
    };
    const auto group = [&](std::vector<const DrawItem*>& list, std::vector<Batch>& batches, auto key) {
        std::stable_sort(list.begin(), list.end(), [&](const DrawItem* a, const DrawItem* b) {
            const auto ka = key(*a);
            const auto kb = key(*b);
            if (ka != kb) return ka < kb;
            return objects_[a->object].depth < objects_[b->object].depth;
        });
        for (const DrawItem* item : list) {
            const std::uint32_t instance = append(*item);
            if (!batches.empty() && key(*batches.back().item) == key(*item))
                ++batches.back().instanceCount;
            else
                batches.push_back({item, instance, 1});
        }
    };
    group(opaque, opaqueBatches_, [](const DrawItem& i) {
        return std::make_tuple(i.variant, i.texture, i.material, i.mesh, i.subMesh, i.receiveShadows, i.mirrored);
    });
    std::stable_sort(opaqueBatches_.begin(), opaqueBatches_.end(), [this](const Batch& a, const Batch& b) {
        return objects_[a.item->object].depth < objects_[b.item->object].depth;
    });
    group(casters, shadowBatches_, [](const DrawItem& i) { return std::make_tuple(i.mesh, i.subMesh, i.mirrored); });
    for (const DrawItem* item : transparentItems_) transparentInstances_.push_back(append(*item));

    if (!instanceData_.empty())
        instanceBuffers_.Fill(GL_ARRAY_BUFFER, instanceData_.data(), instanceData_.size() * sizeof(float));
}

// --- light and shadow

GlRenderer::LightSetup GlRenderer::SetUpLight(float aspect) {
    LightSetup setup;
    const RenderSettings& settings = RenderSettings::Current();
    setup.ambient = settings.ambientColor;
    setup.fogColor = settings.fogColor;
    setup.fogDensity = std::max(0.0f, settings.fogDensity);
    setup.light = scene_.light;
    if (setup.light == nullptr) return setup;
    const Light& light = *setup.light;
    const Vector3 forward = light.GetTransform().Forward();
    setup.towardsLight = -forward;
    setup.color = {light.color.r * light.intensity, light.color.g * light.intensity, light.color.b * light.intensity};
    setup.strength = std::clamp(light.shadowStrength, 0.0f, 1.0f);

    const int mapSize = QualitySettings::ShadowMapSize();
    const bool anyCaster =
        std::any_of(items_.begin(), items_.end(), [](const DrawItem& i) { return i.castShadows && !i.transparent; });
    if (!light.shadows || mapSize == 0 || scene_.main == nullptr || !anyCaster || setup.strength == 0.0f) {
        EnsureShadowMap(0, 0);
        return setup;
    }
    const Camera& camera = *scene_.main;
    const Transform& eye = camera.GetTransform();
    const Vector3 eyePosition = eye.Position();
    const Vector3 along = eye.Forward();

    // The region to shadow: the slice of the main camera's view between the nearest and the
    // farthest surface that receives a shadow (up to the shadow distance). A side view looks at
    // a course a few metres deep, so this is a shallow box much smaller than the whole view.
    float nearDepth = std::numeric_limits<float>::max();
    float farDepth = std::numeric_limits<float>::lowest();
    for (const DrawItem& item : items_) {
        if (!item.visible || item.transparent || !item.receiveShadows || item.variant == VARIANT_UNLIT) continue;
        const Matrix4x4& model = objects_[item.object].model;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{(corner & 1) != 0 ? item.mesh->boundsMax.x : item.mesh->boundsMin.x,
                                (corner & 2) != 0 ? item.mesh->boundsMax.y : item.mesh->boundsMin.y,
                                (corner & 4) != 0 ? item.mesh->boundsMax.z : item.mesh->boundsMin.z};
            const float depth = Vector3::Dot(model.MultiplyPoint3x4(local) - eyePosition, along);
            nearDepth = std::min(nearDepth, depth);
            farDepth = std::max(farDepth, depth);
        }
    }
    const float shadowFar = std::min(camera.farClipPlane, SHADOW_DISTANCE);
    nearDepth = std::max(nearDepth, camera.nearClipPlane);
    farDepth = std::min(farDepth, shadowFar);
    if (nearDepth >= farDepth) {
        EnsureShadowMap(0, 0);
        return setup;
    }
    // Whole metres, so that the region keeps its size (and the texels theirs) while the course
    // passes by.
    nearDepth = std::max(camera.nearClipPlane, std::floor(nearDepth));
    farDepth = std::min(shadowFar, std::ceil(farDepth));

    const Vector3 up = std::abs(forward.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    const Matrix4x4 orientation = Matrix4x4::LookAtLH(Vector3::Zero(), forward, up);
    Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    Vector3 high = -low;
    for (int i = 0; i < 8; ++i) {
        const float depth = (i & 4) != 0 ? farDepth : nearDepth;
        const float halfHeight = camera.orthographic ? camera.orthographicSize
                                                     : std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad) * depth;
        const float x = ((i & 1) != 0 ? 1.0f : -1.0f) * halfHeight * aspect;
        const float y = ((i & 2) != 0 ? 1.0f : -1.0f) * halfHeight;
        const Vector3 inLight =
            orientation.MultiplyPoint3x4(eyePosition + eye.Right() * x + eye.Up() * y + along * depth);
        low = Vector3::Min(low, inLight);
        high = Vector3::Max(high, inLight);
    }
    // Half extents in steps of half a metre, for the same reason; the map's longer edge takes
    // the full size, the shorter one what the region's shape needs (in steps of 32 texels).
    const float halfX = std::ceil(high.x - low.x) * 0.5f;
    const float halfY = std::ceil(high.y - low.y) * 0.5f;
    const bool wide = halfX >= halfY;
    const int shortEdge = std::clamp(
        static_cast<int>(std::ceil(static_cast<float>(mapSize) * (wide ? halfY / halfX : halfX / halfY) / 32.0f)) * 32,
        32, mapSize);
    const int mapWidth = wide ? mapSize : shortEdge;
    const int mapHeight = wide ? shortEdge : mapSize;
    EnsureShadowMap(mapWidth, mapHeight);

    // Whole texels in the light's plane, so that edges stay put while the camera moves.
    const float texelX = 2.0f * halfX / static_cast<float>(mapWidth);
    const float texelY = 2.0f * halfY / static_cast<float>(mapHeight);
    Vector3 centre = (low + high) * 0.5f;
    centre.x = std::floor(centre.x / texelX) * texelX;
    centre.y = std::floor(centre.y / texelY) * texelY;
    const float depthRange = (high.z - low.z) + CASTER_MARGIN;
    centre.z = low.z - CASTER_MARGIN;  // the light's eye: casters up to the margin beyond the region
    const Vector3 lightEye = orientation.Inverse().MultiplyPoint3x4(centre);
    setup.viewProjection = Matrix4x4::OrthoLH(halfY, halfX / halfY, 0.0f, depthRange) *
                           Matrix4x4::LookAtLH(lightEye, lightEye + forward, up);
    setup.bias = std::max(texelX, texelY) / depthRange;
    setup.shadows = true;
    return setup;
}

// The map holds the faces turned away from the light: a lit surface then never shadows itself
// (its solid's far side is behind it), and the ground, one-sided and facing the light, costs
// nothing here. One-sided pieces therefore cast no shadow.
void GlRenderer::DrawShadowMap(const LightSetup& light, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowWidth_, shadowHeight_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, light.viewProjection.Data());
    for (const Batch& batch : shadowBatches_) {
        glFrontFace(batch.item->mirrored ? GL_CCW : GL_CW);
        DrawItemBatch(batch, stats);
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    stats.shadowMap = true;
    stats.shadowMapSize = std::max(shadowWidth_, shadowHeight_);
    stats.shadowMapHeight = std::min(shadowWidth_, shadowHeight_);
}

// --- cameras

void GlRenderer::UseSurface(Surface& surface, const Camera& camera, const Matrix4x4& viewProjection,
                            const LightSetup& light) {
    const Transform& eye = camera.GetTransform();
    const Vector3 cameraPosition = eye.Position();
    GlProgram& program = *surface.program;
    program.Use();
    glUniformMatrix4fv(surface.viewProjection, 1, GL_FALSE, viewProjection.Data());
    glUniformMatrix4fv(surface.lightViewProjection, 1, GL_FALSE, light.viewProjection.Data());
    glUniform3f(surface.lightDirection, light.towardsLight.x, light.towardsLight.y, light.towardsLight.z);
    glUniform3f(surface.lightColor, light.color.x, light.color.y, light.color.z);
    glUniform3f(surface.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(surface.fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
    glUniform1f(surface.fogDensity, light.fogDensity);
    glUniform3f(surface.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform1f(surface.shadowBias, light.bias);
    if (surface.eye >= 0) {
        const Vector3 towards = camera.orthographic ? -eye.Forward() : cameraPosition;
        glUniform4f(surface.eye, towards.x, towards.y, towards.z, camera.orthographic ? 0.0f : 1.0f);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, light.shadows ? shadowDepth_ : noShadow_);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [name, value] : Shader::GlobalFloats())
        if (const GLint at = program.Uniform(name); at >= 0) glUniform1f(at, value);
    for (const auto& [name, value] : Shader::GlobalVectors())
        if (const GLint at = program.Uniform(name); at >= 0) glUniform4f(at, value.x, value.y, value.z, value.w);
}

void GlRenderer::DrawItemBatch(const Batch& batch, RenderStats& stats) {
    const DrawItem& item = *batch.item;
    const GlMesh::SubMesh& part = item.mesh->subMeshes[static_cast<std::size_t>(item.subMesh)];
    glBindVertexArray(item.mesh->vertexArray);
    PointInstanceAttributes(instanceBuffers_.Current(),
                            static_cast<std::size_t>(batch.firstInstance) * INSTANCE_FLOATS * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(part.firstByte), static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    stats.triangles += part.indexCount / 3 * static_cast<int>(batch.instanceCount);
}

void GlRenderer::DrawEdgeBatch(const Batch& batch, RenderStats& stats) {
    const DrawItem& item = *batch.item;
    const GlMesh::EdgeRange& lines = item.mesh->edges[static_cast<std::size_t>(item.subMesh)];
    if (lines.count == 0) return;
    glBindVertexArray(item.mesh->edgeArray);
    PointInstanceAttributes(instanceBuffers_.Current(),
                            static_cast<std::size_t>(batch.firstInstance) * INSTANCE_FLOATS * sizeof(float));
    glDrawArraysInstanced(GL_LINES, lines.first, lines.count, static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    ++stats.edgeDrawCalls;
}

void GlRenderer::DrawGradientBackground(const Camera& camera, int width, int height) {
    std::vector<GradientStop> stops = camera.backgroundGradient;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
    // Beyond the end stops their colours hold: the strip runs from the bottom edge to the top.
    std::vector<float> heights;
    std::vector<Color> colors;
    heights.push_back(0.0f);
    colors.push_back(stops.front().color);
    for (const GradientStop& stop : stops) {
        if (!std::isfinite(stop.position)) continue;
        heights.push_back(std::clamp(stop.position, 0.0f, 1.0f));
        colors.push_back(stop.color);
    }
    heights.push_back(1.0f);
    colors.push_back(stops.back().color);

    std::vector<UiVertex> strip;
    strip.reserve(heights.size() * 2);
    const auto w = static_cast<float>(width);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const Color& c = colors[i];
        // The window is opaque whatever the stops' alpha.
        const Color32 color = Color32::FromColor(Color{c.r, c.g, c.b, 1.0f});
        const float y = heights[i] * static_cast<float>(height);
        strip.push_back(UiVertex{{0.0f, y}, {0.0f, 0.0f}, color});
        strip.push_back(UiVertex{{w, y}, {0.0f, 0.0f}, color});
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    plainInterfaceProgram_.Use();
    glUniform2f(plainInterfaceProgram_.Uniform("uScreenSize"), w, static_cast<float>(height));
    FillInterfaceVertices(strip.data(), strip.size());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    glBindVertexArray(0);
}

void GlRenderer::DrawCamera(const Camera& camera, int width, int height, const LightSetup& light, RenderStats& stats) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Matrix4x4 view = camera.ViewMatrix();
    const Matrix4x4 viewProjection = camera.ProjectionMatrix(aspect) * view;

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::Gradient && !camera.backgroundGradient.empty()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawGradientBackground(camera, width, height);
    } else if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Gradient) {
        const Color& c = camera.backgroundColor;
        // The window is opaque whatever the background's alpha.
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Surfaces leave alpha alone, so captures come out opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    Surface* surface = nullptr;
    const Material* material = nullptr;
    float shadowStrength = -1.0f;
    bool edges = false;
    // False when the item's program does not build (logged): it is skipped.
    const auto prepare = [&](const DrawItem& item) {
        const bool shadowed = light.shadows && item.receiveShadows && item.variant != VARIANT_UNLIT;
        Surface* wanted = SurfaceFor(item.variant, item.texture != textures_.White(), shadowed, edges);
        if (wanted == nullptr) return false;
        if (wanted != surface) {
            UseSurface(*wanted, camera, viewProjection, light);
            surface = wanted;
            material = nullptr;
            shadowStrength = -1.0f;
        }
        if (item.material != material) {
            const Color& c = item.material->color;
            glUniform4f(surface->color, c.r, c.g, c.b, c.a);
            const Vector2 scale = item.material->MainTextureScale();
            const Vector2 offset = item.material->MainTextureOffset();
            glUniform4f(surface->uvTransform, scale.x, scale.y, offset.x, offset.y);
            glBindTexture(GL_TEXTURE_2D, item.texture);
            material = item.material;
        }
        const float strength = shadowed ? light.strength : 0.0f;
        if (strength != shadowStrength) {
            glUniform1f(surface->shadowStrength, strength);
            shadowStrength = strength;
        }
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        return true;
    };

    for (const Batch& batch : opaqueBatches_)
        if (prepare(*batch.item)) DrawItemBatch(batch, stats);

    // Edge smoothing: every opaque batch again as its outline of antialiased lines, blended over
    // what was drawn. A line's outer half lies over the background and fades it into the
    // surface's colour: the stair-steps of the outline turn into a soft edge, at the cost of a
    // line per silhouette edge, where multisampling would shade, store and resolve every pixel
    // several times over.
    if (QualitySettings::EdgeSmoothing() && !opaqueBatches_.empty()) {
        edges = true;
        surface = nullptr;
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        for (const Batch& batch : opaqueBatches_)
            if (prepare(*batch.item)) DrawEdgeBatch(batch, stats);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        edges = false;
        surface = nullptr;
    }

    if (!transparentItems_.empty()) {
        // Far to near, by the distance of each object's origin along the view.
        std::vector<std::size_t> order(transparentItems_.size());
        std::vector<float> depth(transparentItems_.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
            depth[i] = view.MultiplyPoint3x4(objects_[transparentItems_[i]->object].position).z;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&depth](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const std::size_t i : order)
            if (prepare(*transparentItems_[i]))
                DrawItemBatch({transparentItems_[i], transparentInstances_[i], 1}, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    stats.renderers += static_cast<int>(objects_.size()) - stats.renderersCulled;

    DrawParticles(camera, viewProjection, stats);
    glBindVertexArray(0);
}

void GlRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats) {
    if (particleBatches_.empty()) return;
    const Transform& eye = camera.GetTransform();
    const Vector3 right = eye.Right();
    const Vector3 up = eye.Up();
    particleProgram_.Use();
    glUniformMatrix4fv(particleProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.Data());
    glUniform3f(particleProgram_.Uniform("uCameraRight"), right.x, right.y, right.z);
    glUniform3f(particleProgram_.Uniform("uCameraUp"), up.x, up.y, up.z);
    const GLint textured = particleProgram_.Uniform("uTextured");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_.Current());
    for (const ParticleBatch& batch : particleBatches_) {
        for (unsigned i = 0; i < 2; ++i)
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>((batch.first * 8 + i * 4) * sizeof(float)));
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glUniform1f(textured, batch.textured ? 1.0f : 0.0f);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        stats.particles += static_cast<int>(batch.count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine
