#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The theme selection screen: one ThemeUI card per theme of the catalogue, in catalogue order,
// built the first time the screen is shown and kept for the life of the menu scene.
class ThemeSelector : public engine::Component {
public:
    // On first frame: spawns a card under Content for every theme and fills it.
    void Start() override;

    // --- designer-set
    engine::Ref<engine::GameObject> _ThemeUI;  // template of a card; its root carries ThemeUI
    engine::Ref<engine::GameObject> Content;   // parent of the cards
};

}  // namespace vexmoor
