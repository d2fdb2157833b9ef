#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A pressable control: a click (press and release over it) calls onClick while interactable.
// The handler list is authored like an event listener's response:
//   "onClick": {"calls": [{"target": {"$ref": "Hud", "component": "UIManager"}, "method": "RestartLevelButton"}]}
class Button : public Selectable, public PointerClickHandler {
public:
    CallbackList onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    // What a click does: onClick, when interactable (callable by name as "Press").
    void Press();
};

}  // namespace engine
