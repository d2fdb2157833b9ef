#include "levelobjects/ChallengeProgess.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

VEX_REGISTER(ChallengeProgess) {
    type.Method("OnLevelIncrease", &ChallengeProgess::OnLevelIncrease);
}

void ChallengeProgess::Start() {
    Show();
}

void ChallengeProgess::OnLevelIncrease() {
    ++LevelNumber;
    Show();
}

void ChallengeProgess::Show() {
    // A landing heard before the label's first frame still shows.
    if (!LevelText) LevelText = Owner().GetComponent<engine::Text>();
    if (!LevelText) {
        engine::Log::WarningOnce("challenge-label-" + std::to_string(Owner().InstanceId()), "LEVEL",
                                 "challenge label " + Owner().Name() + " has no text to show its level on");
        return;
    }
    LevelText->text = "Level " + std::to_string(LevelNumber);
}

}  // namespace vexmoor
