#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vexmoor {

class ThemeProgessData;

// One level button of the level selection grid (Templates/MenuLevelIcon, whose root also carries
// the Button that calls OnLevelClicked): the level's number ("Tutorial" for the first theme's
// level 0), its best time, its stars and PLAY, REPLAY or LOCKED. Results are read by position in
// the theme's record, which holds one per level below maxLevel.
class LevelUIObjects : public engine::Component {
public:
    static constexpr int TUTORIAL_FONT_SIZE = 70;
    // Fill of the star bar for 0, 1, 2 and 3 stars.
    static constexpr float STAR_FILLS[4] = {0.0f, 0.31f, 0.68f, 1.0f};

    // Fills the button for level `levelNumber` (from 0) of the theme whose record is `TPD`; the
    // record must outlive the button (save records do: they never move).
    void SetObject(int levelNumber, ThemeProgessData& TPD);
    // Click handler: starts the level unless it is locked (above maxLevel).
    void OnLevelClicked();
    // Shows the loading overlay (screen 7), waits one frame so that it is drawn, then loads the
    // chosen theme's scene with this level.
    engine::Coroutine StartLevelWithDelay();

    // Best time of the level in seconds, rounded to hundredths (ties to even); 0 for a level at
    // or above maxLevel (no result yet).
    [[nodiscard]] float GetLevelTime(int _LevelNumber) const;
    // Stars of the level; 0 for a level at or above maxLevel.
    [[nodiscard]] int GetLevelStars(int _LevelNumber) const;

    // --- designer-set
    engine::Ref<engine::Image> _ButtonImage;  // background: white, or (30, 30, 30) while locked
    engine::Ref<engine::Text> _ButtonText;    // "PLAY", "REPLAY" or "LOCKED"
    engine::Ref<engine::Text> Time;           // "Best Time: 42.07s" or "Best Time: --"
    engine::Ref<engine::Text> _LevelNumber;   // the level's number, or "Tutorial"
    engine::Ref<engine::Image> _Stars;        // star bar, shown by its fill amount
    engine::Ref<engine::GameObject> CoinImage;

    // --- set by SetObject
    int _Level = 0;                       // level index in the theme, from 0
    ThemeProgessData* ThemePD = nullptr;  // the theme's progress record; none until filled
    float LevelTime = 0.0f;               // best time shown, seconds; 0: none
};

}  // namespace vexmoor
