#include "core/LevelTime.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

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
    const double whole = std::floor(hundredths / 100.0);
    const int cents = static_cast<int>(std::fmod(hundredths, 100.0));
    std::string text = std::signbit(seconds) ? "-" : "";
    char digits[64];
    if (whole < 1e15) {
        // Every level time: the whole seconds are an exact integer, printed as %.0f would print
        // them, without printf's general floating-point path (this runs every frame).
        text.append(digits, std::to_chars(std::begin(digits), std::end(digits), static_cast<std::int64_t>(whole)).ptr);
    } else {
        std::snprintf(digits, sizeof digits, "%.0f", whole);
        text += digits;
    }
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    text += 's';
    return text;
}

}  // namespace vexmoor
