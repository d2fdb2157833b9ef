#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

void QualitySettings::SetQualityLevel(int level) {
    level_ = std::clamp(level, 0, LEVEL_COUNT - 1);
}

const char* QualitySettings::LevelName(int level) {
    switch (level) {
        case LOW:
            return "Low";
        case NORMAL:
            return "Normal";
        default:
            return "";
    }
}

int QualitySettings::ShadowMapSize(int level) {
    return level >= NORMAL ? 1024 : 0;
}

bool QualitySettings::EdgeSmoothing(int level) {
    return level >= NORMAL;
}

}  // namespace engine
