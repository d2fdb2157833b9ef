#pragma once

#include "core/GameEvent.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Answers one GameEvent with a designer-authored response while its object is active: it is
// registered with the event from activation to deactivation (destruction deactivates first), so
// a listener on an inactive object hears nothing.
class GameEventListener : public engine::Component {
public:
    engine::Ref<GameEvent> Event;   // designer-set; none raises the null-reference error on (de)activation
    engine::CallbackList Response;  // designer-set; called in list order on every raise heard

    void OnEnable() override;
    void OnDisable() override;

    // Invokes Response; the event calls it, and responses may call it by name.
    void OnEventRaised();
};

}  // namespace vexmoor
