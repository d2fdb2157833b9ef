#pragma once

namespace engine {

// Rendering quality levels: 0 low, 1 normal (the default). Process-wide; a new engine starts at
// the default level.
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

private:
    static inline int level_ = NORMAL;
};

}  // namespace engine
