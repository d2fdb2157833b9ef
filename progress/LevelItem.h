#pragma once

#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// One level: an authored data asset at "Themes/<theme name>/<level number>".
class LevelItem : public engine::DataAsset {
public:
    // The name of the level's template, shown by the level-name banner and the level-complete
    // panel. Raises the engine's null-reference error when LevelObject is unset.
    [[nodiscard]] const std::string& LevelName() const { return LevelObject.Checked().Name(); }
    // Seconds.
    [[nodiscard]] float GetTargetTime() const { return TargetTime; }

    engine::Ref<engine::GameObject> LevelObject;  // the level's template, spawned by the run manager
    float TargetTime = 0.0f;                      // seconds
    int TargetCoins = 0;
};

}  // namespace vexmoor
