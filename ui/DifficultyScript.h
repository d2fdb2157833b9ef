#pragma once

#include "core/FloatVariable.h"
#include "engine/math/Color32.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace vexmoor {

// The difficulty chooser of the level-start overlay: three buttons, the chosen one dark and the
// others orange. The choice is kept in the preference store and published in the shared
// difficulty variable, which the run manager and the level-complete panel read.
class DifficultyScript : public engine::Component {
public:
    void Start() override;

    // The stored difficulty (1 when none is stored, which is then stored), shown on the buttons.
    int getDifficulty();
    // The buttons' handler (1, 2 or 3): shows and publishes the choice, then stores it.
    void setDifficulty(int difficulty);
    // Publishes `difficulty` and colours the buttons; a value other than 1, 2 or 3 is published
    // but leaves the colours as they are.
    void setUI(int difficulty);

    // --- designer-set
    engine::Ref<engine::Button> EasyBtn;
    engine::Ref<engine::Button> MediumBtn;
    engine::Ref<engine::Button> HardBtn;
    engine::Ref<FloatVariable> Difficulty;  // 1.0, 2.0 or 3.0

    engine::Color32 Background{0, 0, 0, 252};  // the chosen button
    engine::Color32 Orange{255, 150, 0, 250};  // the other two
};

}  // namespace vexmoor
