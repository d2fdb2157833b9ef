#pragma once

#include <string_view>

#include "core/BoolVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace vexmoor {

// The HUD brake button: the shared brake flag is set while a finger holds it. On a desktop the
// named "Brake" button (Space, a controller's shoulder) works it too: while this component is
// enabled, the key's press and release set and clear the flag. Only the key's edges count, so a
// finger on the button and the key never undo each other except by a press or a release.
class BreakButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    static constexpr std::string_view BRAKE_BUTTON = "Brake";

    void OnEnable() override;
    void Update() override;
    // A brake the key put on is let go, so that a hidden HUD does not leave the rider braking.
    void OnDisable() override;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    engine::Ref<BoolVariable> isBreakPresed;  // designer-set; the barrel and the rider read it

private:
    // The key as last seen while enabled. Taken afresh on activation, so that a key already held
    // then is no press; true means the key's last edge put the brake on.
    bool keyHeld_ = false;
};

}  // namespace vexmoor
