#pragma once

#include "core/BoolVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The "Skins" button of a level's pause menu and level-complete panel: it leaves the level for the
// main menu with the customise-character flag raised, and the menu's loader, seeing the flag,
// opens the skin shop in place of the main menu (and lowers the flag again).
class CustomizeCharacterButton : public engine::Component {
public:
    // Raises the flag, restores normal time as the level's home button does (the menu must not
    // inherit a pause, a slow motion or the finish freeze) and loads the main menu. Without a flag
    // set it raises the null-reference error and leaves the level as it is.
    void OpenSkins();

    engine::Ref<BoolVariable> CustomizeCharacter;  // designer-set: the Variables/CustomizeCharacter flag
};

}  // namespace vexmoor
