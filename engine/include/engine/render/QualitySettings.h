#pragma once

namespace engine {

// Rendering quality levels: 0 low, 1 normal (the default). Process-wide; a new engine starts at
// the default level. What each level draws, and what it costs, is in docs/rendering.md:
//   Low     no shadows, no edge smoothing
//   Normal  the first directional light's shadows in a map of 1024 texels across the shadowed
//           region, edges smoothed by antialiased lines over the outlines
class QualitySettings {
public:
    QualitySettings() = delete;

    static constexpr int LOW = 0;
    static constexpr int NORMAL = 1;
    static constexpr int LEVEL_COUNT = 2;

    [[nodiscard]] static int GetQualityLevel() { return level_; }
    // Clamped to the levels that exist.
    static void SetQualityLevel(int level);
    [[nodiscard]] static const char* LevelName(int level);
    static void ResetToDefault() { level_ = NORMAL; }

    // What a level draws (the current one when not given). Shadow map's longer edge in texels (the
    // shorter one follows the shape of the shadowed region), 0: none.
    [[nodiscard]] static int ShadowMapSize(int level);
    [[nodiscard]] static int ShadowMapSize() { return ShadowMapSize(level_); }
    // Whether the outlines of opaque surfaces are smoothed (antialiased lines drawn over them).
    [[nodiscard]] static bool EdgeSmoothing(int level);
    [[nodiscard]] static bool EdgeSmoothing() { return EdgeSmoothing(level_); }

private:
    static inline int level_ = NORMAL;
};

}  // namespace engine
