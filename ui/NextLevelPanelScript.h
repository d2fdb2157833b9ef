#pragma once

#include <string>

#include "core/FloatReference.h"
#include "core/GameEvent.h"
#include "core/IntVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The results part of the level-complete panel: the finishing time against the stored best, the
// level's name, the difficulty with its stars, the coins collected and the difficulty bonus. It
// starts the panel's coin total (collected coins plus the bonus) that the bonus barrels and the
// payout carry on, and asks for an interstitial ad shortly after the panel is shown.
//
// The HUD spawns a fresh copy of the panel for every finished level, from the level-finished
// event, so the stored best time it reads is the one from before this run's result.
class NextLevelPanelScript : public engine::Component {
public:
    // Seconds after the panel is shown before the interstitial request, and the window in which
    // it may still be made (`time` jumps past it once the request is out).
    static constexpr float INTERSTITIAL_DELAY = 0.6f;
    static constexpr float INTERSTITIAL_WINDOW_END = 5.0f;
    static constexpr float INTERSTITIAL_DONE = 10.0f;

    void OnEnable() override;
    void Update() override;

    // Applies the rounded difficulty to the skill text, both star bars, the bonus text and the
    // coin total. A difficulty that rounds to none of 1, 2 and 3 leaves all of them as they are.
    void SetVariables();

    // "12.34s" without a best time, "12.34s/15.00s" for a new best, "15.50s/Best:15.00s" otherwise.
    [[nodiscard]] static std::string TimeText(float levelTime, float bestTime);

    // --- designer-set
    FloatReference _Difficulty;  // 1.0 to 3.0
    engine::Ref<engine::Image> Stars;
    engine::Ref<engine::Text> _Time;
    engine::Ref<engine::Text> _SkillLevel;
    engine::Ref<engine::Text> _LevelCompleted;
    engine::Ref<GameEvent> RunInterstitial;  // raised once per panel
    engine::Ref<IntVariable> _TotalCoins;    // this panel's running coin total
    engine::Ref<engine::Text> _CoinsEarnedFromLevelMode;
    engine::Ref<engine::Text> _CoinsCollected;
    engine::Ref<engine::GameObject> _NewBestTime;  // shown only when the run beat the stored best
    engine::Ref<engine::Image> StarsInPanel;

    // Seconds of real time since the panel was shown; INTERSTITIAL_DONE and up once the
    // interstitial has been asked for.
    float time = 0.0f;
};

}  // namespace vexmoor
