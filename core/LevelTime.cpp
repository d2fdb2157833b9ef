#include "core/LevelTime.h"

#include <cmath>
#include <cstdio>

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(LevelTime) {}

void LevelTime::Start() {
    text = GetComponent<engine::Text>();
}

void LevelTime::Update() {
    if (!text) text = GetComponent<engine::Text>();
    const float seconds = engine::Ref<MyGameManager>(MyGameManager::GetInstance())->GetLevelTime();
    text->SetText(Format(seconds));
}

std::string LevelTime::Format(float seconds) {
    if (!std::isfinite(seconds)) return std::isnan(seconds) ? "NaNs" : (seconds < 0 ? "-Infinitys" : "Infinitys");
    // A float times 100 is exact in a double, so a value halfway between two hundredths is seen
    // as such and goes away from zero (12.125 shows 12.13), not to the even neighbour.
    const double hundredths = std::round(std::fabs(static_cast<double>(seconds)) * 100.0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%.0f.%02d", std::signbit(seconds) ? "-" : "",
                  std::floor(hundredths / 100.0), static_cast<int>(std::fmod(hundredths, 100.0)));
    return std::string(buffer) + "s";
}

}  // namespace vexmoor
