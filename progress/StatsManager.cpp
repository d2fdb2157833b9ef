#include "progress/StatsManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/GameData.h"
#include "progress/StatsData.h"

namespace vexmoor {

namespace {

constexpr float SECONDS_PER_MINUTE = 60.0f;
constexpr float SECONDS_PER_HOUR = 3600.0f;

// `value` with `decimals` decimals, rounded, then `suffix`.
std::string Fixed(float value, int decimals, const char* suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s", decimals, static_cast<double>(value), suffix);
    return text;
}

// The shortest text that reads back as the same float, as the debug log writes numbers.
std::string Shortest(float value) {
    char digits[32];
    const auto printed = std::to_chars(std::begin(digits), std::end(digits), value);
    return {std::begin(digits), printed.ptr};
}

}  // namespace

VEX_REGISTER(StatsManager) {
    type.Field("TotalDeath", &StatsManager::TotalDeath)
        .Field("TotalTimePlayed", &StatsManager::TotalTimePlayed)
        .Field("Balance", &StatsManager::Balance)
        .Field("NoobFactor", &StatsManager::NoobFactor)
        .Field("GoodFactor", &StatsManager::GoodFactor)
        .Field("ProFactor", &StatsManager::ProFactor);
}

void StatsManager::OnEnable() {
    const std::optional<StatsData>& stats = GameData::GetInstance()._StatsData;
    if (!stats) engine::ThrowNullReference("GameData._StatsData");
    const float total = stats->GetTotalPlayTime();
    TotalDeath->SetText(std::to_string(stats->_TotalDeaths()));
    TotalTimePlayed->SetText(TimePlayedText(total));
    engine::Log::Info("SAVE", "Total Time Played   " + Shortest(total));
    Balance->SetText(BalanceText(*stats));
}

std::string StatsManager::TimePlayedText(float totalSeconds) {
    if (totalSeconds < SECONDS_PER_MINUTE) return Fixed(totalSeconds, 0, " Secs");
    if (totalSeconds < SECONDS_PER_HOUR) return Fixed(totalSeconds / SECONDS_PER_MINUTE, 0, " Mins");
    return Fixed(totalSeconds / SECONDS_PER_HOUR, 1, " HOURS");
}

std::string StatsManager::BalanceText(const StatsData& stats) const {
    const float total = stats.GetTotalPlayTime();
    if (total == 0.0f) return "N/A";
    if (stats._TotalDeaths() == 0) return "100 %";
    const auto deaths = static_cast<float>(stats._TotalDeaths());
    // Every step stays in float, in this order: the figures players compare are these roundings.
    const float shareEasy = stats._TotalTimePlayedNoob() * 100.0f / total * deaths / 100.0f;
    const float shareMedium = stats._TotalTimePlayedGood() * 100.0f / total * deaths / 100.0f;
    const float shareHard = stats._TotalTimePlayedPro() * 100.0f / total * deaths / 100.0f;
    float balance = 100.0f;
    if (shareEasy > 0.0f) balance = 100.0f - shareEasy * NoobFactor / total;
    if (shareMedium > 0.0f) balance = balance - shareMedium * GoodFactor / total;
    if (shareHard > 0.0f) balance = balance - shareHard * ProFactor / total;
    balance = std::floor(balance * 100.0f) / 100.0f;
    if (balance < 0.0f) balance = 0.0f;
    return Fixed(balance, 2, " %");
}

}  // namespace vexmoor
