#pragma once

#include <span>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelobjects/Octave.h"

namespace vexmoor {

// A live sea: a square grid of Dimension x Dimension cells (one unit each before the object's
// scale) in the object's local xz plane, built on the first frame and raised every frame by the
// sum of its Octaves of noise. The object's trigger collider is the water: the rider's bones or
// the barrel entering it lose the run, and anything entering it splashes (the object's own audio
// source, 0.1 s later).
//
// The vertex at grid point (x, z), x and z in 0..Dimension, has index z + x * (Dimension + 1).
// Heights follow scaled game time: the sea stands still while the game is paused.
//
// The surface is only looked at, never collided with, so its heights are worked out only where
// they are seen or asked for: each frame while the engine draws to a window and the main camera
// is near enough to see the sea, otherwise when RefreshSurface or GetHeight asks. A headless run
// (proofs, tests, tools) therefore pays nothing for the waves.
class SeaMovement : public engine::Component {
public:
    static constexpr float SPLASH_DELAY = 0.1f;  // seconds from entry to the splash sound

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The sea's surface height under the world point `position` (its y plays no part), in world
    // units measured from the sea object's own height: the current heights of the three nearest
    // of the four surrounding grid points, weighted by closeness (their mean where all four are
    // equally far). Points off the grid use the clamped edge. 0 before the first frame.
    [[nodiscard]] float GetHeight(engine::Vector3 position) const;

    // Brings the mesh's heights and normals up to the game time of the last frame's update (a
    // no-op when they are already there).
    void RefreshSurface();
    // Sets every vertex's height to the octaves' sum at game time `t` and recomputes the normals.
    void UpdateSurface(float t);

    // Vertex index of grid point (x, z); the float form truncates both towards zero first.
    [[nodiscard]] int index(int x, int z) const { return z + x * (Dimension + 1); }
    [[nodiscard]] int index(float x, float z) const { return index(static_cast<int>(x), static_cast<int>(z)); }

    // The three arrays of the flat grid, as the first frame builds them. The triangle list has six
    // entries per vertex; those of the last row and column stay 0 (degenerate, never drawn).
    [[nodiscard]] std::vector<engine::Vector3> GenerateVerts() const;
    [[nodiscard]] std::vector<int> GenerateTries() const;
    [[nodiscard]] std::vector<engine::Vector2> GenerateUVs() const;

    // Plays the splash. Scheduled SPLASH_DELAY after each entry.
    void SplashSound();

    // Smooth, repeatable 2D gradient noise in [0, 1], about 0.5 on average.
    [[nodiscard]] static float Noise(float a, float b);
    // The summed height of `octaves` at grid point (x, z) of a grid of `dimension` cells per side
    // at game time `t` seconds (0 without octaves).
    [[nodiscard]] static float WaveHeight(std::span<const Octave> octaves, int x, int z, int dimension, float t);

    // --- designer-set
    int Dimension = 10;    // grid cells per side, >= 1
    float UVScale = 2.0f;  // grid cells per texture repeat, > 0
    std::vector<Octave> Octaves;

    // --- set by the first frame
    engine::Ref<engine::Mesh> Mesh;  // the surface, owned by MeshFilter
    engine::Ref<engine::MeshFilter> MeshFilter;
    engine::Ref<engine::AudioSource> waterSplash;  // none: entries splash silently

private:
    // Whether the main camera of a window can see any of the sea this frame (a generous reach
    // along the course: the waves must be in place before the sea comes into view).
    [[nodiscard]] bool Seen() const;
    // The height of grid point (x, z) at the surface's time, whether or not the mesh holds it yet.
    [[nodiscard]] float HeightAt(int x, int z) const;

    float surfaceTime_ = 0.0f;   // game time the surface should show
    bool surfaceStale_ = false;  // the mesh's heights are not those of surfaceTime_
};

}  // namespace vexmoor
