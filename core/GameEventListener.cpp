#include "core/GameEventListener.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(GameEventListener) {
    type.Field("Event", &GameEventListener::Event);
    type.Field("Response", &GameEventListener::Response);
    type.Method("OnEventRaised", &GameEventListener::OnEventRaised);
}

void GameEventListener::OnEnable() {
    Event->RegisterListener(*this);
}

void GameEventListener::OnDisable() {
    Event->UnregisterListener(*this);
}

void GameEventListener::OnEventRaised() {
    Response.Invoke();
}

}  // namespace vexmoor
