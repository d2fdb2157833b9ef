#include "ui/LevelUIObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/ThemeItem.h"
#include "progress/ThemeProgessData.h"
#include "progress/ThemesManager.h"
#include "ui/MenuManager.h"

namespace vexmoor {

namespace {

constexpr int LOADING_OVERLAY_SCREEN = 7;
constexpr engine::Color32 LOCKED_COLOR{30, 30, 30, 255};

ThemeProgessData& Record(ThemeProgessData* record) {
    if (record == nullptr) engine::ThrowNullReference("LevelUIObjects.ThemePD");
    return *record;
}

// Whether the record is the first theme's: its level 0 is the tutorial.
bool IsFirstTheme(const ThemeProgessData& record) {
    const std::vector<ThemeItem*>& themes = ThemesManager::GetAllThemes();
    return !themes.empty() && record.themeName == themes.front()->ThemeName();
}

}  // namespace

VEX_REGISTER(LevelUIObjects) {
    type.Field("_ButtonImage", &LevelUIObjects::_ButtonImage)
        .Field("_ButtonText", &LevelUIObjects::_ButtonText)
        .Field("Time", &LevelUIObjects::Time)
        .Field("_LevelNumber", &LevelUIObjects::_LevelNumber)
        .Field("_Stars", &LevelUIObjects::_Stars)
        .Field("CoinImage", &LevelUIObjects::CoinImage)
        .Method("OnLevelClicked", &LevelUIObjects::OnLevelClicked);
}

void LevelUIObjects::SetObject(int levelNumber, ThemeProgessData& TPD) {
    ThemePD = &TPD;
    _Level = levelNumber;

    LevelTime = GetLevelTime(levelNumber);
    if (LevelTime != 0.0f) {
        char text[64];
        std::snprintf(text, sizeof text, "Best Time: %.2fs", static_cast<double>(LevelTime));
        Time->SetText(text);
    } else {
        Time->SetText("Best Time: --");
    }

    // The tutorial is the first theme's level 0, so that theme's playable levels count from 1
    // like every other theme's.
    if (IsFirstTheme(TPD)) {
        if (levelNumber == 0) {
            _LevelNumber->SetText("Tutorial");
            _LevelNumber->fontSize = TUTORIAL_FONT_SIZE;
        } else {
            _LevelNumber->SetText(std::to_string(levelNumber));
        }
    } else {
        _LevelNumber->SetText(std::to_string(levelNumber + 1));
    }

    // A damaged record's star count outside 0..3 shows the nearest bar rather than reading past it.
    const int stars = GetLevelStars(levelNumber);
    _Stars->SetFillAmount(STAR_FILLS[std::clamp(stars, 0, 3)]);

    CoinImage->SetActive(false);
    _ButtonImage->color = engine::Color::White();
    if (levelNumber > TPD.maxLevel) {
        _ButtonText->SetText("LOCKED");
        _ButtonImage->color = LOCKED_COLOR;
    } else if (stars > 0) {
        _ButtonText->SetText("REPLAY");
    } else {
        _ButtonText->SetText("PLAY");
    }
}

void LevelUIObjects::OnLevelClicked() {
    if (_Level <= Record(ThemePD).maxLevel) StartCoroutine(StartLevelWithDelay());
}

engine::Coroutine LevelUIObjects::StartLevelWithDelay() {
    engine::Ref<MenuManager>(MenuManager::GetInstance())->ShowScreen(LOADING_OVERLAY_SCREEN);
    co_await engine::WaitForNextFrame{};
    ThemesManager::LoadLevel(ThemesManager::ChosenThemeOrThrow(), _Level);
}

float LevelUIObjects::GetLevelTime(int _LevelNumber) const {
    const ThemeProgessData& record = Record(ThemePD);
    if (_LevelNumber >= record.maxLevel) return 0.0f;
    // Hundredths, ties to the even one (the default rounding mode), as the time was shown at the finish.
    const double seconds = record._LevelData[_LevelNumber].finishDuration;
    return static_cast<float>(std::nearbyint(seconds * 100.0) / 100.0);
}

int LevelUIObjects::GetLevelStars(int _LevelNumber) const {
    const ThemeProgessData& record = Record(ThemePD);
    if (_LevelNumber >= record.maxLevel) return 0;
    return record._LevelData[_LevelNumber].stars;
}

}  // namespace vexmoor
