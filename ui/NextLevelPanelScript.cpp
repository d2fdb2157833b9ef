#include "ui/NextLevelPanelScript.h"

#include <cstdio>

#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/time/Time.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"

namespace vexmoor {

namespace {

std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
    return text;
}

// What each difficulty earns and how the panel shows it.
struct DifficultyLook {
    int difficulty;
    const char* name;
    float starsFill;
    float starsInPanelFill;
    int bonus;
};

// The two star images have separate fill fractions, so Medium fills one to 0.68 and the other to
// 0.66.
constexpr DifficultyLook DIFFICULTY_LOOKS[] = {
    {Helpers::HARD_MODE, "Hard", 1.0f, 1.0f, 30},
    {Helpers::MEDIUM_MODE, "Medium", 0.68f, 0.66f, 20},
    {Helpers::EASY_MODE, "Easy", 0.31f, 0.33f, 10},
};

}  // namespace

VEX_REGISTER(NextLevelPanelScript) {
    type.Field("_Difficulty", &NextLevelPanelScript::_Difficulty)
        .Field("Stars", &NextLevelPanelScript::Stars)
        .Field("_Time", &NextLevelPanelScript::_Time)
        .Field("_SkillLevel", &NextLevelPanelScript::_SkillLevel)
        .Field("_LevelCompleted", &NextLevelPanelScript::_LevelCompleted)
        .Field("RunInterstitial", &NextLevelPanelScript::RunInterstitial)
        .Field("_TotalCoins", &NextLevelPanelScript::_TotalCoins)
        .Field("_CoinsEarnedFromLevelMode", &NextLevelPanelScript::_CoinsEarnedFromLevelMode)
        .Field("_CoinsCollected", &NextLevelPanelScript::_CoinsCollected)
        .Field("_NewBestTime", &NextLevelPanelScript::_NewBestTime)
        .Field("StarsInPanel", &NextLevelPanelScript::StarsInPanel)
        .Method("SetVariables", &NextLevelPanelScript::SetVariables);
}

std::string NextLevelPanelScript::TimeText(float levelTime, float bestTime) {
    if (bestTime == 0.0f) return Seconds(levelTime) + "s";
    if (levelTime < bestTime) return Seconds(levelTime) + "s/" + Seconds(bestTime) + "s";
    return Seconds(levelTime) + "s/Best:" + Seconds(bestTime) + "s";
}

void NextLevelPanelScript::OnEnable() {
    time = 0.0f;

    MyGameManager* manager = MyGameManager::GetInstance();
    if (manager == nullptr) engine::ThrowNullReference("MyGameManager.GetInstance()");
    const ThemeItem& theme = ThemesManager::ChosenThemeOrThrow();

    const float levelTime = manager->GetLevelTime();
    const float bestTime = GameData::GetInstance().GetLevelBestTime(LevelManager::LevelCurrentIndexed, theme);
    _Time->SetText(TimeText(levelTime, bestTime));
    if (bestTime != 0.0f && levelTime < bestTime) _NewBestTime->SetActive(true);

    // The first level of the first theme is the tutorial, whatever its template is called.
    if (LevelManager::LevelCurrentIndexed == 0 && theme.index == 0)
        _LevelCompleted->SetText("Tutorial");
    else
        _LevelCompleted->SetText(LevelManager::GetLevelName());

    _TotalCoins->SetValue(manager->CollectedCoins);
    _CoinsCollected->SetText("+" + std::to_string(manager->CollectedCoins) + " Collected");

    SetVariables();
}

void NextLevelPanelScript::SetVariables() {
    // The shared value is a float, so it is rounded before being compared with the integer modes:
    // 1.9 counts as 2.
    const int difficulty = engine::Mathf::RoundToInt(_Difficulty.Value());
    for (const DifficultyLook& look : DIFFICULTY_LOOKS) {
        if (look.difficulty != difficulty) continue;
        _SkillLevel->SetText(look.name);
        Stars->SetFillAmount(look.starsFill);
        StarsInPanel->SetFillAmount(look.starsInPanelFill);
        // This adds to the total, so a second call without a fresh SetValue would count the bonus
        // twice.
        _TotalCoins->ApplyChange(look.bonus);
        _CoinsEarnedFromLevelMode->SetText("+" + std::to_string(look.bonus));
        return;
    }
}

void NextLevelPanelScript::Update() {
    // Both bounds are strict. Once the timer has jumped to 10 this test fails for as long as the
    // panel stays enabled, so the event is raised only once.
    if (time > INTERSTITIAL_DELAY && time < INTERSTITIAL_WINDOW_END) {
        time = INTERSTITIAL_DONE;
        RunInterstitial->Raise();
    } else {
        // Real time: the finish stops the game soon after the panel is shown.
        time += engine::Time::UnscaledDeltaTime();
    }
}

}  // namespace vexmoor
