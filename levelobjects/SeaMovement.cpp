#include "levelobjects/SeaMovement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

// The one source that compiles the noise functions.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace vexmoor {

VEX_REGISTER(SeaMovement) {
    type.Field("Dimension", &SeaMovement::Dimension)
        .Field("UVScale", &SeaMovement::UVScale)
        .Field("Octaves", &SeaMovement::Octaves)
        .Method("SplashSound", &SeaMovement::SplashSound);
}

float SeaMovement::Noise(float a, float b) {
    // The library's noise runs about -1..1 and is 0 on every lattice point.
    const float n = stb_perlin_noise3(a, b, 0.0f, 0, 0, 0);
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

float SeaMovement::WaveHeight(std::span<const Octave> octaves, int x, int z, int dimension, float t) {
    const float d = static_cast<float>(dimension);
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    float height = 0.0f;
    for (const Octave& octave : octaves) {
        float n = 0.0f;
        if (octave.alternate) {
            const float phase = Noise(octave.scale.x * fx / d, octave.scale.y * fz / d);
            n = std::cos(2.0f * std::numbers::pi_v<float> * phase + octave.speed.Magnitude() * t);
        } else {
            n = Noise((octave.scale.x * fx + t * octave.speed.x) / d, (octave.scale.y * fz + t * octave.speed.y) / d) -
                0.5f;
        }
        height += n * octave.height;
    }
    return height;
}

std::vector<engine::Vector3> SeaMovement::GenerateVerts() const {
    std::vector<engine::Vector3> verts(static_cast<std::size_t>((Dimension + 1) * (Dimension + 1)));
    for (int x = 0; x <= Dimension; ++x) {
        for (int z = 0; z <= Dimension; ++z) {
            verts[static_cast<std::size_t>(index(x, z))] = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
        }
    }
    return verts;
}

std::vector<int> SeaMovement::GenerateTries() const {
    std::vector<int> tries(static_cast<std::size_t>(6 * (Dimension + 1) * (Dimension + 1)), 0);
    for (int x = 0; x < Dimension; ++x) {
        for (int z = 0; z < Dimension; ++z) {
            const std::size_t at = 6 * static_cast<std::size_t>(index(x, z));
            // Both triangles wind to face +y.
            tries[at + 0] = index(x, z);
            tries[at + 1] = index(x + 1, z + 1);
            tries[at + 2] = index(x + 1, z);
            tries[at + 3] = index(x, z);
            tries[at + 4] = index(x, z + 1);
            tries[at + 5] = index(x + 1, z + 1);
        }
    }
    return tries;
}

std::vector<engine::Vector2> SeaMovement::GenerateUVs() const {
    // Forwards over UVScale cells, mirrored back over the next UVScale: the repeats meet seamlessly.
    const auto mirrored = [this](int cell) {
        const float a = std::fmod(static_cast<float>(cell) / UVScale, 2.0f);
        return a <= 1.0f ? a : 2.0f - a;
    };
    std::vector<engine::Vector2> uvs(static_cast<std::size_t>((Dimension + 1) * (Dimension + 1)));
    for (int x = 0; x <= Dimension; ++x) {
        for (int z = 0; z <= Dimension; ++z) uvs[static_cast<std::size_t>(index(x, z))] = {mirrored(x), mirrored(z)};
    }
    return uvs;
}

void SeaMovement::Start() {
    if (Dimension < 1) {
        engine::Log::Error("LEVEL", "SeaMovement '" + Name() + "': Dimension " + std::to_string(Dimension) +
                                        " is below 1; the sea is one cell");
        Dimension = 1;
    }
    if (!(UVScale > 0.0f)) {
        engine::Log::Error("LEVEL", "SeaMovement '" + Name() + "': UVScale must be above 0; using 1");
        UVScale = 1.0f;
    }
    waterSplash = GetComponent<engine::AudioSource>();
    auto mesh = std::make_unique<engine::Mesh>(Owner().Name());
    mesh->vertices = GenerateVerts();
    mesh->triangles = GenerateTries();
    mesh->uv = GenerateUVs();
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (filter == nullptr) filter = &Owner().AddComponent<engine::MeshFilter>();
    MeshFilter = filter;
    Mesh = &filter->SetMesh(std::move(mesh));
}

void SeaMovement::Update() {
    if (Mesh.Get() == nullptr) return;
    const float t = engine::Time::GameTime();
    if (t != surfaceTime_) {
        surfaceTime_ = t;
        surfaceStale_ = true;
    }
    if (Seen()) RefreshSurface();
}

bool SeaMovement::Seen() const {
    // Metres beyond the sea's ends along the course within which the camera may see it: more than
    // the widest view of the side camera at the sea's depth.
    constexpr float REACH = 40.0f;
    const engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr || !running->Settings().window) return false;
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return true;
    const engine::Transform& transform = GetTransform();
    const float start = transform.Position().x;
    const float end = transform.TransformPoint({static_cast<float>(Dimension), 0.0f, 0.0f}).x;
    const float x = camera->GetTransform().Position().x;
    return x >= std::min(start, end) - REACH && x <= std::max(start, end) + REACH;
}

void SeaMovement::RefreshSurface() {
    if (surfaceStale_) UpdateSurface(surfaceTime_);
}

void SeaMovement::UpdateSurface(float t) {
    engine::Mesh* mesh = Mesh.Get();
    if (mesh == nullptr) return;
    std::vector<engine::Vector3>& verts = mesh->vertices;
    for (int x = 0; x <= Dimension; ++x) {
        for (int z = 0; z <= Dimension; ++z) {
            verts[static_cast<std::size_t>(index(x, z))].y = WaveHeight(Octaves, x, z, Dimension, t);
        }
    }
    // The bounds stay those of the flat grid: the waves are low and the sea is never culled.
    mesh->RecalculateNormals();
    surfaceTime_ = t;
    surfaceStale_ = false;
}

float SeaMovement::HeightAt(int x, int z) const {
    if (surfaceStale_) return WaveHeight(Octaves, x, z, Dimension, surfaceTime_);
    return Mesh->vertices[static_cast<std::size_t>(index(x, z))].y;
}

float SeaMovement::GetHeight(engine::Vector3 position) const {
    const engine::Mesh* mesh = Mesh.Get();
    if (mesh == nullptr) return 0.0f;
    const engine::Transform& transform = GetTransform();
    const engine::Vector3 scale = transform.LossyScale();
    const engine::Vector3 origin = transform.Position();
    const engine::Vector2 at{(position.x - origin.x) / scale.x, (position.z - origin.z) / scale.z};
    const float d = static_cast<float>(Dimension);
    const auto clamp = [d](float v) { return std::clamp(v, 0.0f, d); };
    const engine::Vector2 corners[4] = {{clamp(std::floor(at.x)), clamp(std::floor(at.y))},
                                        {clamp(std::floor(at.x)), clamp(std::ceil(at.y))},
                                        {clamp(std::ceil(at.x)), clamp(std::floor(at.y))},
                                        {clamp(std::ceil(at.x)), clamp(std::ceil(at.y))}};
    constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
    float distances[4];
    for (int i = 0; i < 4; ++i) distances[i] = engine::Vector2::Distance(at, corners[i]);
    // The farthest corner gets no weight.
    const float farthest = std::max({distances[0], distances[1], distances[2], distances[3] + EPSILON});
    float weight[4];
    float weights = 0.0f;
    for (int i = 0; i < 4; ++i) {
        weight[i] = farthest - distances[i];
        weights += weight[i];
    }
    // All corners equally far (on a grid point, or halfway between points, or at a cell's centre)
    // leaves no weight at all: the plain mean of the corners is the height there.
    if (weights <= 1e-6f) {
        for (float& w : weight) w = 1.0f;
        weights = 4.0f;
    }
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        sum += HeightAt(static_cast<int>(corners[i].x), static_cast<int>(corners[i].y)) * weight[i];
    }
    return sum * scale.y / (weights + EPSILON);
}

void SeaMovement::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& entering = other.Owner();
    if (entering.CompareTag(Helpers::SKELETON_TAG) || entering.CompareTag(Helpers::BARREL_TAG)) {
        // The manager keeps a run that is lost or finished already as it is.
        if (MyGameManager* manager = MyGameManager::GetInstance()) manager->SetGameStatus(GameStatus::GameLost, false);
    }
    Invoke("SplashSound", SPLASH_DELAY);
}

void SeaMovement::SplashSound() {
    if (engine::AudioSource* splash = waterSplash.Get()) splash->Play();
}

}  // namespace vexmoor
