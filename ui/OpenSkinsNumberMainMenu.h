#pragma once

#include <string>

#include "core/FloatReference.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The main menu's badge with the number of skins the player can afford and has not bought (the
// start-up loader counts them into the variable behind NumberOfOpenedSkins).
class OpenSkinsNumberMainMenu : public engine::Component {
public:
    // On activation: writes the count into `text`, and shows `Badge` only while the count is
    // above 0 (a badge reading 0 would call the player to the shop for nothing).
    void OnEnable() override;

    // A float as the interface writes numbers: the shortest text that reads back as the same
    // float, so a whole number has no decimals ("3", "2.5").
    [[nodiscard]] static std::string Format(float value);

    // --- designer-set
    FloatReference NumberOfOpenedSkins;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> Badge;  // may be none; not this component's own object or a parent of it
};

}  // namespace vexmoor
