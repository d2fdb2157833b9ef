#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// A text showing the coins collected in this run, following the run manager's count at once.
class CollectedCoinsCounter : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    engine::Ref<engine::Text> coinText;  // the text on the same object, taken on creation
    int coins = 0;                       // the value shown

private:
    void ShowCollected();
};

}  // namespace vexmoor
