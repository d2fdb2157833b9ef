#include "ui/LevelNumberStartUI.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "progress/LevelManager.h"

namespace vexmoor {

namespace {

constexpr const char* TUTORIAL_LEVEL_NAME = "Tutorial";

}  // namespace

VEX_REGISTER(LevelNumberStartUI) {
    type.Field("TimeOfAnimation", &LevelNumberStartUI::TimeOfAnimation);
}

void LevelNumberStartUI::OnEnable() {
    _LevelNumberText = GetComponent<engine::Text>();
    engine::GameObject& banner = Owner();
    // Hidden at once, so that not even one frame shows it at its old size; a pop-up still running
    // from the last time it was shown would grow it again from where it was.
    engine::Tween::Cancel(banner);
    banner.GetTransform().SetLocalScale(engine::Vector3::Zero());
    _LevelNumberText->SetText(LevelManager::GetLevelName());
    if (_LevelNumberText->text == TUTORIAL_LEVEL_NAME) {
        banner.SetActive(false);
        return;
    }
    engine::Tween::Scale(banner, engine::Vector3{SHOWN_SCALE, SHOWN_SCALE, SHOWN_SCALE}, TimeOfAnimation)
        .SetEase(engine::Ease::Linear);
}

}  // namespace vexmoor
