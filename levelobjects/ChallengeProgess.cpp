#include "levelobjects/ChallengeProgess.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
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
    LevelText->text = "Level " + std::to_string(LevelNumber);
}

}  // namespace vexmoor
