#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The descending challenge's level on screen: "Level 0" at first, one more at every landing (the
// response to the pieces' AddLevel event). Counts on its own from 0 for every label, whatever the
// pieces' shared level says.
class ChallengeProgess : public engine::Component {
public:
    void Start() override;

    // The response to AddLevel.
    void OnLevelIncrease();

    engine::Ref<engine::Text> LevelText;  // its own label, from the first frame on
    int LevelNumber = 0;

private:
    void Show();
};

}  // namespace vexmoor
